// The plan for the earlier version's files: whether they are looked at, what
// comes in, and what stops the install, decided in one walk over the build
// folder's earlier files against what the program folder and the copies an
// interrupted install left hold. Only looks.
#include "install/earlier_plan.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "install/fd.h"
#include "install/folder_entries.h"
#include "install/run_series.h"
#include "install/same_bytes.h"
#include "install/sys.h"

namespace kv::install {

namespace {

// The entry at `path` of the tree `list`; null where it has none.
const Entry* entryAt(const std::vector<Entry>* list, const std::string& path) {
    const Entry* e = nullptr;
    for (const std::string& name : splitPath(path)) {
        e = entryNamed(list, name);
        if (!e) return nullptr;
        list = &e->inside;
    }
    return e;
}

// Whether `st` shows a link that leads to a regular file; its owner in
// `owner`, and whether this user can read it in `readable`.
bool leadsToFile(int dir, const std::string& name, const struct stat& st, uid_t* owner, bool* readable) {
    *readable = false;
    if (!S_ISLNK(st.st_mode)) return false;
    struct stat target {};
    if (sys::fstatat(dir, name.c_str(), &target, 0) != 0 || !S_ISREG(target.st_mode)) return false;
    *owner = target.st_uid;
    *readable = sys::faccessat(dir, name.c_str(), R_OK, AT_EACCESS) == 0;
    return true;
}

// Adds to `out` every other user's thing of the tree `entries` (below `at`),
// the first on each path: a folder of theirs stands for all it holds.
void theirsIn(const std::vector<Entry>& entries, const std::string& at, uid_t me, std::vector<Theirs>* out) {
    for (const Entry& e : entries) {
        const std::string path = below(at, e.name);
        if (e.st.st_uid != me)
            out->push_back({path, e.st.st_uid, false, mode_t(e.st.st_mode & S_IFMT)});
        else
            theirsIn(e.inside, path, me, out);
    }
}

class Planner {
public:
    Planner(const Originals& o, const Holdings& h) : o_(o), h_(h), folderPath_(h.folderPath), me_(::geteuid()) {}

    EarlierPlan run() {
        if (!look()) return std::move(p_);
        if (!p_.looked) {
            // Another user's things set aside in the build folder stay
            // named at every run, a workshop's folder's too.
            if (asideOnly(o_.build, "", true))
                std::sort(p_.leftAside.begin(), p_.leftAside.end(),
                          [](const LeftAside& a, const LeftAside& b) { return a.at < b.at; });
            return std::move(p_);
        }
        if (!list(o_.build, "", true, &p_.earlier)) return std::move(p_);
        for (NotAFile& n : p_.notFiles)
            if (!judgeThere(&n)) return std::move(p_);
        std::sort(p_.leftAside.begin(), p_.leftAside.end(),
                  [](const LeftAside& a, const LeftAside& b) { return a.at < b.at; });
        // What is to come in, whatever stops the install: the advice brings
        // it by hand.
        p_.bring = p_.earlier;
        std::vector<int> holds(1 + h_.left.size(), h_.folder);
        std::copy(h_.left.begin(), h_.left.end(), holds.begin() + 1);
        if (!prune(&p_.bring, o_.build, holds, "")) return std::move(p_);
        // Every other user's thing, looked for on every name before the
        // stop is decided: each is named, whatever stops the install.
        theirsIn(p_.bring, "", me_, &p_.theirs);
        for (const std::string& at : p_.othersUnreadable) {
            const Entry* e = entryAt(&p_.earlier, at);
            if (e) p_.theirs.push_back({at, e->st.st_uid, false, mode_t(e->st.st_mode & S_IFMT)});
        }
        std::sort(p_.theirs.begin(), p_.theirs.end(), [](const Theirs& a, const Theirs& b) { return a.at < b.at; });
        p_.theirs.erase(std::unique(p_.theirs.begin(), p_.theirs.end(),
                                    [](const Theirs& a, const Theirs& b) { return a.at == b.at; }),
                        p_.theirs.end());
        if (stopped()) return std::move(p_);
        if (!p_.inTheWay.empty()) return stop(EarlierPlan::Stop::InTheWay);
        if (!p_.differs.empty()) return stop(EarlierPlan::Stop::Differs);
        return std::move(p_);
    }

private:
    // Whether the plan is stopped already by what the listing or the walk
    // found, in the order the kinds are told.
    bool stopped() {
        if (p_.stop == EarlierPlan::Stop::Error) return true;
        // A file of this user's that it may not read comes first: the
        // by-hand commands that links or FIFOs call for cannot copy it, and
        // the folder they make whole would never look for it again.
        if (unreadable_) {
            p_.stop = EarlierPlan::Stop::Unreadable;
            return true;
        }
        if (!p_.notFiles.empty()) {
            p_.stop = EarlierPlan::Stop::NotFiles;
            return true;
        }
        if (p_.othersAt.empty()) othersIn(p_.bring, "", &p_.othersAt, &p_.owner);
        if (!p_.othersAt.empty()) {
            p_.stop = EarlierPlan::Stop::Others;
            return true;
        }
        return false;
    }

