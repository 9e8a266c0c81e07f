// A tree of files and folders (tree.h): listed from a descriptor, compared
// by names, kinds and sizes, merged, and copied as listed, whole or not at
// all. A copy writes only at names it makes itself; nothing here replaces or
// removes a file but through Removal.
#include "install/tree.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "install/disk_writes.h"
#include "install/fd.h"
#include "install/file_times.h"
#include "install/folder_entries.h"
#include "install/sys.h"
#include "install/write_all.h"

namespace kv::install {

const Entry* entryNamed(const std::vector<Entry>* tree, const std::string& name) {
    if (tree)
        for (const Entry& e : *tree)
            if (e.name == name) return &e;
    return nullptr;
}

Problem notAsListed(int from, const Entry& e, int error, const std::string& at) {
    Problem p;
    p.at = at;
    p.error = error;
    if (error != ELOOP && error != ENOTDIR) return p;
    struct stat st {};
    if (sys::fstatat(from, e.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT) return p;
        st.st_mode = 0;
    }
    p.error = 0;
    p.changed = true;
    p.kind = st.st_mode & S_IFMT;
    return p;
}

Problem listTree(int dir, const std::string& at, std::vector<Entry>* out, int depth,
                 const std::function<bool(const std::string&, const struct stat&)>& keep) {
    Problem p;
    std::vector<Entry> found;
    if (const int error = forEachEntry(dir, [&](const std::string& name, const struct stat& st) {
            if (!keep || keep(name, st)) found.push_back({name, st, {}});
            return true;
        })) {
        p.error = error;
        p.at = at;
        return p;
    }
    std::sort(found.begin(), found.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
    for (Entry& e : found) {
        const std::string path = below(at, e.name);
        if (S_ISREG(e.st.st_mode)) continue;
        if (!S_ISDIR(e.st.st_mode)) {
            p.kind = e.st.st_mode;
            p.at = path;
            return p;
        }
        if (depth >= 64) {
            p.error = ELOOP;
            p.at = path;
            return p;
        }
        Fd inner(sys::openat(dir, e.name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!inner) return notAsListed(dir, e, errno, path);
        struct stat st {};
        if (sys::fstat(inner.get(), &st) != 0) {
            p.error = errno;
            p.at = path;
            return p;
        }
        if (st.st_dev != e.st.st_dev || st.st_ino != e.st.st_ino) {
            p.changed = true;
            p.at = path;
            return p;
        }
        if ((p = listTree(inner.get(), path, &e.inside, depth + 1))) return p;
    }
    *out = std::move(found);
    return p;
}

bool sameTree(const std::vector<Entry>& a, const std::vector<Entry>& b, const std::string& at, std::string* where) {
    size_t i = 0;
    for (; i < a.size() && i < b.size(); ++i) {
        const std::string path = below(at, a[i].name);
        if (a[i].name != b[i].name) {
            *where = below(at, std::min(a[i].name, b[i].name));
            return false;
        }
        if (S_ISDIR(a[i].st.st_mode) != S_ISDIR(b[i].st.st_mode) ||
            S_ISREG(a[i].st.st_mode) != S_ISREG(b[i].st.st_mode) ||
            (S_ISREG(a[i].st.st_mode) && a[i].st.st_size != b[i].st.st_size)) {
            *where = path;
            return false;
        }
        if (S_ISDIR(a[i].st.st_mode) && !sameTree(a[i].inside, b[i].inside, path, where)) return false;
    }
    if (i < a.size() || i < b.size()) {
        *where = below(at, i < a.size() ? a[i].name : b[i].name);
        return false;
    }
    return true;
}

void mergeTree(std::vector<Entry>* into, const std::vector<Entry>& more) {
    for (const Entry& e : more) {
        auto it = std::find_if(into->begin(), into->end(), [&](const Entry& x) { return x.name == e.name; });
        if (it == into->end())
            into->push_back(e);
        else if (S_ISDIR(it->st.st_mode) && S_ISDIR(e.st.st_mode))
            mergeTree(&it->inside, e.inside);
    }
    std::sort(into->begin(), into->end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
}

Problem copyEntry(Removal& removal, int from, const Entry& e, int to, const std::string& as, const std::string& at) {
    Problem p;
    p.at = at;
    const struct timespec times[2] = {e.st.st_atim, e.st.st_mtim};
    if (S_ISDIR(e.st.st_mode)) {
        Fd source(sys::openat(from, e.name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!source) return notAsListed(from, e, errno, at);
        struct stat st {};
        if (sys::fstat(source.get(), &st) != 0) {
            p.error = errno;
            return p;
        }
        if (st.st_dev != e.st.st_dev || st.st_ino != e.st.st_ino) {
            p.changed = true;
            return p;
        }
        if (sys::mkdirat(to, as.c_str(), 0700) != 0) {
            p.error = errno;
            return p;
        }
        Fd made(sys::openat(to, as.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!made) p.error = errno;
        for (const Entry& inner : e.inside) {
            if (p) break;
            p = copyEntry(removal, source.get(), inner, made.get(), inner.name, below(at, inner.name));
        }
        // A folder keeps its owner's permission to write in it: a folder
        // moves into another only where it may be written (its ".." changes),
        // and the program saves attachments into its folders.
        if (!p) p.error = setMode(made.get(), (e.st.st_mode & 07777) | S_IWUSR);
        if (!p && sys::futimens(made.get(), times) != 0) p.error = errno;
        if (!p) p.error = syncFd(made.get());
        if (p) {
            made.reset();
            removal.remove(to, as, Removal::Holds::Made);
        }
        return p;
    }
    if (!S_ISREG(e.st.st_mode)) {
        p.kind = e.st.st_mode;
        return p;
    }
    Fd source(sys::openat(from, e.name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!source) return notAsListed(from, e, errno, at);
    struct stat st {};
    if (sys::fstat(source.get(), &st) != 0) {
        p.error = errno;
        return p;
    }
    if (!S_ISREG(st.st_mode)) {
        // Listed as a file: what stands there now was put in its place.
        p.changed = true;
        p.kind = st.st_mode & S_IFMT;
        return p;
    }
    if (st.st_dev != e.st.st_dev || st.st_ino != e.st.st_ino) {
        p.changed = true;
        return p;
    }
    Fd made(sys::openat(to, as.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!made) {
        p.error = errno;
        return p;
    }
    if ((p.error = removal.noteMade(made.get())) != 0) {
        made.reset();
        removal.remove(to, as, Removal::Holds::Made);  // made just now, and empty
        return p;
    }
    std::vector<char> buffer(1 << 16);
    off_t copied = 0;
    for (;;) {
        const ssize_t n = sys::read(source.get(), buffer.data(), buffer.size());
        if (n < 0) {
            p.error = errno;
            break;
        }
        if (n == 0) break;
        if ((p.error = writeAll(sys::write, made.get(), buffer.data(), size_t(n))) != 0) break;
        copied += n;
    }
    // What was read must be the whole file as listed, and the file must not
    // have changed while it was read (an earlier version still saving there
    // rewrites it in place, at the same size): a copy made of two versions of
    // a file is no copy of it.
    struct stat after {};
    if (!p && sys::fstat(source.get(), &after) != 0) p.error = errno;
    if (!p && (copied != e.st.st_size || st.st_size != e.st.st_size || after.st_size != st.st_size ||
               !sameTime(after.st_mtim, st.st_mtim) || !sameTime(after.st_ctim, st.st_ctim)))
        p.changed = true;
    if (!p) p.error = setMode(made.get(), e.st.st_mode & 07777);
    if (!p && sys::futimens(made.get(), times) != 0) p.error = errno;
    if (!p) p.error = syncFd(made.get());
    if (!p && sys::close(made.release()) != 0) p.error = errno;
    if (p) {
        made.reset();
        removal.remove(to, as, Removal::Holds::Made);
    }
    return p;
}

void forgetNumbers(std::vector<Entry>* tree) {
    for (Entry& e : *tree) {
        e.st.st_ino = 0;
        forgetNumbers(&e.inside);
    }
}

bool holdsAllNames(const std::vector<Entry>& got, const std::vector<Entry>& whole) {
    for (const Entry& w : whole) {
        const Entry* g = entryNamed(&got, w.name);
        if (!g || !holdsAllNames(g->inside, w.inside)) return false;
    }
    return true;
}

}  // namespace kv::install
