// Every call the install makes to the system (sys.h), passed on as it is
// unless a test asked it to fail or to run its code first. Nothing here
// decides anything of the install's.
#include "install/sys.h"

#include <fcntl.h>
#include <stdio.h>
#include <signal.h>
#include <linux/capability.h>
#include <sys/file.h>
#include <sys/syscall.h>
#include <sys/fsuid.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "install/folder_entries.h"

namespace kv::install::sys {

Faults* faults = nullptr;
std::function<void(const char*, const char*)> beforeCall;
std::function<int(const char*)> noEntry;

namespace {

// Whether the call `call` about `name` is to fail now; its error in errno
// when it is.
bool failing(const char* call, const char* name = nullptr) {
    if (beforeCall) beforeCall(call, name ? name : "");
    if (!faults) return false;
    const long number = ++faults->calls;
    // Named only when it fails: a test runs thousands of installs of hundreds
    // of calls each, and most calls go through.
    const auto what = [&] { return std::string(call) + (name && *name ? " " : "") + (name ? name : ""); };
    if (faults->failAt != 0 && number == faults->failAt) {
        faults->failed = what();
        errno = faults->error;
        return true;
    }
    for (const Faults::Refusal& refusal : faults->disk)
        if (refusal.call == call) {
            errno = refusal.error;
            return true;
        }
    if (!faults->every.empty() && faults->every == call) {
        if (faults->failed.empty() && faults->failAt == 0) faults->failed = what();
        errno = faults->everyError ? faults->everyError : faults->error;
        return true;
    }
    return false;
}

// A call that lets its resource go whatever it answers (close, closedir, as on
// Linux): a failure made here still lets it go.
template <typename Release>
int releasing(const char* call, Release release) {
    const bool fail = failing(call);
    const int error = errno;
    const int r = release();
    if (fail) {
        errno = error;
        return -1;
    }
    return r;
}

// A call asked of the system, asked again when a signal cuts it short
// (EINTR: the call did nothing), kInterruptions times at most; then it fails
// with EINTR, which is named as a signal that keeps coming. Each asking is a
// call of its own for the test seam.
template <typename Call>
auto asked(const char* call, const char* name, Call real) -> decltype(real()) {
    for (int asking = 1;; ++asking) {
        decltype(real()) r;
        if (failing(call, name))
            r = decltype(real())(-1);
        else
            r = real();
        if (r != decltype(real())(-1) || errno != EINTR || asking >= kInterruptions) return r;
    }
}

// Whether the look-up `call` answers "none" now, as the test seam asks; what
// it returns then in `answer`.
template <class Entry>
bool answersNone(const char* call, Entry** found, int* answer) {
    if (!noEntry) return false;
    const int given = noEntry(call);
    if (given < 0) return false;
    *found = nullptr;
    *answer = given;
    return true;
}

}  // namespace

int open(const char* path, int flags, mode_t mode) {
    return asked("open", path, [&] { return ::open(path, flags, mode); });
}

int openat(int dir, const char* name, int flags, mode_t mode) {
    return asked("openat", name, [&] { return ::openat(dir, name, flags, mode); });
}

int close(int fd) {
    // A close that a signal cuts short has still let the descriptor go (Linux),
    // and cannot be asked again; what it could not confirm is only the writing
    // back of a file on a network disk, and every file written is synced before
    // it is closed: so it is no failure.
    const int r = releasing("close", [fd] { return ::close(fd); });
    if (r != 0 && errno == EINTR) return 0;
    return r;
}

int dupCloexec(int fd) {
    if (failing("dup")) return -1;
    return ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
}

int fstat(int fd, struct stat* st) {
    return asked("fstat", nullptr, [&] { return ::fstat(fd, st); });
}

int fstatat(int dir, const char* name, struct stat* st, int flags) {
    return asked("fstatat", name, [&] { return ::fstatat(dir, name, st, flags); });
}

int stat(const char* path, struct stat* st) {
    return asked("stat", path, [&] { return ::stat(path, st); });
}

ssize_t readlinkat(int dir, const char* name, char* buffer, size_t size) {
    return asked("readlinkat", name, [&] { return ::readlinkat(dir, name, buffer, size); });
}

int mkdirat(int dir, const char* name, mode_t mode) {
    return asked("mkdirat", name, [&] { return ::mkdirat(dir, name, mode); });
}

int unlinkat(int dir, const char* name, int flags) {
    return asked("unlinkat", name, [&] { return ::unlinkat(dir, name, flags); });
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags) {
    return asked("renameat2", from, [&] { return ::renameat2(fromDir, from, toDir, to, flags); });
}

int renameat(int fromDir, const char* from, int toDir, const char* to) {
    return asked("renameat", from, [&] { return ::renameat(fromDir, from, toDir, to); });
}

int linkat(int fromDir, const char* from, int toDir, const char* to, int flags) {
    return asked("linkat", from, [&] { return ::linkat(fromDir, from, toDir, to, flags); });
}

ssize_t read(int fd, void* buffer, size_t size) {
    return asked("read", nullptr, [&] { return ::read(fd, buffer, size); });
}

ssize_t write(int fd, const void* data, size_t size) {
    return asked("write", nullptr, [&] { return ::write(fd, data, size); });
}

int fsync(int fd) {
    // The descriptor's number, for a test that follows what is synced.
    const std::string number = beforeCall ? std::to_string(fd) : std::string();
    return asked("fsync", number.c_str(), [&] { return ::fsync(fd); });
}

int fchmod(int fd, mode_t mode) {
    // The descriptor's number, for a test that follows what is synced after it.
    const std::string number = beforeCall ? std::to_string(fd) : std::string();
    return asked("fchmod", number.c_str(), [&] { return ::fchmod(fd, mode); });
}

int futimens(int fd, const struct timespec times[2]) {
    return asked("futimens", nullptr, [&] { return ::futimens(fd, times); });
}

int flock(int fd, int operation) {
    return asked("flock", nullptr, [&] { return ::flock(fd, operation); });
}

int faccessat(int dir, const char* path, int mode, int flags) {
    return asked("faccessat", path, [&] { return ::faccessat(dir, path, mode, flags); });
}

DIR* fdopendir(int fd) {
    // Its own call to the system (fcntl) may be cut short by a signal too:
    // asked again as every other.
    for (int asking = 1;; ++asking) {
        DIR* dir = failing("fdopendir") ? nullptr : ::fdopendir(fd);
        if (dir || errno != EINTR || asking >= kInterruptions) return dir;
    }
}

struct dirent* readdir(DIR* dir) {
    // The end of the listing is a null with errno untouched (0, as the caller
    // set it); a listing cut short by a signal reads on where it stopped.
    for (int asking = 1;; ++asking) {
        const int before = errno;
        struct dirent* entry = failing("readdir") ? nullptr : ::readdir(dir);
        if (entry || errno != EINTR || asking >= kInterruptions) return entry;
        errno = before;
    }
}

int closedir(DIR* dir) {
    const int r = releasing("closedir", [dir] { return ::closedir(dir); });  // as close
    if (r != 0 && errno == EINTR) return 0;
    return r;
}

char* getcwd(char* buffer, size_t size) {
    if (failing("getcwd")) return nullptr;
    return ::getcwd(buffer, size);
}

int getpwuid_r(uid_t uid, struct passwd* entry, char* buffer, size_t size, struct passwd** found) {
    if (failing("getpwuid_r")) {
        *found = nullptr;
        return errno;
    }
    int answer = 0;
    if (answersNone("getpwuid_r", found, &answer)) return answer;
    return ::getpwuid_r(uid, entry, buffer, size, found);
}

int getgrgid_r(gid_t gid, struct group* entry, char* buffer, size_t size, struct group** found) {
    if (failing("getgrgid_r")) {
        *found = nullptr;
        return errno;
    }
    int answer = 0;
    if (answersNone("getgrgid_r", found, &answer)) return answer;
    return ::getgrgid_r(gid, entry, buffer, size, found);
}

void setpwent() { ::setpwent(); }

int getpwent_r(struct passwd* entry, char* buffer, size_t size, struct passwd** found) {
    if (failing("getpwent_r")) {
        *found = nullptr;
        return errno;
    }
    int answer = 0;
    if (answersNone("getpwent_r", found, &answer)) return answer;
    return ::getpwent_r(entry, buffer, size, found);
}

void endpwent() { ::endpwent(); }

int getrlimit(int resource, struct rlimit* limit) {
    if (failing("getrlimit")) return -1;
    return ::getrlimit(__rlimit_resource_t(resource), limit);
}

int effectiveCapabilities(unsigned* low, unsigned* high) {
    if (failing("capget")) return -1;
    struct __user_cap_header_struct header {};
    header.version = _LINUX_CAPABILITY_VERSION_3;
    header.pid = 0;
    struct __user_cap_data_struct data[2]{};
    if (::syscall(SYS_capget, &header, data) != 0) return -1;
    *low = data[0].effective;
    *high = data[1].effective;
    return 0;
}

int getgroups(int size, gid_t* groups) {
    if (failing("getgroups")) return -1;
    return ::getgroups(size, groups);
}

ssize_t pread(int fd, void* buffer, size_t size, off_t at) {
    return asked("pread", nullptr, [&] { return ::pread(fd, buffer, size, at); });
}

int poll(struct pollfd* fds, nfds_t count, int timeout) {
    return asked("poll", nullptr, [&] { return ::poll(fds, count, timeout); });
}

int kill(pid_t pid, int signal) {
    if (failing("kill")) return -1;
    return ::kill(pid, signal);
}

int setfsuid(uid_t uid) { return ::setfsuid(uid); }

int setfsgid(gid_t gid) { return ::setfsgid(gid); }

}  // namespace kv::install::sys
