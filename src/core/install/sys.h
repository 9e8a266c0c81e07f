#pragma once
#include <dirent.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

// Every question and every change the installer, its folder check and its lock
// put to the system passes through here, one function a call, with the
// system's own signature. A test can make any one call fail (the Nth of the
// run, or every call of a name) with the error it chooses, and run code of its
// own just before a call: so the tests reach every call the code makes, and
// every answer it has to take, without a list of chosen points.
namespace kv::install::sys {

int open(const char* path, int flags, mode_t mode = 0);
int openat(int dir, const char* name, int flags, mode_t mode = 0);
int close(int fd);
int dupCloexec(int fd);  // fcntl(F_DUPFD_CLOEXEC)
int fstat(int fd, struct stat* st);
int fstatat(int dir, const char* name, struct stat* st, int flags);
int stat(const char* path, struct stat* st);
ssize_t readlinkat(int dir, const char* name, char* buffer, size_t size);
int mkdirat(int dir, const char* name, mode_t mode);
int unlinkat(int dir, const char* name, int flags);
int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags);
int renameat(int fromDir, const char* from, int toDir, const char* to);
int linkat(int fromDir, const char* from, int toDir, const char* to, int flags);
ssize_t read(int fd, void* buffer, size_t size);
ssize_t write(int fd, const void* data, size_t size);
int fsync(int fd);
int fchmod(int fd, mode_t mode);
int futimens(int fd, const struct timespec times[2]);
int flock(int fd, int operation);
int faccessat(int dir, const char* path, int mode, int flags);
DIR* fdopendir(int fd);
struct dirent* readdir(DIR* dir);
int closedir(DIR* dir);
char* getcwd(char* buffer, size_t size);
int getpwuid_r(uid_t uid, struct passwd* entry, char* buffer, size_t size, struct passwd** found);
int getgrgid_r(gid_t gid, struct group* entry, char* buffer, size_t size, struct group** found);
void setpwent();  // the system's own, which cannot fail
int getpwent_r(struct passwd* entry, char* buffer, size_t size, struct passwd** found);
void endpwent();  // the system's own, which cannot fail
int getrlimit(int resource, struct rlimit* limit);
int getgroups(int size, gid_t* groups);
// The effective capabilities of this process, as capget(2) gives them (the
// first 32 in `low`, the next in `high`).
int effectiveCapabilities(unsigned* low, unsigned* high);
ssize_t pread(int fd, void* buffer, size_t size, off_t at);
int poll(struct pollfd* fds, nfds_t count, int timeout);
int kill(pid_t pid, int signal);
int setfsuid(uid_t uid);  // the system's own, which tells no failure (the caller asks what holds)
int setfsgid(gid_t gid);  // the system's own, which tells no failure (the caller asks what holds)

// Test seam.
struct Faults {
    long failAt = 0;     // the call of this number (from 1) fails; 0: none by number
    int error = 0;       // the error it fails with
    std::string every;   // every call of this name fails ("renameat2", as a disk without its flags); empty: none
    int everyError = 0;  // the error those fail with; 0: `error`
    // What the disk itself refuses, every time: each call of the name fails
    // with its error (a disk with neither rename flags nor links answers
    // EINVAL to renameat2 and EPERM to linkat). Never the call made to fail.
    struct Refusal {
        std::string call;
        int error = 0;
    };
    std::vector<Refusal> disk;
    long calls = 0;  // the calls made since the plan was set
    // The call made to fail ("openat Clienti.pro"), empty while none was: the
    // one of number `failAt` when there is one, else the first of `every`.
    std::string failed;
};
// The plan in force (tests only); null: every call goes to the system.
extern Faults* faults;
// Called before each call with its name and the name or path it is about
// (empty when none), when set (tests only).
extern std::function<void(const char* call, const char* name)> beforeCall;
// Asked before each look-up of a user or a group (getpwuid_r, getgrgid_r,
// getpwent_r), when set (tests only): an answer of 0 or more makes the call
// answer "none" as the system does, with no error, returning that number (0,
// or ENOENT as the system ends the list of users) with no entry; -1 lets the
// call go to the system. Where the system reads a database through more than
// one source ("files systemd"), one it cannot read gives that answer: the
// source after it has no such entry, or ends the list.
extern std::function<int(const char* call)> noEntry;

}  // namespace kv::install::sys
