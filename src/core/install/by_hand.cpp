// The commands a user types where the install cannot finish by itself
// (by_hand.h), computed from what is on the disk now, read through
// descriptors: a copy that never replaces, a comparison before anything is
// removed, what differs set aside. It only looks and words commands: nothing
// here changes a disk, and no command it makes deletes a file seen nowhere
// else.
#include "install/by_hand.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <set>

#include "install/fd.h"
#include "install/folder_entries.h"
#include "install/install_names.h"
#include "install/same_bytes.h"
#include "install/sys.h"
#include "install/tree.h"
#include "install/words.h"

namespace kv::install {

namespace {

std::string q(const std::string& path) { return shellQuoted(path); }

// A copy keeps its original's permissions and dates, never its owner: typed
// by root, a copy of another user's file is root's, as one typed by the user
// is the user's (cp -p would give root's copy the original's owner).
const std::string kCopyKeeping = "--preserve=mode,timestamps";

// The folder `name` of the folder open on `dir` (-1: none), opened where a
// folder stands there; none where nothing does.
bool openFolderIn(int dir, const std::string& name, Fd* out, int* error) {
    return openOriginFolder(dir, name, out, error);
}

class MoveIn {
public:
    explicit MoveIn(const HandMoveIn& ask) : a_(ask) {}

    HandWork run() {
        if (a_.to < 0) add("mkdir -m 0755 -- " + q(a_.toPath));
        if (a_.from >= 0) {
            if (!walk(a_.from, "", a_.to, a_.build, a_.data, true)) return out_;
            // The install's records go last: a list is the proof that the
            // folder was whole, kept until everything it names is in.
            for (const std::string& c : records_) add(c);
            add("rmdir -- " + q(a_.fromPath));
        }
        if (a_.bringEarlier && a_.build >= 0 && !bring()) return out_;
        if (a_.wholeNew && !completeNew()) return out_;
        if (asideMade_) out_.aside = a_.aside;
        return out_;
    }

private:
    void add(const std::string& command) { out_.commands.push_back(command); }

    bool failed(int error, const std::string& at) {
        out_.error = error;
        out_.errorAt = at;
        out_.commands.clear();
        return false;
    }

    // Sets aside the left folder's entry at `path` (`rel` below it), as `st`
    // shows it: another user's by that user or an administrator.
    void asideEntry(const std::string& path, const std::string& rel, const struct stat& st) {
        if (st.st_uid == ::geteuid() || !a_.asideOthers) {
            aside(path, rel);
            return;
        }
        for (const std::string& c : a_.asideOthers(path, rel)) add(c);
    }

    // Another user's file at `at` below the build folder: this user's own
    // rename of it to a free set-aside name beside it, where the folder that
    // holds it is this user's (none elsewhere: no command of this user's
    // could rename it there). False, with the error, where a look fails.
    bool othersAside(const std::string& at) {
        Fd dir(sys::dupCloexec(a_.build));
        const std::vector<std::string> parts = splitPath(at);
        int error = 0;
        for (size_t k = 0; k + 1 < parts.size(); ++k) {
            Fd next;
            if (!dir || !openFolderIn(dir.get(), parts[k], &next, &error)) return failed(error, a_.buildPath);
            if (!next) return true;
            dir = std::move(next);
        }
        struct stat st {};
        if (!dir || sys::fstat(dir.get(), &st) != 0) return failed(errno, a_.buildPath);
        const std::string from = joinPath(a_.buildPath, at);
        if (::geteuid() != 0 && st.st_uid != ::geteuid()) {
            out_.othersStay.push_back(from);
            return true;
        }
        const std::string holder = from.substr(0, from.rfind('/'));
        std::string name;
        if (const int looked = freeSetAsideName(dir.get(), parts.back(), &name))
            return failed(looked, joinPath(holder, name));
        add("mv -n -T -- " + q(from) + " " + q(joinPath(holder, name)));
        out_.othersRenamed.push_back(from);
        return true;
    }

