// The one place that removes (removal.h): a tree looked at whole, then each
// thing looked at again on what was opened as it goes, and removed only
// where it can never be a file's only copy. Whatever else it meets stays,
// named in its answer; nothing here words a message.
#include "install/removal.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>
#include <vector>

#include "install/disk_writes.h"
#include "install/fd.h"
#include "install/file_times.h"
#include "install/folder_entries.h"
#include "install/install_names.h"
#include "install/same_bytes.h"
#include "install/sys.h"
#include "install/tree.h"

namespace kv::install {

namespace {

// Whether the file seen as `before` is, as `now`, the same file, unwritten:
// the same number on the same disk, of the same size, with the same times of
// its last write and of its last change.
bool unchangedSince(const struct stat& before, const struct stat& now) {
    return now.st_dev == before.st_dev && now.st_ino == before.st_ino && now.st_size == before.st_size &&
           sameTime(now.st_mtim, before.st_mtim) && sameTime(now.st_ctim, before.st_ctim);
}

}  // namespace

int Removal::noteMade(int fd) {
    struct stat st {};
    if (sys::fstat(fd, &st) != 0) return errno;
    made_.insert({st.st_dev, st.st_ino});
    return 0;
}

Removal::Kept Removal::remove(int dir, const std::string& name, Holds holds) {
    if (Kept k = top(dir, name, holds, false)) return k;
    Kept k = top(dir, name, holds, true);
    k.began = true;
    return k;
}

int Removal::removeSecondName(int dir, const std::string& name, int otherDir, const std::string& other) {
    struct stat a {};
    struct stat b {};
    if (sys::fstatat(dir, name.c_str(), &a, AT_SYMLINK_NOFOLLOW) != 0 ||
        sys::fstatat(otherDir, other.c_str(), &b, AT_SYMLINK_NOFOLLOW) != 0)
        return errno;
    if (!S_ISREG(a.st_mode) || a.st_dev != b.st_dev || a.st_ino != b.st_ino) return ESTALE;
    return sys::unlinkat(dir, name.c_str(), 0) == 0 ? 0 : errno;
}

Removal::Kept Removal::failed(int error, const std::string& at) {
    Kept k;
    k.why = Why::Error;
    k.error = error;
    k.at = at;
    return k;
}

Removal::Kept Removal::failedOriginal(int error, const std::string& at, Origin origin, const struct stat& seen) {
    Kept k = failed(error, at);
    k.origin = origin;
    k.seen = seen;
    return k;
}

Removal::Kept Removal::keep(Why why, const std::string& at, const struct stat& st) {
    Kept k;
    k.why = why;
    k.at = at;
    k.kind = st.st_mode & S_IFMT;
    k.owner = st.st_uid;
    return k;
}

Removal::Kept Removal::changed(const std::string& at) {
    Kept k;
    k.why = Why::Changed;
    k.at = at;
    return k;
}

Removal::Kept Removal::top(int dir, const std::string& name, Holds holds, bool remove) {
    struct stat st {};
    if (sys::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? Kept{} : failed(errno, "");
    if (!S_ISDIR(st.st_mode)) {
        if (holds == Holds::Made || holds == Holds::Program || holds == Holds::Record)
            return entry(dir, name, "", holds, true, -1, -1, remove, 0);
        if (st.st_uid != ::geteuid()) return keep(Why::OtherUser, "", st);
        return keep(Why::Kind, "", st);
    }
    Fd fd(sys::openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd) {
        if (errno == ENOENT) return {};
        return errno == ELOOP || errno == ENOTDIR ? changed("") : failed(errno, "");
    }
    if (sys::fstat(fd.get(), &st) != 0) return failed(errno, "");
    if (st.st_uid != ::geteuid()) return keep(Why::OtherUser, "", st);
    const bool originals = holds == Holds::Copy || holds == Holds::Stage;
    if (Kept k = inside(fd.get(), "", holds, true, originals ? build_ : -1, originals ? data_ : -1, remove, 0))
        return k;
    if (!remove) return {};
    fd.reset();
    if (sys::unlinkat(dir, name.c_str(), AT_REMOVEDIR) != 0 && errno != ENOENT)
        return errno == ENOTEMPTY || errno == EEXIST ? changed("") : failed(errno, "");
    return {};
}

Removal::Kept Removal::inside(int fd, const std::string& at, Holds holds, bool top, int build, int data, bool remove,
                              int depth) {
    std::vector<std::string> names;
    if (const int error = forEachEntry(fd, [&](const std::string& name, const struct stat&) {
            names.push_back(name);
            return true;
        }))
        return failed(error, at);
    std::sort(names.begin(), names.end());
    const bool lists = top && (holds == Holds::Copy || holds == Holds::Stage);
    if (lists) std::stable_partition(names.begin(), names.end(), isListName);
    bool listGone = false;
    for (const std::string& name : names) {
        if (remove && listGone && !isListName(name)) {
            if (const int error = syncFd(fd)) return failed(error, at);
            listGone = false;
        }
        if (Kept k = entry(fd, name, below(at, name), holds, top, build, data, remove, depth)) return k;
        listGone = listGone || (lists && isListName(name));
    }
    if (remove && listGone)
        if (const int error = syncFd(fd)) return failed(error, at);
    return {};
}

Removal::Kept Removal::entry(int dir, const std::string& name, const std::string& path, Holds holds, bool top,
                             int build, int data, bool remove, int depth) {
    struct stat st {};
    if (sys::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? Kept{} : failed(errno, path);
    if (st.st_uid != ::geteuid()) return keep(Why::OtherUser, path, st);
    if (S_ISDIR(st.st_mode)) {
        if (depth >= 64) return failed(ELOOP, path);
        Fd inner(sys::openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!inner) {
            if (errno == ENOENT) return {};
            return errno == ELOOP || errno == ENOTDIR ? changed(path) : failed(errno, path);
        }
        if (sys::fstat(inner.get(), &st) != 0) return failed(errno, path);
        if (st.st_uid != ::geteuid()) return keep(Why::OtherUser, path, st);
        // The earlier version's files are the originals of a copy's first
        // level only where they are what a copy brings.
        Fd fromBuild;
        Fd fromData;
        int error = 0;
        if (!openOriginFolder(earlierOrigin(build, top, name, st), name, &fromBuild, &error))
            return failedOriginal(error, path, Origin::Build, {});
        if (!openOriginFolder(data, name, &fromData, &error)) return failedOriginal(error, path, Origin::Data, {});
        if (Kept k = inside(inner.get(), path, holds, false, fromBuild ? fromBuild.get() : -1,
                            fromData ? fromData.get() : -1, remove, depth + 1))
            return k;
        if (!remove) return {};
        inner.reset();
        if (sys::unlinkat(dir, name.c_str(), AT_REMOVEDIR) != 0 && errno != ENOENT)
            return errno == ENOTEMPTY || errno == EEXIST ? changed(path) : failed(errno, path);
        return {};
    }
    if (!S_ISREG(st.st_mode)) return keep(Why::Kind, path, st);
    Fd file(sys::openat(dir, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file) {
        if (errno == ENOENT) return {};
        return errno == ELOOP || errno == ENXIO ? changed(path) : failed(errno, path);
    }
    if (sys::fstat(file.get(), &st) != 0) return failed(errno, path);
    if (!S_ISREG(st.st_mode)) return changed(path);
    if (st.st_uid != ::geteuid()) return keep(Why::OtherUser, path, st);
    // (An empty file of this install's, made just before its number could
    // be noted, holds nothing.)
    bool goes = made(st) || holds == Holds::Program || holds == Holds::Record ||
                (holds == Holds::Made && st.st_size == 0) ||
                (top && (holds == Holds::Copy || holds == Holds::Stage) && isListName(name)) ||
                (top && (holds == Holds::Copy || holds == Holds::Stage || holds == Holds::Trial) &&
                 (name == kTried || name == kTriedMoved) && st.st_size == 0) ||
                (top && holds == Holds::Stage && isProgramFile(name));
    const std::pair<int, Origin> origins[] = {{earlierOrigin(build, top, name, st), Origin::Build},
                                              {data, Origin::Data}};
    for (const auto& [originals, origin] : origins) {
        if (goes || originals < 0) continue;
        const Comparison same = startsOf(file.get(), originals, name);
        if (same.error)
            return same.inOriginal ? failedOriginal(same.error, path, origin, same.original) : failed(same.error, path);
        goes = same.yes;
    }
    if (!goes) return keep(Why::NowhereElse, path, st);
    if (!remove) return {};
    // Still the very file looked at, as it was when it was judged: one
    // written since (its size, or its times of change, other) holds what
    // nothing else holds.
    struct stat now {};
    if (sys::fstatat(dir, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? Kept{} : failed(errno, path);
    if (!unchangedSince(st, now)) return changed(path);
    if (sys::unlinkat(dir, name.c_str(), 0) != 0 && errno != ENOENT) return failed(errno, path);
    return {};
}

}  // namespace kv::install
