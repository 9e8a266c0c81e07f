// How what an install cut off left is judged against its list and against
// the originals its files were copied from (the earlier version's files in
// the build folder, the shipped files): whether a copy or a prepared folder
// agrees with its list, whether what the list names is all accounted for,
// whether a tree holds files of the workshop's. Only looks: nothing here
// changes a disk, and nothing here words a message.
#include "install/left_judging.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "install/fd.h"
#include "install/folder_entries.h"
#include "install/install_names.h"
#include "install/moves.h"
#include "install/run_series.h"
#include "install/same_bytes.h"
#include "install/sys.h"
#include "install/tree_list.h"

namespace kv::install {

namespace {

// copyAgrees, below `at` of the copy: `build` and `data` are open on the
// originals' folders of the same path (-1: none there); `top`, the copy's
// top, where only the earlier version's files have an original in the build
// folder.
int agreesBelow(const Originals& o, int dir, const std::vector<Entry>& got, const std::vector<Entry>* whole, int build,
                int data, bool top, const std::string& at, const std::string& shown, Mismatch* m, Unread* unread) {
    for (const Entry& e : got) {
        const std::string path = below(at, e.name);
        const Entry* w = entryNamed(whole, e.name);
        const bool folder = S_ISDIR(e.st.st_mode);
        const int fromBuild = earlierOrigin(build, top, e.name, e.st);
        // What could not be read: the copy's entry, or (`from`) its original.
        const auto failed = [&](int error, const std::string& from, const struct stat& seen) {
            *unread = Unread{joinPath(from.empty() ? shown : from, path), from.empty() ? e.st : seen,
                             from.empty() ? std::string() : joinPath(shown, path)};
            return error;
        };
        if (folder && (!w || S_ISDIR(w->st.st_mode))) {
            Fd inner(sys::openat(dir, e.name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (!inner) return failed(errno, "", {});
            Fd b;
            Fd d;
            int error = 0;
            if (!openOriginFolder(fromBuild, e.name, &b, &error)) return failed(error, o.buildPath, {});
            if (!openOriginFolder(data, e.name, &d, &error)) return failed(error, o.dataPath, {});
            if (const int error = agreesBelow(o, inner.get(), e.inside, w ? &w->inside : nullptr, b ? b.get() : -1,
                                              d ? d.get() : -1, false, path, shown, m, unread))
                return error;
            if (m->kind != Mismatch::None) return 0;
            continue;
        }
        // The very file the list names: what was copied and checked. Where
        // the build folder still holds the earlier version's file, that is
        // compared too: saved anew since (the earlier program still works on
        // it), or the copy written over in place, the two differ, and neither
        // is taken for the other.
        const bool listed = !folder && w && !S_ISDIR(w->st.st_mode) && e.st.st_size == w->st.st_size &&
                            (w->st.st_ino == 0 || e.st.st_ino == w->st.st_ino);
        bool earlierThere = false;
        if (!folder && fromBuild >= 0) {
            struct stat earlier {};
            if (sys::fstatat(fromBuild, e.name.c_str(), &earlier, AT_SYMLINK_NOFOLLOW) == 0)
                earlierThere = S_ISREG(earlier.st_mode);
            else if (errno != ENOENT)
                return failed(errno, o.buildPath, {});
        }
        if (listed && !earlierThere) continue;
        if (!folder) {
            Fd file(sys::openat(dir, e.name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
            if (!file) return failed(errno, "", {});
            bool same = false;
            for (const int originals : {fromBuild, data}) {
                if (same || originals < 0 || (listed && originals == data)) continue;
                const Comparison a = startsOf(file.get(), originals, e.name, true);
                if (a.error)
                    return a.inOriginal ? failed(a.error, originals == data ? o.dataPath : o.buildPath, a.original)
                                        : failed(a.error, "", {});
                same = a.yes;
            }
            if (same) continue;
            if (listed) {
                m->kind = Mismatch::Differs;
                m->at = path;
                return 0;
            }
        }
        m->kind = w ? Mismatch::Changed : Mismatch::Extra;
        m->at = path;
        m->folder = w && S_ISDIR(w->st.st_mode);
        return 0;
    }
    return 0;
}

// accountedFor, below `at` of the list: `build` is open on the build folder's
// folder of the same path (-1: none there).
int accountedBelow(const Originals& o, const std::vector<Entry>& whole, const std::vector<Entry>& got, int folder,
                   int build, const std::string& at, const struct timespec* listed, Mismatch* m, std::string* errorAt) {
    for (const Entry& e : whole) {
        const std::string path = below(at, e.name);
        const bool isFolder = S_ISDIR(e.st.st_mode);
        const Entry* it = entryNamed(&got, e.name);
        struct stat st {};
        Answer there;
        if (folder >= 0) {
            there = present(folder, e.name, &st);
            if (there.error) {
                *errorAt = path;
                return there.error;
            }
        }
        if (it) {
            if (!isFolder || !S_ISDIR(it->st.st_mode)) continue;
            // What was moved out of this folder of the copy went into the
            // program folder's folder of the same name.
            Fd inner;
            if (there.yes && S_ISDIR(st.st_mode)) {
                inner = Fd(sys::openat(folder, e.name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
                if (!inner) {
                    *errorAt = path;
                    return errno;
                }
            }
            Fd original;
            int error = 0;
            if (!openOriginFolder(earlierOrigin(build, at.empty(), e.name, e.st), e.name, &original, &error)) {
                *errorAt = joinPath(o.buildPath, path);
                return error;
            }
            if (const int error = accountedBelow(o, e.inside, it->inside, inner ? inner.get() : -1,
                                                 original ? original.get() : -1, path, listed, m, errorAt))
                return error;
            if (m->kind != Mismatch::None) return 0;
            continue;
        }
        // (A file the folder saved since the list is the workshop's own: the
        // earlier program's file is no longer compared with it.)
        if (there.yes && !isFolder && S_ISREG(st.st_mode) && e.st.st_ino != 0 && st.st_ino == e.st.st_ino &&
            build >= 0 && (!at.empty() || isEarlierFile(e.name, e.st))) {
            // Moved in untouched (the very file the list names, with the
            // bytes it records; another file there, or other bytes, are the
            // folder's own since, which stay): the build folder's earlier
            // file, where it is still there, must hold the same bytes, or it
            // was saved anew since, and which of the two to keep only the
            // user can tell.
            Fd file(sys::openat(folder, e.name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
            if (!file) {
                *errorAt = path;
                return errno;
            }
            const Answer saved = savedSince(file.get(), st, &e, listed);
            if (saved.error) {
                *errorAt = path;
                return saved.error;
            }
            if (saved.yes) continue;
            struct stat earlier {};
            if (sys::fstatat(build, e.name.c_str(), &earlier, AT_SYMLINK_NOFOLLOW) != 0) {
                if (errno != ENOENT) {
                    *errorAt = joinPath(o.buildPath, path);
                    return errno;
                }
            } else if (S_ISREG(earlier.st_mode)) {
                const Comparison same = startsOf(file.get(), build, e.name, true);
                if (same.error) {
                    *errorAt = same.inOriginal ? joinPath(o.buildPath, path) : path;
                    return same.error;
                }
                if (!same.yes) {
                    m->kind = Mismatch::Differs;
                    m->at = path;
                    m->inFolder = S_IFREG;
                    return 0;
                }
            }
            continue;
        }
        if (there.yes && (isFolder ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode))) continue;
        m->kind = Mismatch::Missing;
        m->at = path;
        m->folder = isFolder;
        m->inFolder = there.yes ? st.st_mode & S_IFMT : 0;
        return 0;
    }
    return 0;
}

// holdsOwnFiles, below `at` of the tree: `shippedDir` is open on the shipped
// files' folder of the same path, listed as `shipped` (-1 and none: no such
// folder there).
int ownBelow(const Originals& o, int dir, const std::vector<Entry>& entries, int shippedDir,
             const std::vector<Entry>* shipped, const std::string& at, const std::string& shown, bool* own,
             std::string* where, Unread* unread) {
    for (const Entry& e : entries) {
        const std::string path = below(at, e.name);
        const Entry* s = entryNamed(shipped, e.name);
        // What could not be read: the tree's entry, or the shipped file or
        // folder it is compared with (`seen`, as it was seen).
        const auto failed = [&](int error, bool inShipped, const struct stat& seen) {
            *unread = inShipped ? Unread{joinPath(o.dataPath, path), seen, joinPath(shown, path)}
                                : Unread{joinPath(shown, path), e.st, {}};
            return error;
        };
        if (S_ISDIR(e.st.st_mode)) {
            Fd inner(sys::openat(dir, e.name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (!inner) return failed(errno, false, {});
            Fd shippedInner;
            if (s && S_ISDIR(s->st.st_mode)) {
                shippedInner =
                    Fd(sys::openat(shippedDir, e.name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
                if (!shippedInner) return failed(errno, true, {});
            }
            if (const int error = ownBelow(o, inner.get(), e.inside, shippedInner ? shippedInner.get() : -1,
                                           shippedInner ? &s->inside : nullptr, path, shown, own, where, unread))
                return error;
            if (*own) return 0;
            continue;
        }
        if (s && S_ISREG(s->st.st_mode) && S_ISREG(e.st.st_mode) && e.st.st_size <= s->st.st_size) {
            const Comparison same = startsLike(dir, shippedDir, e.name);
            if (same.error) return failed(same.error, same.inOriginal, same.original);
            if (same.yes) continue;
        }
        *own = true;
        *where = path;
        return 0;
    }
    return 0;
}

}  // namespace

bool originalOf(const Originals& o, const std::string& path, bool folder, std::string* out, int* error) {
    out->clear();
    const std::vector<std::string> names = splitPath(path);
    for (const bool shipped : {false, true}) {
        int dir = shipped ? o.data : o.build;
        Fd held;
        bool there = false;
        for (size_t k = 0; k < names.size(); ++k) {
            struct stat st {};
            if (sys::fstatat(dir, names[k].c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
                if (errno != ENOENT && errno != ENOTDIR) {
                    *error = errno;
                    return false;
                }
                break;
            }
            if (!shipped && k == 0 && !isEarlierFile(names[0], st)) break;
            if (k + 1 == names.size()) {
                there = folder ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode);
                break;
            }
            Fd next(sys::openat(dir, names[k].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (!next) {
                if (errno != ENOENT && errno != ENOTDIR && errno != ELOOP) {
                    *error = errno;
                    return false;
                }
                break;
            }
            held = std::move(next);
            dir = held.get();
        }
        if (there) {
            *out = joinPath(shipped ? o.dataPath : o.buildPath, path);
            return true;
        }
    }
    return true;
}

bool othersIn(const std::vector<Entry>& got, const std::string& at, std::string* where, uid_t* owner) {
    for (const Entry& e : got) {
        const std::string path = below(at, e.name);
        if (e.st.st_uid != ::geteuid()) {
            *where = path;
            *owner = e.st.st_uid;
            return true;
        }
        if (othersIn(e.inside, path, where, owner)) return true;
    }
    return false;
}

int copyAgrees(const Originals& o, int dir, const std::vector<Entry>& got, const std::vector<Entry>* whole,
               const std::string& shown, Mismatch* m, Unread* unread) {
    return agreesBelow(o, dir, got, whole, o.build, o.data, true, "", shown, m, unread);
}

int accountedFor(const Originals& o, const std::vector<Entry>& whole, const std::vector<Entry>& got, int folder,
                 const struct timespec* listed, Mismatch* m, std::string* errorAt) {
    return accountedBelow(o, whole, got, folder, o.build, "", listed, m, errorAt);
}

namespace {

// Whether `name` of the folder `folder` holds the first bytes of `name` of
// the folder `copy`, or all of them: what a move by a copy cut off leaves.
Answer copyCutOff(int folder, int copy, const std::string& name) {
    Fd there(sys::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!there) return Answer{false, errno};
    Fd original(sys::openat(copy, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!original) return Answer{false, errno};
    const Comparison first = sameContent(there.get(), original.get(), false);
    return Answer{first.yes, first.error};
}

}  // namespace

int foundInFolder(const std::vector<Entry>& entries, int folder, const std::string& at, std::string* where,
                  bool sameFileIsNone, int copy) {
    for (const Entry& e : entries) {
        const std::string path = below(at, e.name);
        struct stat st {};
        const Answer there = present(folder, e.name, &st);
        if (there.error) {
            *where = path;
            return there.error;
        }
        if (!there.yes) continue;
        if (sameFileIsNone && S_ISREG(e.st.st_mode) && S_ISREG(st.st_mode) && e.st.st_dev == st.st_dev &&
            e.st.st_ino == st.st_ino)
            continue;
        if (copy >= 0 && S_ISREG(e.st.st_mode) && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && st.st_nlink == 1) {
            const Answer cut = copyCutOff(folder, copy, e.name);
            if (cut.error) {
                *where = path;
                return cut.error;
            }
            if (cut.yes) continue;
        }
        if (!S_ISDIR(e.st.st_mode) || !S_ISDIR(st.st_mode)) {
            *where = path;
            return 0;
        }
        Fd inner(sys::openat(folder, e.name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!inner) {
            *where = path;
            return errno;
        }
        Fd innerCopy;
        if (copy >= 0) {
            innerCopy = Fd(sys::openat(copy, e.name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (!innerCopy) {
                *where = path;
                return errno;
            }
        }
        if (const int error =
                foundInFolder(e.inside, inner.get(), path, where, sameFileIsNone, innerCopy ? innerCopy.get() : -1))
            return error;
        if (!where->empty()) return 0;
    }
    return 0;
}

int holdsOwnFiles(const Originals& o, int dir, const std::vector<Entry>& entries, const std::string& shown, bool* own,
                  std::string* where, Unread* unread) {
    return ownBelow(o, dir, entries, o.data, o.shipped, "", shown, own, where, unread);
}

int movesShown(const Originals& o, int folder, const std::string& folderPath, int copy, const std::vector<Entry>& got,
               std::string* where, Unread* unreadable) {
    where->clear();
    std::string at;
    if (const int error = foundInFolder(got, folder, "", &at)) {
        *unreadable = Unread{joinPath(folderPath, at), {}, {}};
        return error;
    }
    if (!at.empty()) {
        *where = at;
        return 0;
    }
    bool own = false;
    if (const int error = holdsOwnFiles(o, copy, got, joinPath(folderPath, kCopying), &own, &at, unreadable))
        return error;
    if (!own) return 0;
    at.clear();
    if (const int error = forEachEntry(folder, [&](const std::string& name, const struct stat& st) {
            if (!S_ISDIR(st.st_mode) && isArchiveName(name)) *where = name;
            return where->empty();
        })) {
        *unreadable = Unread{folderPath, {}, {}};
        return error;
    }
    if (!where->empty()) return 0;
    std::vector<Entry> brought;
    if (const Problem p = listTree(o.build, "", &brought, 0, isEarlierFile)) {
        if (p.error) {
            *unreadable = Unread{joinPath(o.buildPath, p.at), {}, {}};
            return p.error;
        }
        // A link or another kind of file among the earlier version's files:
        // not what an install copies, so nothing of it can have been moved.
    }
    if (const int error = foundInFolder(brought, folder, "", &at)) {
        *unreadable = Unread{joinPath(folderPath, at), {}, {}};
        return error;
    }
    *where = at;
    return 0;
}

StageJudged judgeStage(const Originals& o, int stage, const std::string& shown) {
    StageJudged j;
    std::vector<Entry> list;
    bool damaged = false;
    mode_t kind = S_IFREG;
    const Answer listed = readWholeList(stage, &list, &damaged, &kind);
    if ((j.error = listed.error) || !listed.yes) return j;
    // The list under its writing name too is that very list, a second name
    // a move by a link left.
    struct stat writing {};
    const Answer also = present(stage, kWholeWriting, &writing);
    if ((j.error = also.error)) return j;
    if (also.yes) {
        const Answer same = sameFile(stage, kWholeWriting, stage, kWhole);
        if ((j.error = same.error) || !same.yes) return j;
    }
    // Whole where it holds what its list names, all of it this user's files
    // and folders, and nothing more.
    std::vector<Entry> got;
    const Problem p =
        listTree(stage, "", &got, 0, [](const std::string& n, const struct stat&) { return !isListName(n); });
    if (p.error) {
        j.error = p.error;
        j.listing = p;
        return j;
    }
    std::string where;
    uid_t owner = 0;
    if (p || othersIn(got, "", &where, &owner) || !holdsAllNames(got, list)) return j;
    if ((j.error = copyAgrees(o, stage, got, &list, shown, &j.m, &j.unread))) return j;
    j.whole = j.m.kind == Mismatch::None;
    return j;
}

}  // namespace kv::install