    EarlierPlan stop(EarlierPlan::Stop kind) {
        p_.stop = kind;
        return std::move(p_);
    }

    bool failed(int error, const std::string& at) {
        p_.stop = EarlierPlan::Stop::Error;
        p_.error = error;
        p_.errorAt = at;
        return false;
    }

    std::string heldPath(size_t k, const std::string& path) const {
        return joinPath(k == 0 ? folderPath_ : h_.leftPaths[k - 1], path);
    }

    // Whether the earlier version's files are looked at.
    bool look() {
        const Answer looked = looksAtEarlier(h_, &p_.errorAt);
        if (looked.error) return failed(looked.error, p_.errorAt);
        p_.looked = looked.yes;
        return true;
    }

    // Lists the earlier version's files of the build folder's folder open on
    // `dir` (below `at`; at the build folder's top only those isEarlierFile
    // takes), each file opened as its copy will open it. What is no file nor
    // folder, and this user's files that cannot be read, are noted, and the
    // listing goes on: every one of them is named at once.
    bool list(int dir, const std::string& at, bool top, std::vector<Entry>* out) {
        std::vector<std::pair<std::string, struct stat>> names;
        if (const int error = forEachEntry(dir, [&](const std::string& name, const struct stat& st) {
                // Another user's thing this user set aside: left where it is.
                if (st.st_uid != me_ && isSetAsideName(name)) {
                    p_.leftAside.push_back({below(at, name), st.st_uid});
                    return true;
                }
                // This user's link or FIFO that it set aside: never brought,
                // nor named again.
                if (isSetAsideName(name) && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) return true;
                if (!top || isEarlierFile(name, st)) names.emplace_back(name, st);
                return true;
            }))
            return failed(error, joinPath(o_.buildPath, at));
        std::sort(names.begin(), names.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto& [name, st] : names) {
            const std::string path = below(at, name);
            if (S_ISDIR(st.st_mode)) {
                // This user's folder that it may read but not enter (or
                // enter but not read) opens, and then fails at its files:
                // named as one it may not read, with both permissions back.
                if (st.st_uid == me_ && sys::faccessat(dir, name.c_str(), R_OK | X_OK, AT_EACCESS) != 0) {
                    if (errno == ENOENT) continue;
                    if (errno != EACCES) return failed(errno, joinPath(o_.buildPath, path));
                    if (!unreadable_) {
                        unreadable_ = true;
                        p_.error = errno;
                        p_.unread = Unread{joinPath(o_.buildPath, path), st, {}};
                    }
                    continue;
                }
                Fd inner(sys::openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
                if (!inner) {
                    if (errno == ENOENT) continue;
                    if (errno == ENOTDIR || errno == ELOOP) {
                        if (!notAFile(dir, name, path)) return false;
                        continue;
                    }
                    if (errno == EACCES && st.st_uid != me_) {
                        // Another user's folder: named as theirs, never opened.
                        out->push_back({name, st, {}});
                        continue;
                    }
                    if (errno == EACCES) {
                        // This user's, which it may not read: named as the file's
                        // is (a later one in a later run).
                        if (!unreadable_) {
                            unreadable_ = true;
                            p_.error = errno;
                            p_.unread = Unread{joinPath(o_.buildPath, path), st, {}};
                        }
                        continue;
                    }
                    return failed(errno, joinPath(o_.buildPath, path));
                }
                Entry e{name, st, {}};
                if (!list(inner.get(), path, false, &e.inside)) return false;
                out->push_back(std::move(e));
                continue;
            }
            if (!S_ISREG(st.st_mode)) {
                uid_t owner = me_;
                bool readable = false;
                const bool toFile = leadsToFile(dir, name, st, &owner, &readable);
                // Another user's link or FIFO, and a link to another user's
                // file: theirs, named, and nothing of theirs is copied.
                if (st.st_uid != me_)
                    p_.theirs.push_back({path, st.st_uid, false, mode_t(st.st_mode & S_IFMT)});
                else if (toFile && owner != me_)
                    p_.theirs.push_back({path, owner, true, mode_t(S_IFLNK)});
                p_.notFiles.push_back(
                    {path, st.st_mode & S_IFMT, toFile && readable && owner == me_ && st.st_uid == me_});
                continue;
            }
            Fd file(sys::openat(dir, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
            if (!file) {
                if (errno == ENOENT) continue;
                if (errno == ELOOP || errno == ENXIO || errno == EOPNOTSUPP) {
                    if (!notAFile(dir, name, path)) return false;
                    continue;
                }
                if ((errno == EACCES || errno == EPERM) && st.st_uid != me_) {
                    // Another user's file that this user cannot read: named
                    // as theirs, with what that user or an administrator does.
                    out->push_back({name, st, {}});
                    p_.othersUnreadable.push_back(path);
                    continue;
                }
                if (errno == EACCES || errno == EPERM) {
                    // This user's, which it may not read: the first is named,
                    // with the command that gives the user back its read
                    // permission; any after it, in the run after that one.
                    if (!unreadable_) {
                        unreadable_ = true;
                        p_.error = errno;
                        p_.unread = Unread{joinPath(o_.buildPath, path), st, {}};
                    }
                    continue;
                }
                return failed(errno, joinPath(o_.buildPath, path));
            }
            out->push_back({name, st, {}});
        }
        return true;
    }

    // Notes, in the build folder's folder open on `dir` (below `at`), the
    // other users' things at set-aside names, where the earlier version's
    // files are not looked at: at the top, and in this user's folders of
    // earlier files. A folder this user may not read holds none it could
    // have set aside.
    bool asideOnly(int dir, const std::string& at, bool top) {
        std::vector<std::string> inner;
        if (const int error = forEachEntry(dir, [&](const std::string& name, const struct stat& st) {
                if (st.st_uid != me_ && isSetAsideName(name))
                    p_.leftAside.push_back({below(at, name), st.st_uid});
                else if (st.st_uid == me_ && S_ISDIR(st.st_mode) && (!top || isEarlierFile(name, st)))
                    inner.push_back(name);
                return true;
            }))
            return failed(error, joinPath(o_.buildPath, at));
        for (const std::string& name : inner) {
            Fd folder(sys::openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (!folder) {
                if (errno == ENOENT || errno == EACCES || errno == ENOTDIR || errno == ELOOP) continue;
                return failed(errno, joinPath(o_.buildPath, below(at, name)));
            }
            if (!asideOnly(folder.get(), below(at, name), false)) return false;
        }
        return true;
    }

    // What the program folder holds at the name of the earlier entry `n`,
    // which is no file nor folder: a link to a file is judged by the bytes
    // of the file it leads to; nothing that is no regular file is opened.
    bool judgeThere(NotAFile* n) {
        n->there = Held::Absent;
        if (h_.folder < 0) return true;
        const std::vector<std::string> names = splitPath(n->at);
        Fd dir(sys::dupCloexec(h_.folder));
        if (!dir) return failed(errno, folderPath_);
        for (size_t k = 0; k + 1 < names.size(); ++k) {
            Fd next(sys::openat(dir.get(), names[k].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (!next) {
                if (errno == ENOENT) return true;
                return failed(errno, joinPath(folderPath_, n->at));
            }
            dir = std::move(next);
        }
        const std::string& name = names.back();
        const Answer there = present(dir.get(), name, &n->thereSt);
        if (there.error) return failed(there.error, joinPath(folderPath_, n->at));
        if (!there.yes) return true;
        if (n->thereSt.st_uid != me_) {
            n->there = Held::Others;
            return true;
        }
        if (!S_ISREG(n->thereSt.st_mode)) {
            n->there = Held::NotFile;
            return true;
        }
        n->there = Held::Other;
        if (!n->leadsToFile) return true;
        Fd held(sys::openat(dir.get(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        if (!held) return failed(errno, joinPath(folderPath_, n->at));
        Fd linked = openBuildFollowing(n->at);
        struct stat st {};
        if (!linked || sys::fstat(linked.get(), &st) != 0 || !S_ISREG(st.st_mode)) return true;
        const Comparison same = sameContent(held.get(), linked.get());
        if (same.error) return failed(same.error, joinPath(same.inOriginal ? o_.buildPath : folderPath_, n->at));
        if (same.yes) n->there = Held::Same;
        return true;
    }

    // The file the build folder's link `at` leads to, opened without
    // waiting (none where it cannot be).
    Fd openBuildFollowing(const std::string& at) {
        const std::vector<std::string> names = splitPath(at);
        Fd dir(sys::dupCloexec(o_.build));
        for (size_t k = 0; dir && k + 1 < names.size(); ++k)
            dir = Fd(sys::openat(dir.get(), names[k].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!dir) return Fd();
        return Fd(sys::openat(dir.get(), names.back().c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    }

    // An entry that changed since it was listed: named as what is there now.
    bool notAFile(int dir, const std::string& name, const std::string& path) {
        struct stat now {};
        if (sys::fstatat(dir, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT) return true;
            return failed(errno, joinPath(o_.buildPath, path));
        }
        p_.changed = now.st_mode & S_IFMT;
        return failed(0, joinPath(o_.buildPath, path));
    }

    // Leaves out of `entries` (below `at`, of the build folder's folder open
    // on `build`) what the folders open on `holds` (the program folder's and
    // the left copies' folders of the same path; -1: none there) hold: with
    // the same bytes; or the workshop's own, where it stays (a password file
    // other than the shipped one, a file saved in the folder since an
    // interrupted install's list). What they hold with other bytes, or of
    // another kind, is noted.
    bool prune(std::vector<Entry>* entries, int build, const std::vector<int>& holds, const std::string& at) {
        for (auto e = entries->begin(); e != entries->end();) {
            const std::string path = below(at, e->name);
            const bool folder = S_ISDIR(e->st.st_mode);
            std::vector<Fd> inner(holds.size());
            bool held = false;     // some holding has it as it is, or keeps its own
            bool decided = false;  // judged: it does not come in
            for (size_t k = 0; k < holds.size() && !decided; ++k) {
                if (holds[k] < 0) continue;
                struct stat st {};
                const Answer there = present(holds[k], e->name, &st);
                if (there.error) return failed(there.error, heldPath(k, path));
                if (!there.yes) continue;
                held = true;
                if (folder && S_ISDIR(st.st_mode)) {
                    inner[k] =
                        Fd(sys::openat(holds[k], e->name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
                    if (!inner[k]) return failed(errno, heldPath(k, path));
                    continue;
                }
                decided = true;
                // The attachments' folder of this user's stays: what the
                // build folder holds at its name that is no folder holds no
                // attachment, and is left where it is.
                if (!folder && path == "Documenti_Allegati" && S_ISDIR(st.st_mode) && st.st_uid == me_) break;
                if (folder || !S_ISREG(st.st_mode)) {
                    if (k == 0) p_.inTheWay.push_back({path, st, folder});
                    // (Another user's earlier file there is theirs still.)
                    if (e->st.st_uid != me_)
                        p_.theirs.push_back({path, e->st.st_uid, false, mode_t(e->st.st_mode & S_IFMT)});
                    break;
                }
                if (!judgeFile(*e, holds[k], k, build, path, st)) return false;
            }
            // The shipped password file gives way to the workshop's own: the
            // advice brings that one over it, set aside.
            if (decided && !p_.differs.empty() && p_.differs.back().at == path && p_.differs.back().shipped) {
                ++e;
                continue;
            }
            if (decided) {
                e = entries->erase(e);
                continue;
            }
            if (folder && held) {
                Fd original(sys::openat(build, e->name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
                if (!original) return failed(errno, joinPath(o_.buildPath, path));
                std::vector<int> innerFds;
                for (const Fd& fd : inner) innerFds.push_back(fd ? fd.get() : -1);
                if (!prune(&e->inside, original.get(), innerFds, path)) return false;
                e = e->inside.empty() ? entries->erase(e) : e + 1;
                continue;
            }
            ++e;
        }
        return true;
    }

    // The earlier version's file `e` (at `path`), which the holding `k` open
    // on `dir` holds as a regular file too (`st`).
    bool judgeFile(const Entry& e, int dir, size_t k, int build, const std::string& path, const struct stat& st) {
        // Another user's file where the program folder gets its files is
        // none of the workshop's: never opened, nor set aside elsewhere; the
        // look at the workshop's names gives it this user's rename beside
        // where it stands, and the earlier version's comes in then.
        if (st.st_uid != me_) return true;
        Fd file(sys::openat(dir, e.name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        if (!file) return failed(errno, heldPath(k, path));
        const Comparison same = startsOf(file.get(), build, e.name, true);
        if (same.error) {
            if (same.inOriginal && (same.error == EACCES || same.error == EPERM) && e.st.st_uid != me_) {
                // Another user's file that cannot be read, to compare: theirs
                // to let in or set aside.
                if (p_.othersAt.empty()) {
                    p_.othersAt = path;
                    p_.owner = e.st.st_uid;
                }
                p_.othersUnreadable.push_back(path);
                return true;
            }
            return failed(same.error, same.inOriginal ? joinPath(o_.buildPath, path) : heldPath(k, path));
        }
        if (same.yes) return true;
        if (e.st.st_uid != me_) {
            // Another user's file with other bytes: never in place of what
            // the folder holds; theirs, named, to set aside.
            if (p_.othersAt.empty()) {
                p_.othersAt = path;
                p_.owner = e.st.st_uid;
            }
            p_.theirs.push_back({path, e.st.st_uid, false, mode_t(S_IFREG)});
            return true;
        }
        bool inShipped = false;
        const Answer own = ownPassword(file.get(), path, o_.data, &inShipped);
        if (own.error) return failed(own.error, inShipped ? joinPath(o_.dataPath, path) : heldPath(k, path));
        if (own.yes) return true;  // the workshop's own password file stays
        const bool shipped = path == kPasswordFile;
        if (!shipped && k == 0) {
            const Answer saved = savedSince(h_, path, file.get(), st);
            if (saved.error) return failed(saved.error, heldPath(k, path));
            if (saved.yes) return true;
        }
        p_.differs.push_back({path, int(k), shipped});
        return true;
    }

    const Originals& o_;
    const Holdings& h_;
    const std::string folderPath_;
    const uid_t me_;
    EarlierPlan p_;
    bool unreadable_ = false;
};

}  // namespace

Answer looksAtEarlier(const Holdings& h, std::string* errorAt) {
    if (h.folder < 0 || !h.hasProgram) return Answer{true, 0};
    for (const std::vector<Entry>* list : h.lists)
        if (namesEarlierFiles(*list)) return Answer{true, 0};
    // A folder that holds the program and an archive is a workshop's.
    const Answer archives = holdsArchives(h.folder);
    if (archives.error) {
        *errorAt = h.folderPath;
        return Answer{false, archives.error};
    }
    return Answer{!archives.yes, 0};
}

EarlierPlan planEarlier(const Originals& o, const Holdings& h) { return Planner(o, h).run(); }

Answer savedSince(const Holdings& h, const std::string& path, int file, const struct stat& st) {
    for (const std::vector<Entry>* list : h.lists) {
        const Answer saved = savedSince(file, st, entryAt(list, path), &h.listed);
        if (saved.error || saved.yes) return saved;
    }
    return {};
}

Answer ownPassword(int file, const std::string& path, int data, bool* inShipped) {
    if (inShipped) *inShipped = false;
    if (path != kPasswordFile) return {};
    const Comparison shipped = startsOf(file, data, kPasswordFile, true);
    if (shipped.error) {
        if (inShipped) *inShipped = shipped.inOriginal;
        return Answer{false, shipped.error};
    }
    return Answer{!shipped.yes, 0};
}

}  // namespace kv::install