    // The original of the left folder's `at` (the earlier version's in the
    // folder open on `origin`, or else the shipped one in `data`; -1: none),
    // copied into the program folder, where it is a regular file this user
    // can read.
    void originalIn(int origin, int data, const std::string& at) {
        const std::string name = baseName(at);
        for (const int from : {origin, data}) {
            struct stat o {};
            if (from < 0 || sys::fstatat(from, name.c_str(), &o, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(o.st_mode) ||
                sys::faccessat(from, name.c_str(), R_OK, AT_EACCESS) != 0)
                continue;
            for (const std::string& c :
                 putBack(joinPath(from == origin ? a_.buildPath : a_.dataPath, at), joinPath(a_.toPath, at), false))
                add(c);
            made_.insert(at);
            return;
        }
    }

    void aside(const std::string& path, const std::string& rel) {
        for (const std::string& c : setAside(path, a_.aside, rel, asideMade_)) {
            if (c.compare(0, 9, "mkdir -p ") == 0 && !madeInAside_.insert(c).second) continue;
            add(c);
        }
        asideMade_ = true;
    }

    // Whether the file open on `file` is a copy cut short of the original
    // `name` of the folder open on `origin` (-1: none): its first bytes, not
    // all of them.
    bool cutShort(int file, const struct stat& st, int origin, const std::string& name, int* error) {
        if (origin < 0) return false;
        struct stat o {};
        if (sys::fstatat(origin, name.c_str(), &o, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT && errno != ENOTDIR) *error = errno;
            return false;
        }
        if (!S_ISREG(o.st_mode) || o.st_size <= st.st_size) return false;
        const Comparison a = startsOf(file, origin, name);
        if (a.error) *error = a.error;
        return a.yes;
    }

    // The entries of the left folder open on `dir`, at `rel` below its top;
    // `to`, `build` and `data` the folders of the same path in the program
    // folder (-1 where it has none yet), the build folder and the shipped
    // files.
    bool walk(int dir, const std::string& rel, int to, int build, int data, bool top) {
        std::vector<std::string> names;
        if (const int error = forEachEntry(dir, [&](const std::string& name, const struct stat&) {
                names.push_back(name);
                return true;
            }))
            return failed(error, joinPath(a_.fromPath, rel));
        std::sort(names.begin(), names.end());
        for (const std::string& name : names) {
            const std::string at = below(rel, name);
            const std::string path = joinPath(a_.fromPath, at);
            const std::string target = joinPath(a_.toPath, at);
            struct stat st {};
            if (sys::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
                if (errno == ENOENT) continue;
                return failed(errno, path);
            }
            const bool file = S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
            // The install's own records: a list, an empty trial file.
            if (top && (isListName(name) || name == kTried || name == kTriedMoved)) {
                if (file && (isListName(name) || st.st_size == 0))
                    records_.push_back("rm -- " + q(path));
                else
                    asideEntry(path, at, st);  // not what the install writes there
                continue;
            }
            struct stat there {};
            Answer inFolder;
            if (to >= 0) {
                inFolder = present(to, name, &there);
                if (inFolder.error) return failed(inFolder.error, target);
            }
            if (S_ISDIR(st.st_mode) && st.st_uid == ::geteuid()) {
                if (inFolder.yes && !S_ISDIR(there.st_mode)) {
                    asideEntry(path, at, st);
                    continue;
                }
                Fd inner(sys::openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
                if (!inner) return failed(errno, path);
                Fd innerTo;
                int error = 0;
                if (inFolder.yes && !openFolderIn(to, name, &innerTo, &error)) return failed(error, target);
                if (!inFolder.yes) {
                    char mode[8];
                    std::snprintf(mode, sizeof mode, "%04o", unsigned(st.st_mode & 07777));
                    add(std::string("mkdir -m ") + mode + " -- " + q(target));
                    made_.insert(at);
                }
                Fd fromBuild;
                Fd fromData;
                if (!openFolderIn(earlierOrigin(build, top, name, st), name, &fromBuild, &error) ||
                    !openFolderIn(data, name, &fromData, &error))
                    return failed(error, path);
                if (!walk(inner.get(), at, innerTo ? innerTo.get() : -1, fromBuild ? fromBuild.get() : -1,
                          fromData ? fromData.get() : -1, false))
                    return false;
                add("rmdir -- " + q(path));
                continue;
            }
            if (!file) {
                asideEntry(path, at, st);
                // Another user's file goes out of the way, its owner's; the
                // file it stands for comes from where the install copies it.
                if (S_ISREG(st.st_mode) && !inFolder.yes) originalIn(earlierOrigin(build, top, name, st), data, at);
                continue;
            }
            Fd opened(sys::openat(dir, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
            if (!opened) return failed(errno, path);
            if (inFolder.yes) {
                // The program folder has it: the same bytes make this one a
                // copy that may go; other bytes are set aside, but where the
                // program folder's is the shipped file (the first-access
                // password file), which gives way to the workshop's own.
                Comparison same;
                if (S_ISREG(there.st_mode)) same = startsOf(opened.get(), to, name, true);
                if (same.error) return failed(same.error, path);
                if (same.yes) {
                    add("cmp -- " + q(path) + " " + q(target));
                    add("rm -- " + q(path));
                    continue;
                }
                const Answer shipped = isShipped(to, name, there, data);
                if (shipped.error) return failed(shipped.error, target);
                if (!shipped.yes) {
                    aside(path, at);
                    continue;
                }
                aside(target, at);
                gone_.insert(at);
            }
            int error = 0;
            const int origin = earlierOrigin(build, top, name, st);
            const bool shortOfEarlier = cutShort(opened.get(), st, origin, name, &error);
            const bool shortCopy = shortOfEarlier || (!error && cutShort(opened.get(), st, data, name, &error));
            if (error) return failed(error, path);
            // The earlier version's file now a link to a file this user can
            // read (the file moved elsewhere, a link left in its place): the
            // file it leads to is the original. Its bytes come in, by the
            // copy's file where it holds them; the link goes aside, out of the
            // build folder, so that no run meets it again.
            Fd linked;
            if (!shortCopy && origin >= 0 && !linkedFile(origin, name, &linked, &error))
                return failed(error, joinPath(a_.buildPath, at));
            if (linked) {
                const Comparison same = sameContent(opened.get(), linked.get());
                if (same.error) return failed(same.error, same.inOriginal ? joinPath(a_.buildPath, at) : path);
                if (same.yes) {
                    add("cp " + kCopyKeeping + " -n -- " + q(path) + " " + q(target));
                    add("cmp -- " + q(path) + " " + q(target));
                    add("rm -- " + q(path));
                } else {
                    aside(path, at);
                    for (const std::string& c : putBack(joinPath(a_.buildPath, at), target, false)) add(c);
                    out_.linksBrought.push_back(joinPath(a_.buildPath, at));
                }
                made_.insert(at);
                notFile(at);
                continue;
            }
            // The earlier version's file it was copied from, still in the
            // build folder with other bytes (saved anew since), or as no
            // file (a link, a FIFO): that one comes in where it can, and the
            // copy goes aside, kept. So does a copy cut short of a whole
            // original still there.
            const Answer differs = shortCopy ? Answer{true, 0} : differsFromOrigin(opened.get(), origin, name);
            if (differs.error) return failed(differs.error, joinPath(a_.buildPath, at));
            if (differs.yes) {
                aside(path, at);
                const int from = shortCopy && !shortOfEarlier ? data : origin;
                struct stat o {};
                if (from >= 0 && sys::fstatat(from, name.c_str(), &o, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(o.st_mode)) {
                    for (const std::string& c :
                         putBack(joinPath(from == origin ? a_.buildPath : a_.dataPath, at), target, false))
                        add(c);
                    made_.insert(at);
                }
                continue;
            }
            // Copied, compared, and only then removed: a disk that takes no
            // links takes these too, and none replaces what stands there.
            add("cp " + kCopyKeeping + " -n -- " + q(path) + " " + q(target));
            add("cmp -- " + q(path) + " " + q(target));
            add("rm -- " + q(path));
            made_.insert(at);
        }
        return true;
    }

    // Opens into `out` the regular file a link `name` of the folder open on
    // `origin` leads to, where this user can read it; nothing open where no
    // such link is there. False, with the error, when that cannot be known.
    static bool linkedFile(int origin, const std::string& name, Fd* out, int* error) {
        struct stat o {};
        if (sys::fstatat(origin, name.c_str(), &o, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT || errno == ENOTDIR) return true;
            *error = errno;
            return false;
        }
        if (!S_ISLNK(o.st_mode)) return true;
        struct stat t {};
        if (sys::fstatat(origin, name.c_str(), &t, 0) != 0 || !S_ISREG(t.st_mode)) return true;
        // Followed, and never opened so that a read could wait: what it leads
        // to must still be a regular file once open.
        Fd fd(sys::openat(origin, name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        if (!fd) return true;
        if (sys::fstat(fd.get(), &t) != 0 || !S_ISREG(t.st_mode)) return true;
        *out = std::move(fd);
        return true;
    }

    // Whether the file open on `file` differs from the original `name` of
    // the folder open on `origin` (-1: none): another file there, or a
    // regular file with other bytes. Nothing there is no difference.
    static Answer differsFromOrigin(int file, int origin, const std::string& name) {
        if (origin < 0) return {};
        struct stat o {};
        if (sys::fstatat(origin, name.c_str(), &o, AT_SYMLINK_NOFOLLOW) != 0)
            return errno == ENOENT || errno == ENOTDIR ? Answer{} : Answer{false, errno};
        if (S_ISDIR(o.st_mode)) return {};
        if (!S_ISREG(o.st_mode)) return Answer{true, 0};
        const Comparison same = startsOf(file, origin, name, true);
        return Answer{!same.yes && !same.error, same.error};
    }

    // The earlier version's files that the plan brings (what the program
    // folder will still lack once the left folder's files are in), copied
    // in. What is no file nor folder among them (a link, a FIFO) is named
    // and set aside, out of the build folder: the install copies neither.
    bool bring() {
        if (!a_.plan) return true;
        const EarlierPlan& p = *a_.plan;
        for (const NotAFile& n : p.notFiles) under_.insert(n.at);
        // Another user's things: no command copies, moves in or opens one.
        // What would come in gets another name beside where it stands, its
        // owner's still; a link or FIFO of theirs too, never moved out of
        // its folder.
        for (const Theirs& t : p.theirs) {
            if (t.linkedTo) {
                // This user's link, set aside below: the file it leads to stays.
                out_.linksToTheirs.push_back(joinPath(a_.buildPath, t.at));
                continue;
            }
            under_.insert(t.at);
            othersLeft_.insert(t.at);
        }
        for (const EarlierPlan::Differ& d : p.differs)
            if (d.shipped && d.in == 0) shippedHere_.insert(d.at);
        // What of this user's stands in an earlier entry's place and is no
        // file nor folder (a FIFO, a link) goes aside first, never opened,
        // and the earlier entry comes in at its name.
        std::vector<Entry> entries = p.bring;
        for (const EarlierPlan::Odd& o : p.inTheWay) {
            if (!notFileOfMine(o.st) || made_.count(o.at) || gone_.count(o.at)) continue;
            aside(joinPath(a_.toPath, o.at), joinPath("cartella-del-programma", o.at));
            out_.setAsideHere.push_back(joinPath(a_.toPath, o.at));
            gone_.insert(o.at);
            graft(p.earlier, o.at, &entries);
        }
        if (!bringTree(entries, "", a_.to)) return false;
        // The folder's own files with other bytes at an earlier file's name,
        // as the plan judged them: set aside, kept, and the earlier version's
        // brought in their place, as the install does once they are out of
        // its way. (The shipped password file is among what comes in.)
        for (const EarlierPlan::Differ& d : p.differs) {
            if (d.in != 0 || d.shipped || made_.count(d.at)) continue;
            const std::string target = joinPath(a_.toPath, d.at);
            aside(target, joinPath("cartella-del-programma", d.at));
            for (const std::string& c : putBack(joinPath(a_.buildPath, d.at), target, false)) add(c);
            out_.brings = true;
            made_.insert(d.at);
        }
        for (const NotAFile& n : p.notFiles) {
            if (n.leadsToFile) linkedIn(n);
            if (!othersLeft_.count(n.at)) {
                notFile(n.at);
            } else if (othersRenamed_.insert(n.at).second && !othersAside(n.at)) {
                return false;
            }
        }
        return true;
    }

    // A program folder the commands make gets the program files and the
    // shipped files it still lacks too: whole, it needs nothing more moved
    // into it, which a disk that takes no links could not take; the next run
    // then only puts this build's program files over those.
    bool completeNew() {
        // (In a folder that exists, what it has already stays: a program
        // file there is replaced by the next run, which any disk allows.)
        const auto lacks = [&](const std::string& name, bool* yes) {
            *yes = !made_.count(name) && !brought_.count(name);
            if (!*yes || a_.to < 0) return true;
            const Answer there = present(a_.to, name);
            if (there.error) return failed(there.error, joinPath(a_.toPath, name));
            *yes = !there.yes;
            return true;
        };
        for (const char* name : kProgramFiles) {
            bool yes = false;
            if (!lacks(name, &yes)) return false;
            if (yes)
                for (const std::string& c : putBack(joinPath(a_.buildPath, name), joinPath(a_.toPath, name), false))
                    add(c);
        }
        if (a_.data < 0) return true;
        std::vector<std::pair<std::string, bool>> shipped;
        if (const int error = forEachEntry(a_.data, [&](const std::string& name, const struct stat& st) {
                shipped.emplace_back(name, S_ISDIR(st.st_mode));
                return true;
            }))
            return failed(error, a_.dataPath);
        std::sort(shipped.begin(), shipped.end());
        for (const auto& [name, folder] : shipped) {
            bool yes = false;
            if (!lacks(name, &yes)) return false;
            if (yes)
                for (const std::string& c : putBack(joinPath(a_.dataPath, name), joinPath(a_.toPath, name), folder))
                    add(c);
        }
        return true;
    }

    // The bytes of the file the build folder's link `n` leads to, brought
    // in as the plan judged the program folder's side: where nothing stands
    // there, or once what is no regular file there (a FIFO, a link) is set
    // aside, so that no command opens it; where the folder holds a file of
    // its own, or another user's thing, nothing is copied over it.
    void linkedIn(const NotAFile& n) {
        // (The left folder's copy of that file comes in already.)
        if (made_.count(n.at)) return;
        const std::string original = joinPath(a_.buildPath, n.at);
        const std::string target = joinPath(a_.toPath, n.at);
        switch (n.there) {
        case Held::Same:
            return;
        case Held::Other:
        case Held::Others:
            out_.linksKept.push_back(original);
            return;
        case Held::NotFile:
            aside(target, joinPath("cartella-del-programma", n.at));
            out_.setAsideHere.push_back(target);
            gone_.insert(n.at);
            break;
        case Held::Absent:
            break;
        }
        for (const std::string& c : putBack(original, target, false)) add(c);
        out_.linksBrought.push_back(original);
        out_.brings = true;
        made_.insert(n.at);
    }

    void notFile(const std::string& at) {
        if (!notFilesAside_.insert(at).second) return;  // set aside already
        out_.notFiles.push_back(joinPath(a_.buildPath, at));
        for (const std::string& c :
             setAside(joinPath(a_.buildPath, at), a_.aside, joinPath("versione-precedente", at), asideMade_)) {
            if (c.compare(0, 9, "mkdir -p ") == 0 && !madeInAside_.insert(c).second) continue;
            add(c);
        }
        asideMade_ = true;
    }

    bool bringTree(const std::vector<Entry>& entries, const std::string& rel, int to) {
        for (const Entry& e : entries) {
            const std::string at = below(rel, e.name);
            const std::string original = joinPath(a_.buildPath, at);
            const std::string target = joinPath(a_.toPath, at);
            struct stat there {};
            Answer inFolder;
            if (to >= 0 && !gone_.count(at)) {
                inFolder = present(to, e.name, &there);
                if (inFolder.error) return failed(inFolder.error, target);
            }
            const bool comes = made_.count(at) > 0;
            // Another user's thing: no command of this user's copies it nor
            // looks into it. It gets another name beside where it stands,
            // its owner's still, and the install goes on without it (the
            // next run says where it stays).
            if (othersLeft_.count(at)) {
                if (othersRenamed_.insert(at).second && !othersAside(at)) return false;
                continue;
            }
            if (inFolder.yes && !comes && !S_ISDIR(e.st.st_mode)) {
                // The shipped password file gives way to the workshop's own,
                // as the plan judged: set aside, and the earlier version's
                // brought. (The other files of other bytes the plan found go
                // aside below; anything else there stays.)
                if (shippedHere_.count(at) && S_ISREG(there.st_mode)) {
                    aside(target, at);
                    for (const std::string& c : putBack(original, target, false)) add(c);
                    out_.brings = true;
                }
                continue;
            }
            if (!inFolder.yes && !comes && S_ISDIR(e.st.st_mode) && holdsNotFile(at)) {
                // A folder with what is no file in it: made, and filled file
                // by file, so that no link is copied as it is.
                char mode[8];
                std::snprintf(mode, sizeof mode, "%04o", unsigned(e.st.st_mode & 07777));
                add(std::string("mkdir -m ") + mode + " -- " + q(target));
                made_.insert(at);
                brought_.insert(at);
                if (!bringTree(e.inside, at, -1)) return false;
                continue;
            }
            if (!inFolder.yes && !comes) {
                for (const std::string& c : putBack(original, target, S_ISDIR(e.st.st_mode))) add(c);
                out_.brings = true;
                brought_.insert(at);
                continue;
            }
            if (!S_ISDIR(e.st.st_mode) || (inFolder.yes && !S_ISDIR(there.st_mode))) continue;
            Fd inner;
            int error = 0;
            if (inFolder.yes && !openFolderIn(to, e.name, &inner, &error)) return failed(error, target);
            if (!bringTree(e.inside, at, inner ? inner.get() : -1)) return false;
        }
        return true;
    }

    // Whether `st` shows a thing of this user's that is no regular file nor
    // folder.
    static bool notFileOfMine(const struct stat& st) {
        return st.st_uid == ::geteuid() && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
    }

    // Puts into the tree `into` the entry at `at` of the tree `from`, whole,
    // with the folders on its way (each without what else it holds there).
    static void graft(const std::vector<Entry>& from, const std::string& at, std::vector<Entry>* into) {
        const std::vector<std::string> names = splitPath(at);
        const std::vector<Entry>* list = &from;
        for (size_t k = 0; k < names.size(); ++k) {
            const Entry* e = entryNamed(list, names[k]);
            if (!e) return;
            const bool last = k + 1 == names.size();
            auto it = std::lower_bound(into->begin(), into->end(), names[k],
                                       [](const Entry& x, const std::string& name) { return x.name < name; });
            if (it == into->end() || it->name != names[k])
                it = into->insert(it, last ? *e : Entry{e->name, e->st, {}});
            else if (last)
                *it = *e;
            into = &it->inside;
            list = &e->inside;
        }
    }

    // Whether an entry that is no file lies below the folder `at`.
    bool holdsNotFile(const std::string& at) const {
        for (const std::string& n : under_)
            if (n.size() > at.size() && n.compare(0, at.size(), at) == 0 && n[at.size()] == '/') return true;
        return false;
    }

    // Whether the file `name` of the program folder's folder open on `to`
    // (as `there` says) is the shipped file of the same path, of the shipped
    // folder open on `data` (-1: none), byte for byte.
    static Answer isShipped(int to, const std::string& name, const struct stat& there, int data) {
        if (data < 0 || !S_ISREG(there.st_mode)) return {};
        Fd file(sys::openat(to, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        if (!file) return Answer{false, errno};
        const Comparison same = startsOf(file.get(), data, name, true);
        return Answer{same.yes, same.error};
    }

    const HandMoveIn& a_;
    HandWork out_;
    bool asideMade_ = false;
    std::set<std::string> madeInAside_;
    std::set<std::string> made_;           // what the commands put into the program folder, below its top
    std::set<std::string> gone_;           // what the commands set aside from the program folder
    std::vector<std::string> records_;     // the removal of the install's own records, last
    std::set<std::string> brought_;        // what the commands copy in from the build folder, below its top
    std::set<std::string> under_;          // the plan's entries that are no file, or no file this user can read
    std::set<std::string> othersLeft_;     // another user's things: never copied, opened nor moved in
    std::set<std::string> othersRenamed_;  // of them, those the commands give another name beside where they stand
    std::set<std::string> shippedHere_;    // the shipped password file the folder holds, which gives way
    std::set<std::string> notFilesAside_;  // what is no file that the commands set aside, below the build folder
};

}  // namespace

HandWork moveInByHand(const HandMoveIn& ask) { return MoveIn(ask).run(); }

int asideFolder(int holder, const std::string& holderPath, const std::string& name, std::string* out) {
    struct stat st {};
    if (sys::fstat(holder, &st) != 0) return errno;
    std::string where = holderPath;
    int dir = holder;
    Fd home;
    if (st.st_uid != ::geteuid()) {
        // A folder the user cannot make things in: the user's home instead.
        const char* h = std::getenv("HOME");
        if (h && h[0] == '/') {
            home = Fd(sys::open(h, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
            if (home) {
                where = h;
                dir = home.get();
            }
        }
    }
    for (int n = 1;; ++n) {
        const std::string candidate = asideName(name, n);
        const Answer there = present(dir, candidate);
        if (there.error) return there.error;
        if (!there.yes) {
            *out = joinPath(where, candidate);
            return 0;
        }
    }
}

std::vector<std::string> setAside(const std::string& path, const std::string& aside, const std::string& as,
                                  bool asideMade) {
    std::vector<std::string> out;
    if (!asideMade) out.push_back("mkdir -- " + q(aside));
    const size_t slash = as.rfind('/');
    if (slash != std::string::npos) out.push_back("mkdir -p -- " + q(joinPath(aside, as.substr(0, slash))));
    out.push_back("mv -n -T -- " + q(path) + " " + q(joinPath(aside, as)));
    return out;
}

std::vector<std::string> putBack(const std::string& original, const std::string& path, bool folder) {
    if (folder)
        return {"cp -R -P -n -T " + std::string(kCopyKeeping) + " -- " + q(original) + " " + q(path),
                "diff -r -q -- " + q(original) + " " + q(path)};
    return {"cp " + std::string(kCopyKeeping) + " -n -- " + q(original) + " " + q(path),
            "cmp -- " + q(original) + " " + q(path)};
}

}  // namespace kv::install
