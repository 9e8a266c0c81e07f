#include "install/installer.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

#include "install/fd.h"
#include "install/folder_check.h"
#include "install/folder_entries.h"
#include "install/folder_lock.h"
#include "install/sys.h"
#include "install/words.h"

namespace kv::install {

std::function<void(const std::string&)> installStep;

namespace {

void step(const std::string& name) {
    if (installStep) installStep(name);
}

// The program files, as the build writes them: the only files an update
// replaces.
const char* const kProgramFiles[] = {"kavelto", "kavelto_sound.so", "Guida.pdf"};

// Where an install cut off left its work: the copy of what goes into an
// existing folder (moved in by the next run when it holds its list of what it
// holds, kWhole, else removed), a program file's new copy (or, once swapped,
// the old one: removed by the next run either way).
const char* const kCopying = ".archivi.copia";
// The list of what the copy holds, names, kinds and sizes, written and synced
// last, once the copy was compared with the original: a copy is whole because
// it holds this list and agrees with it, never because of a folder's name.
// Once the moves began, the list is the only record of what the copy held:
// a list at its name that cannot be read as whole is damage, and the copy is
// kept. So the list is written under a name of its own (kWholeWriting) and
// takes its name only once it is on the disk: a list cut short while it was
// written is never at that name, and its copy is a part copy.
const char* const kWhole = ".copia-completa";
const char* const kWholeWriting = ".copia-completa.nuova";
bool isListName(const std::string& name) { return name == kWhole || name == kWholeWriting; }
// A whole copy as earlier versions left it when cut off while moving it in
// (they gave the copy this name once whole): what it still holds is moved in.
const char* const kReady = ".archivi.pronti";
// Where the check before a build tries whether the disk can take a file into
// the program folder (removed after it; the next check or install removes one
// a check cut off left).
const char* const kTrial = ".prova-disco";
// The empty file by which an install tries, in the copy it has just made,
// whether the disk can take a file into the program folder; its name once
// moved.
const char* const kTried = ".prova";
const char* const kTriedMoved = ".prova-spostata";
std::string programPart(const std::string& name) { return "." + name + ".nuovo"; }
// A second name of an older program file while the new one goes over it, on a
// disk that cannot swap two names: it is put back from there when the install
// is taken back.
std::string programOld(const std::string& name) { return "." + name + ".vecchio"; }

// An earlier version's file in its build folder: its archives and settings,
// the password file, the logo, and what the program wrote there by default
// (spreadsheet exports, PDF files, invoice files), with the attachments.
bool isEarlierFile(const std::string& name, const struct stat& st) {
    if (name == "Documenti_Allegati") return true;
    if (S_ISDIR(st.st_mode)) return false;
    if (isArchiveName(name) || name == "Logo.bmp" || name == "unins000.dll" || endsWith(name, ".xls") ||
        endsWith(name, ".xml"))
        return true;
    return endsWith(name, ".pdf") && name != "Guida.pdf";
}

int syncFd(int fd) {
    const int r = sys::fsync(fd);
    if (r == 0 || errno == EINVAL || errno == EROFS || errno == ENOTSUP) return 0;
    return errno;
}

int writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = sys::write(fd, data, size);
        if (n < 0) return errno;
        if (n == 0) return EIO;
        data += n;
        size -= size_t(n);
    }
    return 0;
}

std::string causeLine(int error) {
    std::string cause = causeOf(error);
    if (!cause.empty() && cause.back() != '.') cause += '.';
    return "\nCausa: " + cause;
}

// `name` below the path `top` of a tree (its top: empty).
std::string below(const std::string& top, const std::string& name) { return top.empty() ? name : top + "/" + name; }

// Reads into `buffer` up to `size` bytes of the file open on `fd` from `at`,
// as many as it still holds there: their count, or -1 with errno.
ssize_t readUpTo(int fd, char* buffer, size_t size, off_t at) {
    size_t got = 0;
    while (got < size) {
        const ssize_t n = sys::pread(fd, buffer + got, size - got, at + off_t(got));
        if (n < 0) return -1;
        if (n == 0) break;
        got += size_t(n);
    }
    return ssize_t(got);
}

// Whether the regular file open on `part` holds the first bytes of the file
// `name` of the folder open on `whole` (all of them, or, unless `all`, those a
// copy cut off had written). No when nothing, or no regular file, is there.
Answer startsOf(int part, int whole, const std::string& name, bool all = false) {
    Answer out;
    Fd second(sys::openat(whole, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!second) {
        if (errno != ENOENT && errno != ELOOP && errno != ENOTDIR && errno != ENXIO) out.error = errno;
        return out;
    }
    struct stat one {};
    struct stat two {};
    if (sys::fstat(part, &one) != 0 || sys::fstat(second.get(), &two) != 0) {
        out.error = errno;
        return out;
    }
    if (!S_ISREG(one.st_mode) || !S_ISREG(two.st_mode) || one.st_size > two.st_size ||
        (all && one.st_size != two.st_size))
        return out;
    std::vector<char> x(1 << 16), y(1 << 16);
    for (off_t at = 0;;) {
        const ssize_t n = readUpTo(part, x.data(), x.size(), at);
        const ssize_t m = n <= 0 ? 0 : readUpTo(second.get(), y.data(), size_t(n), at);
        if (n < 0 || m < 0) {
            out.error = errno;
            return out;
        }
        if (n == 0) break;
        if (m != n || std::memcmp(x.data(), y.data(), size_t(n)) != 0) return out;
        at += n;
    }
    out.yes = true;
    return out;
}

// Opens into `out` the folder `name` of the folder open on `dir` (-1: none),
// where a folder of that name is there: the same path among the originals,
// as a copy's folder is looked at. Nothing open where there is none; false,
// with the error, when that cannot be known.
bool openOriginFolder(int dir, const std::string& name, Fd* out, int* error) {
    if (dir < 0) return true;
    *out = Fd(sys::openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (*out || errno == ENOENT || errno == ENOTDIR || errno == ELOOP) return true;
    *error = errno;
    return false;
}

bool isProgramFile(const std::string& name) {
    for (const char* program : kProgramFiles)
        if (name == program) return true;
    return false;
}

// Everything the install removes goes through here, and goes only where it
// can never be the only copy of a file that is not the install's own:
//   - a file whose other copy, byte for byte, stays on the disk where the
//     install saw it: the earlier version's original in the build folder, or
//     the shipped file (a file cut short while it was copied, as far as it
//     was written);
//   - a file this install made itself, in this run;
//   - the install's own records at their names: a copy's list, the empty
//     files by which it tries a disk;
//   - a program file, which an update replaces whole anyway;
//   - a folder, once everything in it has gone.
// Whatever else it meets (a file seen nowhere else, another user's file or
// folder, a link, a FIFO, something that changed while it was looked at)
// stays, and so does every folder that holds it: it is named, never removed.
// A tree is looked at whole before anything of it goes, and each thing is
// looked at again as it goes, on what was opened.
class Removal {
public:
    // What a tree to remove is: where the other copies of its files are.
    enum class Holds {
        Made,     // made by this install: its own files alone
        Copy,     // a copy of what an update brings into an existing folder
        Stage,    // a new program folder being filled: as a copy, and the program files
        Trial,    // the folder in which a check tries a disk: the trial's empty files
        Program,  // a program file at a temporary name
    };
    enum class Why { None, Error, OtherUser, Kind, NowhereElse, Changed };
    // What stays, and why; nothing (false) when everything may go.
    struct Kept {
        Why why = Why::None;
        int error = 0;   // the call that failed, for Why::Error
        std::string at;  // where, below the tree's top (empty: the top itself)
        mode_t kind = 0;
        uid_t owner = 0;
        bool began = false;  // something of the tree may have gone before it was met
        explicit operator bool() const { return why != Why::None; }
    };

    // The build folder and the folder of the shipped files, where the
    // originals are.
    void setOrigins(int build, int data) {
        build_ = build;
        data_ = data;
    }

    // Notes the file open on `fd` as made by this install: 0, or the error.
    int noteMade(int fd) {
        struct stat st {};
        if (sys::fstat(fd, &st) != 0) return errno;
        made_.insert({st.st_dev, st.st_ino});
        return 0;
    }

    // Whether everything of `name` in the folder `dir` may go; nothing changed.
    Kept look(int dir, const std::string& name, Holds holds) { return top(dir, name, holds, false); }

    // Removes `name` of the folder `dir`, whole, where everything of it may go;
    // else nothing of it goes, or (when what stays appeared meanwhile) what went
    // before it was met. Nothing there is nothing to remove.
    Kept remove(int dir, const std::string& name, Holds holds) {
        if (Kept k = top(dir, name, holds, false)) return k;
        Kept k = top(dir, name, holds, true);
        k.began = true;
        return k;
    }

    // Removes the name `name` of the folder `dir` where it is a second name of
    // the very file that `other` of the folder `otherDir` names (a move by a
    // link, before its unlink): 0, ESTALE where it is not, or the error.
    int removeSecondName(int dir, const std::string& name, int otherDir, const std::string& other) {
        struct stat a {};
        struct stat b {};
        if (sys::fstatat(dir, name.c_str(), &a, AT_SYMLINK_NOFOLLOW) != 0 ||
            sys::fstatat(otherDir, other.c_str(), &b, AT_SYMLINK_NOFOLLOW) != 0)
            return errno;
        if (!S_ISREG(a.st_mode) || a.st_dev != b.st_dev || a.st_ino != b.st_ino) return ESTALE;
        return sys::unlinkat(dir, name.c_str(), 0) == 0 ? 0 : errno;
    }

private:
    static Kept failed(int error, const std::string& at) {
        Kept k;
        k.why = Why::Error;
        k.error = error;
        k.at = at;
        return k;
    }
    static Kept keep(Why why, const std::string& at, const struct stat& st) {
        Kept k;
        k.why = why;
        k.at = at;
        k.kind = st.st_mode & S_IFMT;
        k.owner = st.st_uid;
        return k;
    }
    static Kept changed(const std::string& at) {
        Kept k;
        k.why = Why::Changed;
        k.at = at;
        return k;
    }
    bool made(const struct stat& st) const { return made_.count({st.st_dev, st.st_ino}) > 0; }

    Kept top(int dir, const std::string& name, Holds holds, bool remove) {
        struct stat st {};
        if (sys::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            return errno == ENOENT ? Kept{} : failed(errno, "");
        if (!S_ISDIR(st.st_mode)) {
            if (holds == Holds::Made || holds == Holds::Program) return entry(dir, name, "", holds, true, -1, -1, remove, 0);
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

    // What the folder open on `fd` (at `at` below the top) holds, each judged;
    // `build` and `data` are the folders of the same path in the build folder
    // and among the shipped files (-1: none). A copy's list goes first, and
    // the copy is synced after it: a copy that lost files while it went, and
    // still held its list, would be taken for whole.
    Kept inside(int fd, const std::string& at, Holds holds, bool top, int build, int data, bool remove, int depth) {
        std::vector<std::string> names;
        if (const int error = forEachEntry(fd, [&](const std::string& name, const struct stat&) {
                names.push_back(name);
                return true;
            }))
            return failed(error, at);
        std::sort(names.begin(), names.end());
        const bool lists = top && holds == Holds::Copy;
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

    Kept entry(int dir, const std::string& name, const std::string& path, Holds holds, bool top, int build,
               int data, bool remove, int depth) {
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
            if (!openOriginFolder(top && !isEarlierFile(name, st) ? -1 : build, name, &fromBuild, &error) ||
                !openOriginFolder(data, name, &fromData, &error))
                return failed(error, path);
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
        bool goes = made(st) || holds == Holds::Program || (holds == Holds::Made && st.st_size == 0) ||
                    (top && holds == Holds::Copy && isListName(name)) ||
                    (top && (holds == Holds::Copy || holds == Holds::Trial) && (name == kTried || name == kTriedMoved) &&
                     st.st_size == 0) ||
                    (top && holds == Holds::Stage && isProgramFile(name));
        for (const int originals : {top && !isEarlierFile(name, st) ? -1 : build, data}) {
            if (goes || originals < 0) continue;
            const Answer same = startsOf(file.get(), originals, name);
            if (same.error) return failed(same.error, path);
            goes = same.yes;
        }
        if (!goes) return keep(Why::NowhereElse, path, st);
        if (!remove) return {};
        // Still the very file looked at.
        struct stat now {};
        if (sys::fstatat(dir, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0)
            return errno == ENOENT ? Kept{} : failed(errno, path);
        if (now.st_dev != st.st_dev || now.st_ino != st.st_ino) return changed(path);
        if (sys::unlinkat(dir, name.c_str(), 0) != 0 && errno != ENOENT) return failed(errno, path);
        return {};
    }

    int build_ = -1;
    int data_ = -1;
    std::set<std::pair<dev_t, ino_t>> made_;
};

// One file or folder of a tree to copy, as it was listed: a folder with what
// it holds, sorted by name.
struct Entry {
    std::string name;
    struct stat st {};
    std::vector<Entry> inside;
};

// The entry `name` of the tree `tree` (none given: no entry); null where it
// has none.
const Entry* entryNamed(const std::vector<Entry>* tree, const std::string& name) {
    if (tree)
        for (const Entry& e : *tree)
            if (e.name == name) return &e;
    return nullptr;
}

// Why a tree cannot be listed or copied: the system's error, something that
// is neither a file nor a folder, or a file changed since it was listed; and
// where (a path below the tree's top).
struct Problem {
    int error = 0;
    mode_t kind = 0;       // what stands there: no file and no folder; or, when changed, what is there now
    bool changed = false;  // the file is not the one listed
    std::string at;
    explicit operator bool() const { return error || kind || changed; }
};


bool sameTime(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// A listed entry `e` of the folder `from` that could not be opened as what it
// was listed as (ELOOP: a link stands there, opened without following it;
// ENOTDIR: no folder stands there now): what stands there now makes it a
// changed entry; any other error, or one that the look cannot explain, is
// the error.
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

// The entries of the folder open on `dir`, every folder in it listed too, each
// listing read to its end; `keep` chooses among the first level's.
Problem listTree(int dir, const std::string& at, std::vector<Entry>* out, int depth,
                 const std::function<bool(const std::string&, const struct stat&)>& keep = {}) {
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

// Whether two trees hold the same names, of the same kinds, and files of the
// same sizes; the first difference in `at`.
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

// Adds `more` to the tree `into`, each entry where `into` has none of its
// name, a folder's entries into the folder of the same name.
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

// Copies the file or folder `e` (as listed) of the folder `from` into the
// folder `to` as `as`, which must not exist, keeping permissions and dates
// (as cp -a does); on failure nothing of it is left. Only what was listed is
// copied: a file is opened so that nothing can make the read wait, and must
// be the very file listed, whole.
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
        if (!p && sys::fchmod(made.get(), e.st.st_mode & 07777) != 0) p.error = errno;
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
        if ((p.error = writeAll(made.get(), buffer.data(), size_t(n))) != 0) break;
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
    if (!p && sys::fchmod(made.get(), e.st.st_mode & 07777) != 0) p.error = errno;
    if (!p && sys::futimens(made.get(), times) != 0) p.error = errno;
    if (!p) p.error = syncFd(made.get());
    if (!p && sys::close(made.release()) != 0) p.error = errno;
    if (p) {
        made.reset();
        removal.remove(to, as, Removal::Holds::Made);
    }
    return p;
}

// Whether `name` of the folder `from` and `as` of the folder `to` are one file
// under two names: a move by a link and an unlink cut off between the two.
Answer sameFile(int from, const std::string& name, int to, const std::string& as) {
    struct stat a {};
    struct stat b {};
    Answer out;
    if (sys::fstatat(from, name.c_str(), &a, AT_SYMLINK_NOFOLLOW) != 0 ||
        sys::fstatat(to, as.c_str(), &b, AT_SYMLINK_NOFOLLOW) != 0) {
        out.error = errno;
        return out;
    }
    out.yes = S_ISREG(a.st_mode) && S_ISREG(b.st_mode) && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
    return out;
}

// Renames `name` of the folder `from` to `as` in the folder `to`, never over
// anything there (EEXIST when something is). Where the disk has no rename
// that refuses to replace, a file is linked to its new name (which fails the
// same way) and then unlinked from the old one; a folder, which cannot be
// linked, is renamed once nothing is at its new name. A rename puts a folder
// over an empty folder alone (over one that holds anything, or over a file,
// it fails): at worst an empty folder that appeared at that name just then
// is replaced, and nothing is lost. No empty folder is made at the new name
// in advance: a run cut off there would leave an empty folder that the next
// run could not tell from the one it was to receive. A disk that takes
// neither the rename nor links gives kNoMoveWithoutReplace for a file: a plain
// rename would replace a file that appeared at its name meanwhile.
//
// A file that is there already under both names is a move cut off between
// its link and its unlink: the old name goes, and the move is done. When the
// old name cannot go, nor the new one be taken back, the file is left under
// both names, and `bothNames` (when given) says so: it is in `to` as well.
int renameNoReplace(Removal& removal, int from, const std::string& name, int to, const std::string& as,
                    bool* bothNames = nullptr) {
    if (bothNames) *bothNames = false;
    int error = 0;
    if (sys::renameat2(from, name.c_str(), to, as.c_str(), RENAME_NOREPLACE) == 0) return 0;
    error = errno;
    if (error == EINVAL) {
        struct stat st {};
        if (sys::fstatat(from, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return errno;
        if (S_ISDIR(st.st_mode)) {
            const Answer there = present(to, as);
            if (there.error) return there.error;
            if (there.yes) return EEXIST;
            if (sys::renameat(from, name.c_str(), to, as.c_str()) != 0) return errno;
            return 0;
        }
        if (sys::linkat(from, name.c_str(), to, as.c_str(), 0) == 0) {
            if ((error = removal.removeSecondName(from, name, to, as)) == 0) return 0;
            const int back = removal.removeSecondName(to, as, from, name);
            if (back != 0 && back != ENOENT && bothNames) *bothNames = true;
            return error;
        }
        error = errno;
        if (error == EPERM || error == EOPNOTSUPP || error == ENOSYS) return kNoMoveWithoutReplace;
    }
    if (error != EEXIST) return error;
    const Answer same = sameFile(from, name, to, as);
    if (same.error) return same.error;
    if (!same.yes) return EEXIST;
    if (const int left = removal.removeSecondName(from, name, to, as)) {
        if (bothNames) *bothNames = true;
        return left;
    }
    return 0;
}

// Whether a file can be moved in the folder open on `dir` (the copy, on the
// program folder's disk) never over anything: an empty file is made there and
// moved to a second name as the copy's files will be, then removed. 0;
// kNoMoveWithoutReplace on a disk that takes neither a rename that refuses to
// replace nor links; or the error.
int triedMove(Removal& removal, int dir) {
    const char* const tried = kTried;
    const char* const moved = kTriedMoved;
    Fd file(sys::openat(dir, tried, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!file) return errno;
    int error = removal.noteMade(file.get());
    if (sys::close(file.release()) != 0 && !error) error = errno;
    if (!error) error = renameNoReplace(removal, dir, tried, dir, moved);
    int left = 0;
    for (const char* name : {tried, moved})
        if (const Removal::Kept k = removal.remove(dir, name, Removal::Holds::Made))
            if (!left) left = k.error ? k.error : EEXIST;
    return error ? error : left;
}

int moveNoReplace(Removal& removal, int from, const std::string& name, int to, bool* bothNames = nullptr) {
    return renameNoReplace(removal, from, name, to, name, bothNames);
}

// The list a whole copy holds (kWhole): a first line; each file and folder of
// the copy, a folder before what it holds, as "<f|d> <size> <length> <path>"
// (the path's bytes counted, as a name may hold a line break); and a last
// line with the number of entries and a checksum of everything before it, so
// that a list cut short, garbled or edited is known for damage. (Lists that
// earlier versions wrote at the list's name itself are read as they are; one
// of them that cannot be read as whole is damage too: it cannot be told from a
// list damaged after the moves began.)
// Each entry's line holds its file number (inode) too, after its size: a file
// moved into the program folder keeps it, so the next run knows the very file
// there. The second line holds the number of the copy's own folder: a copy
// whose folder has another number now (copied elsewhere and back with the
// program folder) has files of other numbers too, and is judged by names,
// kinds and sizes alone, as a list of the earlier form, which has no numbers.
const char kWholeFirstLine[] = "Kavelto: copia completa e controllata, con i numeri dei file\n";
const char kWholeFirstLineWithoutNumbers[] = "Kavelto: copia completa e controllata\n";

unsigned long long checksum(const std::string& text) {
    unsigned long long h = 14695981039346656037ull;  // FNV-1a, 64 bits
    for (const unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::string wholeListEnd(size_t count, const std::string& before) {
    char end[64];
    std::snprintf(end, sizeof end, "fine %zu %016llx\n", count, checksum(before));
    return end;
}

void listLines(const std::vector<Entry>& tree, const std::string& at, std::string* out, size_t* count) {
    for (const Entry& e : tree) {
        const std::string path = below(at, e.name);
        const bool folder = S_ISDIR(e.st.st_mode);
        *out += std::string(folder ? "d 0 " : "f ") + (folder ? "" : std::to_string(e.st.st_size) + " ") +
                std::to_string(e.st.st_ino) + " " + std::to_string(path.size()) + " " + path + "\n";
        ++*count;
        if (folder) listLines(e.inside, path, out, count);
    }
}

std::string wholeListText(const std::vector<Entry>& tree, ino_t folder) {
    std::string text = std::string(kWholeFirstLine) + "c " + std::to_string(folder) + "\n";
    size_t count = 0;
    listLines(tree, "", &text, &count);
    return text + wholeListEnd(count, text);
}

// A number of `text` at `at` followed by a blank; false when there is none.
bool numberAt(const std::string& text, size_t* at, unsigned long long* value) {
    size_t i = *at;
    unsigned long long n = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        const unsigned digit = unsigned(text[i++] - '0');
        if (n > (~0ull - digit) / 10) return false;
        n = n * 10 + digit;
    }
    if (i == *at || i >= text.size() || text[i] != ' ') return false;
    *value = n;
    *at = i + 1;
    return true;
}

// The tree the list `text` names; false when it is no whole list.
bool parseWholeList(const std::string& text, std::vector<Entry>* tree, ino_t* folder) {
    *folder = 0;
    std::string first = kWholeFirstLine;
    const bool numbered = text.compare(0, first.size(), first) == 0;
    if (!numbered) {
        first = kWholeFirstLineWithoutNumbers;
        if (text.compare(0, first.size(), first) != 0) return false;
    }
    size_t at = first.size();
    if (numbered) {
        unsigned long long number = 0;
        if (text.compare(at, 2, "c ") != 0) return false;
        at += 2;
        const size_t end = text.find('\n', at);
        if (end == std::string::npos || end == at) return false;
        const std::string digits = text.substr(at, end - at) + " ";
        size_t from = 0;
        if (!numberAt(digits, &from, &number) || from != digits.size() || number == 0) return false;
        *folder = ino_t(number);
        at = end + 1;
    }
    size_t count = 0;
    std::vector<Entry> out;
    for (;;) {
        if (text.compare(at, 5, "fine ") == 0) {
            if (text.compare(at, std::string::npos, wholeListEnd(count, text.substr(0, at))) != 0) return false;
            *tree = std::move(out);
            return true;
        }
        if (at + 2 > text.size() || (text[at] != 'f' && text[at] != 'd') || text[at + 1] != ' ') return false;
        const bool folder = text[at] == 'd';
        at += 2;
        unsigned long long size = 0, number = 0, length = 0;
        if (!numberAt(text, &at, &size) || (numbered && (!numberAt(text, &at, &number) || number == 0)) ||
            !numberAt(text, &at, &length) || length == 0 ||
            length > text.size() - at || at + length >= text.size() || text[at + length] != '\n')
            return false;
        const std::vector<std::string> names = splitPath(text.substr(at, length));
        at += length + 1;
        if (names.empty()) return false;
        std::vector<Entry>* in = &out;
        for (size_t k = 0; k + 1 < names.size(); ++k) {
            auto it = std::find_if(in->begin(), in->end(), [&](const Entry& e) { return e.name == names[k]; });
            if (it == in->end() || !S_ISDIR(it->st.st_mode)) return false;
            in = &it->inside;
        }
        if (std::any_of(in->begin(), in->end(), [&](const Entry& e) { return e.name == names.back(); }))
            return false;
        Entry e;
        e.name = names.back();
        e.st.st_mode = folder ? S_IFDIR : S_IFREG;
        e.st.st_size = off_t(size);
        e.st.st_ino = ino_t(number);  // 0: not known
        in->push_back(std::move(e));
        ++count;
    }
}

// Writes the list of the tree `tree` into the copy open on `copy`: under its
// writing name, synced, then given its name, and the copy's folder synced
// after it; 0 or the error (nothing of the list left then).
int writeWholeList(Removal& removal, int copy, const std::vector<Entry>& tree) {
    struct stat st {};
    if (sys::fstat(copy, &st) != 0) return errno;
    const std::string text = wholeListText(tree, st.st_ino);
    Fd file(sys::openat(copy, kWholeWriting, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!file) return errno;
    int error = removal.noteMade(file.get());
    if (!error) error = writeAll(file.get(), text.data(), text.size());
    if (!error) error = syncFd(file.get());
    if (!error && sys::close(file.release()) != 0) error = errno;
    if (!error) error = renameNoReplace(removal, copy, kWholeWriting, copy, kWhole);
    if (!error) error = syncFd(copy);
    if (error) {
        file.reset();
        for (const char* name : {kWhole, kWholeWriting}) removal.remove(copy, name, Removal::Holds::Made);
    }
    return error;
}

void forgetNumbers(std::vector<Entry>* tree) {
    for (Entry& e : *tree) {
        e.st.st_ino = 0;
        forgetNumbers(&e.inside);
    }
}

// Whether the file `name` of the folder open on `part` holds the first bytes
// of the file `name` of the folder open on `whole` (all of them, or those a
// copy cut off had written), both regular files.
Answer startsLike(int part, int whole, const std::string& name) {
    Fd first(sys::openat(part, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!first) return Answer{false, errno};
    return startsOf(first.get(), whole, name);
}

// The list the copy open on `copy` holds: yes (in `tree`); no, none at its
// name; no with `damaged`, something at its name that is no whole list (cut
// short, garbled, emptied, no file: then what is there in `kind`); or the
// error that kept it from being read.
Answer readWholeList(int copy, std::vector<Entry>* tree, bool* damaged, mode_t* kind) {
    Answer out;
    *damaged = false;
    *kind = S_IFREG;
    Fd file(sys::openat(copy, kWhole, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file) {
        const int error = errno;
        if (error == ENOENT) return out;
        // What stands there that cannot be opened as a file (a link, a
        // socket) is told as what it is.
        struct stat there {};
        if (error == ELOOP || error == ENXIO || error == EOPNOTSUPP) {
            if (sys::fstatat(copy, kWhole, &there, AT_SYMLINK_NOFOLLOW) != 0) {
                if (errno != ENOENT) out.error = errno;
                return out;
            }
            if (!S_ISREG(there.st_mode)) {
                *damaged = true;
                *kind = there.st_mode & S_IFMT;
                return out;
            }
        }
        out.error = error;
        return out;
    }
    struct stat st {};
    if (sys::fstat(file.get(), &st) != 0) {
        out.error = errno;
        return out;
    }
    if (!S_ISREG(st.st_mode) || st.st_size > (off_t(64) << 20)) {
        *damaged = true;
        *kind = st.st_mode & S_IFMT;
        return out;
    }
    std::string text;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = sys::read(file.get(), buffer, sizeof buffer);
        if (n < 0) {
            out.error = errno;
            return out;
        }
        if (n == 0) break;
        text.append(buffer, size_t(n));
        if (text.size() > (size_t(64) << 20)) {
            *damaged = true;
            return out;
        }
    }
    ino_t folder = 0;
    out.yes = parseWholeList(text, tree, &folder);
    *damaged = !out.yes;
    struct stat copySt {};
    if (out.yes && sys::fstat(copy, &copySt) != 0) {
        out.yes = false;
        out.error = errno;
        return out;
    }
    if (out.yes && folder != copySt.st_ino) forgetNumbers(tree);
    return out;
}

// Whether the tree `got` holds every name of the tree `whole`, in every folder.
bool holdsAllNames(const std::vector<Entry>& got, const std::vector<Entry>& whole) {
    for (const Entry& w : whole) {
        const Entry* g = entryNamed(&got, w.name);
        if (!g || !holdsAllNames(g->inside, w.inside)) return false;
    }
    return true;
}

// The moves that put a copy into the program folder, in order, each with the
// folders it was made between: so that a move that fails can take back the
// ones before it.
struct Move {
    enum Kind {
        Moved,     // from the folder `from` to the folder `to`, under its name
        Swapped,   // a program file swapped with the older one, now at its temporary name
        Added,     // a program file from its temporary name where none was
        Kept,      // a program file over the older one, kept under a second name (a disk with no swap)
        Replaced,  // a program file over the older one (a disk with neither swap nor links): not taken back
        AddedUnderBoth,  // (putProgram only) Added, but its temporary name could not go
    };
    std::shared_ptr<Fd> from;
    std::shared_ptr<Fd> to;
    std::string name;
    Kind kind = Moved;
};

class Installer {
public:
    Installer(const InstallRequest& request, const InstallTalk& talk) : r_(request), talk_(talk) {}

    int run() {
        std::vector<Forbidden> forbidden = {{r_.build, Forbidden::Build}};
        if (!r_.source.empty()) forbidden.push_back({r_.source, Forbidden::Source});
        FolderCheck check = checkProgramFolder(r_.target, forbidden);
        if (!check.refusal.empty()) return fail(check.refusal);
        step("checked");
        if (const int refused = openSources()) return refused;
        // Checking a new folder whose place is in a folder that is not there
        // yet: nothing can stand at the names the install will use, and the
        // check makes no folder. The earlier version's files are looked at
        // as the install will.
        if (r_.checkOnly && !check.exists() && !check.holder()) {
            std::vector<Entry> earlier;
            return earlierFiles(&earlier);
        }

        // The folder that holds the program folder, made first when missing: its
        // lock is the program folder's.
        Fd holder;
        std::string holderPath;
        if (const int made = makeHolder(check, &holder, &holderPath)) return made;
        Fd locked(sys::openat(holder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!locked) {
            if (errno == EACCES)
                return fail("Kavelto: impossibile leggere la cartella " + holderPath + ": l'utente " +
                            userName(::geteuid()) +
                            " non ha il permesso di leggerla, e senza leggerla non può bloccarla perché due "
                            "installazioni non lavorino insieme. Un amministratore lo concede con il comando\n  sudo "
                            "chmod a+rx " +
                            shellQuoted(holderPath));
            return fail("Impossibile leggere la cartella " + holderPath + "." + causeText(errno));
        }
        std::string refusal;
        const LockTalk lockTalk{talk_.say, "installare nella cartella " + r_.target};
        if (holdFolderLock(locked.get(), holderPath, lockTalk, &refusal) != LockOutcome::Held) return fail(refusal);
        if (talk_.locked) talk_.locked();
        step("locked");

        // Checked again under the lock: another install may have made or
        // changed the folder while this one waited.
        check = checkProgramFolder(r_.target, forbidden);
        if (!check.refusal.empty()) return fail(check.refusal);
        struct stat lockedSt {};
        if (sys::fstat(locked.get(), &lockedSt) != 0)
            return fail("Impossibile leggere la cartella " + holderPath + "." + causeText(errno));
        const Reached* nowHolder = check.holder();
        if (!nowHolder || nowHolder->st.st_dev != lockedSt.st_dev || nowHolder->st.st_ino != lockedSt.st_ino)
            return fail("Impossibile installare nella cartella del programma " + r_.target +
                        ": il suo percorso è cambiato durante l'installazione. Avviare di nuovo.");
        step("rechecked");
        holder_ = std::move(locked);  // the lock stays held for as long as it is open
        holderPath_ = nowHolder->path;
        name_ = check.name();
        if (check.exists()) {
            placed_ = check.folder()->st;
            folder_ = Fd(sys::openat(check.folder()->fd.get(), ".", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (!folder_)
                return unreadableFolder(errno);
            // A folder with no program in it yet gets one installed, not updated.
            const Answer program = present(folder_.get(), "kavelto");
            if (program.error) return unreadableFolder(program.error);
            hasProgram_ = program.yes;
            return r_.checkOnly ? checkDisk() : update();
        }
        return r_.checkOnly ? checkFresh() : fresh();
    }

private:
    int fail(const std::string& text) {
        talk_.fail(text);
        return 1;
    }

    void warn(const std::string& text) { (talk_.warn ? talk_.warn : talk_.fail)(text); }

    void done(const std::string& text) {
        if (talk_.done) talk_.done(text);
    }

    // The head of a refusal for an existing program folder, for which an
    // install is an update where it already holds the program.
    std::string cannotInstall() const {
        return std::string("Impossibile ") + (hasProgram_ ? "aggiornare" : "installare") +
               " il programma nella cartella del programma " + r_.target;
    }

    // The program folder could not be read: the install stops, saying why.
    int unreadableFolder(int error) {
        return fail("Impossibile leggere la cartella del programma " + r_.target + "." + causeText(error));
    }

    // The cause of a failure, as the last line of a message; on a disk where
    // nothing can be moved into the folder, with what to do.
    std::string causeText(int error) const {
        std::string text = causeLine(error);
        if (error != kNoMoveWithoutReplace) return text;
        const std::string other = "~/Kavelto-locale";
        text += "\nPer continuare a usare il programma, chiuderlo e copiare tutta la cartella del programma " +
                r_.target +
                ", con tutto quello che contiene (archivi, impostazioni, allegati e cartelle nascoste), in una "
                "cartella che non esiste ancora, su un disco di questo computer, per esempio con il comando\n  cp -a " +
                shellQuoted(r_.target) + " " + other +
                "\npoi avviarlo da lì, indicandola con KAVELTO_HOME:\n  KAVELTO_HOME=" + other + " " +
                (r_.source.empty() ? std::string("./scripts/run.sh")
                                   : shellQuoted(joinPath(r_.source, "scripts/run.sh"))) +
                "\nUna cartella nuova e vuota non basta: non avrebbe gli archivi, le impostazioni e "
                "gli allegati che la cartella del programma contiene.";
        return text;
    }

    // What a problem met while doing `what` ("copiare", "leggere") to a tree
    // of the folder `shown` is, in words: where, and why.
    std::string problemText(const Problem& p, const std::string& shown, const std::string& what) {
        const std::string path = p.at.empty() ? shown : joinPath(shown, p.at);
        if (p.changed && p.kind)
            return "\nCausa: al posto di " + path + " ora c'è " + kindOf(p.kind) +
                   ": è stato cambiato mentre veniva copiato.";
        if (p.kind)
            return "\nCausa: " + path + " è " + kindOf(p.kind) +
                   ", non un file né una cartella: l'installazione copia solo file e cartelle.";
        if (p.changed) return "\nCausa: " + path + " è cambiato mentre veniva copiato.";
        return " Non è stato possibile " + what + " " + path + "." + causeText(p.error);
    }

    // The build folder and what it holds for the install: the program files,
    // regular files every one; the folder of the files a new installation ships.
    int openSources() {
        build_ = Fd(sys::open(r_.build.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!build_) {
            if (errno == ENOENT) return fail("Programma non compilato: manca la cartella di compilazione " + r_.build);
            return fail("Impossibile leggere la cartella di compilazione " + r_.build + "." + causeText(errno));
        }
        for (const char* name : kProgramFiles) {
            if (r_.checkOnly) {
                // Checked before the build, not there yet: what stands in their
                // way in the program folder is looked at by name.
                Entry e;
                e.name = name;
                e.st.st_mode = S_IFREG;
                programs_.push_back(std::move(e));
                continue;
            }
            const std::string path = joinPath(r_.build, name);
            struct stat st {};
            const Answer there = present(build_.get(), name, &st);
            if (there.error) return fail("Impossibile leggere " + path + "." + causeText(there.error));
            if (!there.yes) return fail("Programma non compilato: manca " + path);
            if (!S_ISREG(st.st_mode))
                return fail("Impossibile installare il programma: " + path + " è " + kindOf(st.st_mode) +
                            ", non il file che la compilazione scrive. Compilare di nuovo il programma "
                            "(./scripts/run.sh lo fa).");
            programs_.push_back({name, st, {}});
        }
        data_ = Fd(sys::open(r_.data.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!data_)
            return fail("Impossibile leggere i file iniziali del programma in " + r_.data + "." + causeText(errno));
        if (const Problem p = listTree(data_.get(), "", &shipped_, 0))
            return fail("Impossibile leggere i file iniziali del programma in " + r_.data + "." +
                        problemText(p, r_.data, "leggere"));
        removal_.setOrigins(build_.get(), data_.get());
        return 0;
    }

    // Makes the folders of the program folder's path that are missing, but the
    // program folder itself, each in the one checked or made before it; opens
    // the folder that holds the program folder into `holder`.
    int makeHolder(const FolderCheck& check, Fd* holder, std::string* path) {
        const Reached* checked = check.holder();
        const Reached& from = checked ? *checked : check.chain.back();
        Fd at(sys::dupCloexec(from.fd.get()));
        if (!at) return fail("Impossibile usare la cartella " + from.path + "." + causeText(errno));
        std::string atPath = from.path;
        for (size_t k = 0; !checked && k + 1 < check.missing.size(); ++k) {
            const std::string& name = check.missing[k];
            const std::string made = joinPath(atPath, name);
            if (sys::mkdirat(at.get(), name.c_str(), 0755) != 0 && errno != EEXIST)
                return fail("Impossibile creare la cartella " + made + ", che contiene la cartella del programma " +
                            r_.target + "." + causeText(errno));
            step("made " + name);
            // What stands there now is judged as the check judges a folder: it
            // may have been made meanwhile, by root or by another command.
            Fd next(sys::openat(at.get(), name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            struct stat st {};
            if (!next && errno != ENOTDIR && errno != ELOOP && errno != ENOENT)
                return fail("Impossibile aprire la cartella " + made + ", che contiene la cartella del programma " +
                            r_.target + "." + causeText(errno));
            if (next && sys::fstat(next.get(), &st) != 0)
                return fail("Impossibile leggere la cartella " + made + ", che contiene la cartella del programma " +
                            r_.target + "." + causeText(errno));
            const Answer trusted = next ? trustedOnPath(st) : Answer{};
            if (trusted.error)
                return fail("Impossibile sapere chi può scrivere nella cartella " + made +
                            ", che contiene la cartella del programma " + r_.target + "." + causeText(trusted.error));
            if (!trusted.yes)
                return fail("Impossibile creare la cartella " + made + ", che contiene la cartella del programma " +
                            r_.target +
                            ": al suo posto è comparso qualcos'altro durante l'installazione. Avviare "
                            "di nuovo.");
            at = std::move(next);
            atPath = made;
        }
        *holder = std::move(at);
        *path = atPath;
        return 0;
    }

    // The earlier version's files in the build folder, from a listing read to
    // its end: none without an archive or a settings file there.
    int earlierFiles(std::vector<Entry>* out) {
        bool archives = false;
        const Problem p = listTree(build_.get(), "", out, 0, [&](const std::string& name, const struct stat& st) {
            if (!S_ISDIR(st.st_mode) && isArchiveName(name)) archives = true;
            return isEarlierFile(name, st);
        });
        if (p)
            return fail("Impossibile copiare nella cartella del programma " + r_.target +
                        " gli archivi della versione precedente trovati in " + r_.build +
                        ": non è stato possibile leggerli tutti, e il programma non deve partire con una parte sola "
                        "degli archivi. Non è stato copiato nulla; " +
                        kept() + problemText(p, r_.build, "leggere"));
        if (!archives) out->clear();
        return 0;
    }

    std::string kept() const {
        return "gli archivi in " + r_.build + " restano come sono e il prossimo avvio ripete la copia.";
    }

    // The shipped files that neither the tree `have` nor the folder `into` (when
    // open) has: a shipped folder the folder has is looked into.
    int missingShipped(const std::vector<Entry>& shipped, const std::vector<Entry>* have, int into,
                       const std::string& at, std::vector<Entry>* out) {
        for (const Entry& e : shipped) {
            const Entry* had = entryNamed(have, e.name);
            struct stat st {};
            Answer there;
            if (into >= 0) {
                there = present(into, e.name, &st);
                if (there.error)
                    return fail("Impossibile leggere la cartella del programma " + r_.target + " (" +
                                joinPath(r_.target, below(at, e.name)) + ")." + causeText(there.error));
            }
            if (!had && !there.yes) {
                out->push_back(e);
                continue;
            }
            if (!S_ISDIR(e.st.st_mode)) continue;
            // A shipped folder that is there already gets the shipped files it lacks.
            if ((had && !S_ISDIR(had->st.st_mode)) || (there.yes && !S_ISDIR(st.st_mode))) continue;
            Fd inner;
            if (there.yes) {
                inner = Fd(sys::openat(into, e.name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
                if (!inner)
                    return fail("Impossibile leggere la cartella del programma " + r_.target + " (" +
                                joinPath(r_.target, below(at, e.name)) + ")." + causeText(errno));
            }
            Entry part{e.name, e.st, {}};
            if (const int failed = missingShipped(e.inside, had ? &had->inside : nullptr, inner ? inner.get() : -1,
                                                  below(at, e.name), &part.inside))
                return failed;
            if (!part.inside.empty()) out->push_back(std::move(part));
        }
        return 0;
    }

    // Copies the tree `entries` of the folder `from` into the folder `into`,
    // merging into the folders of the same name that are there.
    Problem copyTree(int from, const std::vector<Entry>& entries, int into, const std::string& at) {
        for (const Entry& e : entries) {
            const std::string path = below(at, e.name);
            struct stat st {};
            const Answer there = present(into, e.name, &st);
            if (there.error) {
                Problem p;
                p.error = there.error;
                p.at = path;
                return p;
            }
            if (there.yes && S_ISDIR(st.st_mode) && S_ISDIR(e.st.st_mode)) {
                Fd source(sys::openat(from, e.name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
                Fd target(sys::openat(into, e.name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
                if (!source || !target) {
                    Problem p;
                    p.error = errno;
                    p.at = path;
                    return p;
                }
                if (Problem p = copyTree(source.get(), e.inside, target.get(), path)) return p;
                continue;
            }
            if (Problem p = copyEntry(removal_, from, e, into, e.name, path)) return p;
            step("copied " + path);
        }
        return {};
    }

    // Checks the copy in the folder `copy` against what was to be copied:
    // the same names, kinds and sizes, nothing more and nothing less. Empty
    // when it agrees; else why not, in words (the end of a message). The copy
    // as it was listed in `got`, when given.
    std::string verify(int copy, const std::vector<Entry>& wanted, const std::string& shown,
                       std::vector<Entry>* listed = nullptr) {
        std::vector<Entry> own;
        std::vector<Entry>& got = listed ? *listed : own;
        if (const Problem p = listTree(copy, "", &got, 0)) return problemText(p, shown, "leggere");
        std::string where;
        if (!sameTree(wanted, got, "", &where))
            return "\nCausa: la copia di " + joinPath(shown, where) +
                   " non corrisponde all'originale (un file cambiato durante la copia?).";
        step("verified");
        return {};
    }

    // What stands in the way of a program file, or of a file or folder of the
    // copy, stops the install before anything is replaced: named, with what
    // to do. Nothing is ever put over a file of the folder's.
    int obstacles(const std::vector<Entry>& earlier) {
        std::vector<std::pair<const Entry*, bool>> names;  // each, and whether it is a program file
        for (const Entry& e : programs_) names.emplace_back(&e, true);
        for (const Entry& e : earlier) names.emplace_back(&e, false);
        for (const auto& [e, program] : names) {
            struct stat there {};
            const std::string path = joinPath(r_.target, e->name);
            const Answer found = present(folder_.get(), e->name, &there);
            if (found.error) return fail("Impossibile leggere " + path + "." + causeText(found.error));
            if (!found.yes) continue;
            std::string place;
            if (S_ISDIR(e->st.st_mode)) {
                if (!S_ISDIR(there.st_mode)) {
                    place = "al posto della cartella " + path + " c'è " + kindOf(there.st_mode);
                } else {
                    Fd inner(sys::openat(folder_.get(), e->name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
                    if (!inner) return fail("Impossibile leggere la cartella " + path + "." + causeText(errno));
                    const Answer full = holdsAnything(inner.get());
                    if (full.error) return fail("Impossibile leggere la cartella " + path + "." + causeText(full.error));
                    if (full.yes) place = "la cartella " + path + " contiene già dei file";
                }
            } else if (S_ISDIR(there.st_mode)) {
                place = "al posto del file " + path + " c'è una cartella";
            } else if (!program) {
                place = "c'è già il file " + path + ", che la copia non sostituisce";
            }
            if (place.empty()) continue;
            if (earlier.empty())
                return fail(cannotInstall() +
                            ": nessun file è stato sostituito e " +
                            (completed_ ? asItWas(false) : std::string("la cartella è rimasta come era")) +
                            ". Spostare altrove " + path + " (o rinominarla), poi avviare di nuovo.\nCausa: " +
                            place + ".");
            return fail("Impossibile copiare nella cartella del programma " + r_.target +
                        " gli archivi della versione precedente trovati in " + r_.build + ". " + asItWas(true) +
                        "; " + kept() + " Spostare altrove " + path + ", poi avviare di nuovo.\nCausa: " + place +
                        ".");
        }
        return 0;
    }

    // Moves everything in the folder `from` (but a copy's list, with
    // `skipLists`) into the folder `to`, each by a rename that never replaces,
    // into the folder of the same name where there is one; each move is noted
    // in `moves`. 0, or the error and where.
    Problem moveTree(const std::shared_ptr<Fd>& from, const std::shared_ptr<Fd>& to, const std::string& at,
                     std::vector<Move>* moves, bool skipLists = false) {
        std::vector<std::string> names;
        Problem p;
        if ((p.error = forEachEntry(from->get(), [&](const std::string& name, const struct stat&) {
                 if (!skipLists || !isListName(name)) names.push_back(name);
                 return true;
             }))) {
            p.at = at;
            return p;
        }
        std::sort(names.begin(), names.end());
        for (const std::string& name : names) {
            const std::string path = below(at, name);
            bool bothNames = false;
            const int error = moveNoReplace(removal_, from->get(), name, to->get(), &bothNames);
            if (error == 0) {
                moves->push_back({from, to, name, Move::Moved});
                step("moved " + path);
                continue;
            }
            // In the folder already, though under its old name too: a move to
            // take back, or to end, as one done.
            if (bothNames) moves->push_back({from, to, name, Move::Moved});
            struct stat mine {};
            struct stat there {};
            p.at = path;
            if (error != EEXIST || bothNames) {
                p.error = error;
                return p;
            }
            if (sys::fstatat(from->get(), name.c_str(), &mine, AT_SYMLINK_NOFOLLOW) != 0 ||
                sys::fstatat(to->get(), name.c_str(), &there, AT_SYMLINK_NOFOLLOW) != 0) {
                p.error = errno;
                return p;
            }
            if (!S_ISDIR(mine.st_mode) || !S_ISDIR(there.st_mode)) {
                p.error = EEXIST;
                return p;
            }
            p.at.clear();
            // A folder there already (an empty attachments folder, a shipped
            // folder): what the copy holds goes into it.
            auto inner = std::make_shared<Fd>(
                sys::openat(from->get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            auto target = std::make_shared<Fd>(
                sys::openat(to->get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (!*inner || !*target) {
                p.error = errno;
                p.at = path;
                return p;
            }
            if ((p = moveTree(inner, target, path, moves))) return p;
        }
        return p;
    }

    // Why a step failed, in two parts, for a message whose middle says how
    // the folder is once what the step prepared was removed.
    struct Failure {
        std::string head;   // what could not be done
        std::string cause;  // why ("\nCausa: ...")
        explicit operator bool() const { return !head.empty(); }
    };

    // The new program files, copied beside the older ones under temporary
    // names in the folder `into`.
    Failure copyPrograms(int into) {
        for (const Entry& e : programs_) {
            const std::string part = programPart(e.name);
            for (const std::string& left : {part, programOld(e.name)}) {  // left by a run cut off
                const Answer there = present(into, left);
                if (there.error)
                    return {"Impossibile controllare se nella cartella del programma " + r_.target + " è rimasto " +
                                left + " da un'installazione interrotta.",
                            causeText(there.error)};
                if (!there.yes) continue;
                if (const Removal::Kept k = removal_.remove(into, left, Removal::Holds::Program))
                    return {"Impossibile eliminare " + joinPath(r_.target, left) +
                                ", rimasto da un'installazione interrotta.",
                            keptCause(r_.target, left, k)};
            }
            if (const Problem p = copyEntry(removal_, build_.get(), e, into, part, e.name))
                return {"Impossibile copiare " + e.name + " nella cartella del programma " + r_.target + ".",
                        problemText(p, r_.build, "copiare")};
            if (e.name == "kavelto") {
                Fd file(sys::openat(into, part.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
                if (!file || sys::fchmod(file.get(), 0755) != 0)
                    return {"Impossibile copiare kavelto nella cartella del programma " + r_.target + ".",
                            causeText(errno)};
            }
            step("copied " + e.name);
        }
        return {};
    }

    // Removes what an update prepared and did not use: the copy and the
    // program files' temporary copies. What cannot be removed is noted
    // (left_), for the message that says how the folder is.
    void dropPrepared() {
        left_.clear();
        leftError_ = 0;
        dropCopyNoting();
        for (const Entry& e : programs_)
            for (const std::string& name : {programPart(e.name), programOld(e.name)})
                if (const Removal::Kept k = removal_.remove(folder_.get(), name, Removal::Holds::Program)) {
                    left_.push_back("il file nascosto " + name + " (lo elimina il prossimo avvio)");
                    if (!leftError_) leftError_ = k.error;
                }
    }

    // Removes the copy (dropCopy), noting in left_ what is left of it.
    void dropCopyNoting() {
        bool listLeft = false;
        if (const Removal::Kept k = dropCopy(&listLeft)) {
            const std::string copy = kCopying;
            left_.push_back(listLeft ? "la copia " + copy +
                                           ", completa (il prossimo avvio ne sposta i file nella cartella del "
                                           "programma)"
                            : k.error ? "la cartella nascosta " + copy + " (la elimina il prossimo avvio)"
                                      : "la cartella nascosta " + copy + ", che non viene eliminata perché " +
                                            keptText(joinPath(r_.target, copy), k));
            if (!leftError_) leftError_ = k.error;
        }
    }

    // Removes the copy, as far as the removal lets it: its list first, so
    // that a copy that lost some of its files while it was removed is never
    // taken for whole by the next run. A list that cannot be removed keeps the
    // copy (`listLeft`, when given, says so). What stands at the copy's name
    // that is no folder is not the copy, which is gone: it is someone else's,
    // and stays, unsaid.
    Removal::Kept dropCopy(bool* listLeft = nullptr) {
        if (listLeft) *listLeft = false;
        Removal::Kept k = removal_.remove(folder_.get(), kCopying, Removal::Holds::Copy);
        if (k && k.at.empty() && k.why == Removal::Why::Kind) return {};
        if (k && listLeft) *listLeft = copyListed_ && (!k.began || isListName(k.at));
        return k;
    }

    // How the program folder is after a refusal, at the start of a sentence
    // or inside one: as it was, but for what an install cut off had copied,
    // when this run moved that in, and for what this run prepared and could
    // not remove.
    std::string asItWas(bool capital) const {
        std::string text = std::string(capital ? "La" : "la") + " cartella del programma è rimasta come era";
        if (completed_) text += ", ma vi sono stati spostati i file che un'installazione interrotta aveva già copiato";
        if (!left_.empty())
            text += std::string(!completed_ ? ", salvo " : left_.size() == 1 ? "; vi resta anche " : "; vi restano anche ") +
                    leftText();
        return text;
    }

    // What this run prepared and could not remove, in words, with why.
    std::string leftText() const {
        std::string text;
        for (size_t i = 0; i < left_.size(); ++i) text += (i == 0 ? "" : i + 1 == left_.size() ? " e " : ", ") + left_[i];
        return text + ", che questa installazione aveva preparato e non è riuscita a eliminare" +
               (leftError_ ? " (" + causeOf(leftError_) + ")" : std::string());
    }

    // How the folder is after an update refused once it began to prepare, as
    // the end of a message: as it was, and the build folder's archives kept
    // for the next run when it was to bring them in.
    std::string unchanged() const {
        return " " + asItWas(true) + (bringsEarlier_ ? ": " + kept() : std::string("."));
    }

    // What an install cut off left inside the folder, as it was found before
    // anything was changed.
    struct LeftCopies {
        bool ready = false;  // an earlier version's whole copy (kReady): what it still holds goes in
        bool whole = false;  // a copy that holds its list and agrees with it: what it still holds goes in
        bool part = false;   // a copy that never got its list, and no move of which began: it goes
        bool begun = false;  // of the whole copy: some of what its list names was moved in already
    };

    // Refuses the install for what stands at `path`, a name the install uses
    // (`where`, what is done there), and that no install of this user's put
    // there (of the kind `mode`, the user `owner`'s): it is named, and left.
    int notMadeHere(const std::string& path, const std::string& where, mode_t mode, uid_t owner) {
        const bool folder = S_ISDIR(mode);
        const bool other = owner != ::geteuid();
        const std::string user = userName(owner);
        return fail(cannotInstall() + ": " + asItWas(false) + ".\nCausa: al nome " + path + ", " + where + ", c'è " +
                    kindOf(mode) + (other ? " dell'utente " + user : std::string()) +
                    ", che nessuna installazione di questo utente vi ha messo: l'installazione non usa né elimina "
                    "ciò che vi si trova. " +
                    (folder && other ? "Se è rimasta da un'installazione interrotta dell'utente " + user +
                                           ", avviare di nuovo l'installazione come " + user +
                                           ", che la completa; altrimenti spostarla altrove"
                                     : std::string("Spostarlo altrove (o eliminarlo, se non serve)")) +
                    ", poi avviare di nuovo.");
    }

    // The program files' temporary copies an install cut off left (removed
    // when the copies are made again): only this user's regular files, which
    // is all an install puts there. Anything else is named and left.
    int lookAtLeftProgramParts() {
        for (const Entry& e : programs_)
            for (const bool older : {false, true}) {
                const std::string left = older ? programOld(e.name) : programPart(e.name);
                struct stat st {};
                const Answer there = present(folder_.get(), left, &st);
                if (there.error)
                    return fail("Impossibile controllare se nella cartella del programma " + r_.target +
                                " è rimasto " + left + " da un'installazione interrotta. " + asItWas(true) + "." +
                                causeText(there.error));
                if (there.yes && (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid()))
                    return notMadeHere(joinPath(r_.target, left),
                                       older ? "dove l'installazione tiene la versione precedente di " + e.name +
                                                   " mentre la sostituisce"
                                             : "dove l'installazione prepara la nuova versione di " + e.name,
                                       st.st_mode, st.st_uid);
            }
        return 0;
    }

    // The head of a message that refuses to move in the left copy at `copyPath`.
    std::string cannotMoveIn(const std::string& copyPath) const {
        return "Impossibile spostare nella cartella del programma " + r_.target + " i file in " + copyPath +
               ", che un'installazione interrotta aveva già copiato.";
    }

    // What to do by hand with a left copy that is kept, as the end of a
    // message: what the folder lacks goes in; what the folder has too, with
    // other bytes, goes elsewhere, never away; then the copy.
    std::string byHand(const std::string& copyPath) const {
        return " Non eliminare né spostare " + copyPath +
               ": può contenere file dell'officina che non sono altrove (lo spostamento dei suoi file può essere già "
               "iniziato). Spostare nella cartella del programma, ciascuno al suo posto, i file e le cartelle di " +
               copyPath + " che lì mancano, senza sostituire nulla di ciò che vi è già, ma non l'elenco " + kWhole +
               " né " + kWholeWriting +
               ", che servono solo all'installazione; un file che la cartella del programma ha già, ma con un "
               "contenuto diverso, spostarlo fuori dalla cartella del programma, senza eliminarlo, e controllare poi "
               "quale dei due tenere. Solo quando " +
               copyPath +
               " non contiene più nulla che manchi alla cartella del programma o che sia diverso da ciò che vi si "
               "trova, eliminarla con tutto quello che contiene, poi avviare di nuovo. (Dove ci sono ancora, gli "
               "originali sono in " +
               r_.build + " e, per i file iniziali del programma, in " + r_.data + ".)";
    }

    // What the removal keeps, and why, in words (to follow "Causa: ").
    std::string keptText(const std::string& top, const Removal::Kept& k) const {
        const std::string path = k.at.empty() ? top : joinPath(top, k.at);
        switch (k.why) {
        case Removal::Why::OtherUser:
            return path + " appartiene all'utente " + userName(k.owner);
        case Removal::Why::Kind:
            return path + " è " + kindOf(k.kind) + ", non un file né una cartella";
        case Removal::Why::NowhereElse:
            return path + " non è uguale a nessun originale (né in " + r_.build +
                   ", né tra i file iniziali del programma in " + r_.data +
                   "): può essere l'unica copia di un file dell'officina";
        case Removal::Why::Changed:
            return path + " è cambiato mentre veniva controllato";
        default:
            return "non è stato possibile eliminare " + path + " (" + causeOf(k.error) + ")";
        }
    }

    // Why `name` of the folder `dir` (a path) was not removed, as the last line
    // of a message.
    std::string keptCause(const std::string& dir, const std::string& name, const Removal::Kept& k) const {
        if (k.why == Removal::Why::Error) return causeText(k.error);
        return "\nCausa: " + keptText(joinPath(dir, name), k) + ".";
    }

    // Where the original of the entry `path` of a copy is (a file; with
    // `folder`, a folder): the earlier version's in the build folder, or the
    // shipped one, as a path; empty where neither is there. False, with the
    // error, when that cannot be known.
    bool originalOf(const std::string& path, bool folder, std::string* out, int* error) {
        out->clear();
        const std::vector<std::string> names = splitPath(path);
        for (const bool shipped : {false, true}) {
            int dir = shipped ? data_.get() : build_.get();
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
                *out = joinPath(shipped ? r_.data : r_.build, path);
                return true;
            }
        }
        return true;
    }

    // The first entry of a tree (`got`, as listed) that is another user's,
    // in `where`; false where there is none.
    static bool othersIn(const std::vector<Entry>& got, const std::string& at, std::string* where, uid_t* owner) {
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

    // What is in a left copy (at `copyPath`, open on `copy`) and is no file
    // an install of this user's put there (another user's, a link, a FIFO):
    // neither moved in nor removed, it stops the install, named. The copy
    // as listed, but its list and (`unlisted`) the trial's empty files, in
    // `got`.
    int lookInsideLeft(int copy, const std::string& copyPath, bool unlisted, std::vector<Entry>* got) {
        const Problem p = listTree(copy, "", got, 0, [unlisted](const std::string& n, const struct stat& st) {
            return !isListName(n) && !(unlisted && (n == kTried || n == kTriedMoved) && S_ISREG(st.st_mode) &&
                                       st.st_size == 0 && st.st_uid == ::geteuid());
        });
        std::string where;
        uid_t owner = 0;
        std::string what;
        if (p.error || p.changed)
            return fail("Impossibile leggere " + copyPath + ", rimasta da un'installazione interrotta. " +
                        asItWas(true) + "." + problemText(p, copyPath, "leggere"));
        if (p.kind) {
            where = p.at;
            what = " è " + kindOf(p.kind) + ", non un file né una cartella";
        } else if (othersIn(*got, "", &where, &owner)) {
            what = " appartiene all'utente " + userName(owner);
        } else {
            return 0;
        }
        const std::string path = joinPath(copyPath, where);
        return fail(cannotMoveIn(copyPath) + untouched(copyPath, false) + "\nCausa: " + path + what +
                    ": nessuna installazione di questo utente ve l'ha messo, e l'installazione non lo sposta nella "
                    "cartella del programma né lo elimina. La copia non viene usata. Non eliminare " +
                    copyPath + ". Spostare " + path +
                    " fuori dalla cartella del programma (non eliminarlo, se non si sa che cosa contiene), poi avviare "
                    "di nuovo.");
    }

    // How a left copy with its list differs from it: the first entry that is
    // not what the list names.
    struct Mismatch {
        enum Kind { None, Changed, Extra, Missing } kind = None;
        std::string at;       // below the copy
        bool folder = false;  // the list names a folder there
        mode_t inFolder = 0;  // (Missing) what the program folder has at its name, of another kind
    };

    // Whether every entry of the copy's tree `got` (the folder open on `dir`)
    // is what the list `whole` names (none: the list names nothing there): of
    // its kind, and, for a file, the very file (its number, where the list
    // has it; else its size) or one whose bytes are the original's, the
    // earlier version's in the folder open on `build` or the shipped one in
    // the folder open on `data` (-1: none), whole: the file the copy held,
    // put back. The first that is not, in `m`; 0 or the error.
    int copyAgrees(int dir, const std::vector<Entry>& got, const std::vector<Entry>* whole, int build, int data,
                   bool top, const std::string& at, Mismatch* m) {
        for (const Entry& e : got) {
            const std::string path = below(at, e.name);
            const Entry* w = entryNamed(whole, e.name);
            const bool folder = S_ISDIR(e.st.st_mode);
            const int fromBuild = top && !isEarlierFile(e.name, e.st) ? -1 : build;
            if (folder && (!w || S_ISDIR(w->st.st_mode))) {
                Fd inner(sys::openat(dir, e.name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
                if (!inner) return errno;
                Fd b;
                Fd d;
                int error = 0;
                if (!openOriginFolder(fromBuild, e.name, &b, &error) || !openOriginFolder(data, e.name, &d, &error))
                    return error;
                if (const int error = copyAgrees(inner.get(), e.inside, w ? &w->inside : nullptr, b ? b.get() : -1,
                                                 d ? d.get() : -1, false, path, m))
                    return error;
                if (m->kind != Mismatch::None) return 0;
                continue;
            }
            if (!folder && w && !S_ISDIR(w->st.st_mode) && e.st.st_size == w->st.st_size &&
                (w->st.st_ino == 0 || e.st.st_ino == w->st.st_ino))
                continue;
            if (!folder) {
                Fd file(sys::openat(dir, e.name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
                if (!file) return errno;
                bool same = false;
                for (const int originals : {fromBuild, data}) {
                    if (same || originals < 0) continue;
                    const Answer a = startsOf(file.get(), originals, e.name, true);
                    if (a.error) return a.error;
                    same = a.yes;
                }
                if (same) continue;
            }
            m->kind = w ? Mismatch::Changed : Mismatch::Extra;
            m->at = path;
            m->folder = w && S_ISDIR(w->st.st_mode);
            return 0;
        }
        return 0;
    }

    // Whether every entry that the list `whole` names is still in the copy
    // (`got`, as it is now) or in the program folder open on `folder` (-1
    // where the folder has no such folder) at its name, of its kind: moved in,
    // or the folder's own since (the earlier program, still started on the
    // folder, saved it anew), which is the workshop's now, and of which the
    // copy no longer holds anything. The first that is neither, in `m`; 0, or
    // the error and where it struck (`errorAt`).
    int accountedFor(const std::vector<Entry>& whole, const std::vector<Entry>& got, int folder,
                     const std::string& at, Mismatch* m, std::string* errorAt) {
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
                if (const int error = accountedFor(e.inside, it->inside, inner ? inner.get() : -1, path, m, errorAt))
                    return error;
                if (m->kind != Mismatch::None) return 0;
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

    // Refuses to move in the left copy at `copyPath` (of which an install cut
    // off had `begun` to move some in), which differs from its list as `m`
    // says; with what to do, which, followed as it is worded, lets the next
    // run move it in.
    int refuseMismatch(const std::string& copyPath, const Mismatch& m, bool begun) {
        const std::string path = joinPath(copyPath, m.at);
        std::string original;
        int error = 0;
        if (m.kind != Mismatch::Extra && !originalOf(m.at, m.folder, &original, &error))
            return fail(cannotMoveIn(copyPath) + " " + asItWas(true) + "." + causeText(error));
        std::string cause;
        switch (m.kind) {
        case Mismatch::Changed:
            cause = path + " non è più come era quando la copia è stata controllata";
            break;
        case Mismatch::Extra:
            cause = path + " non era nella copia quando è stata controllata, e non è uguale a nessun originale";
            break;
        default:
            cause = path + (m.inFolder ? " non è nella copia, e al suo nome nella cartella del programma c'è " +
                                             kindOf(m.inFolder) + " invece " + (m.folder ? "della cartella" : "del file")
                                       : std::string(" non è più nella copia, né nella cartella del programma"));
            break;
        }
        std::string advice;
        if (m.kind != Mismatch::Extra && original.empty()) {
            advice = byHand(copyPath);
        } else {
            advice = " Non eliminare né spostare " + copyPath +
                     ": contiene file dell'officina che non sono ancora nella cartella del programma.";
            const std::string aside =
                " fuori dalla cartella del programma, senza eliminarlo (può essere l'unica copia di ciò che contiene)";
            if (m.kind == Mismatch::Extra)
                advice += " Spostare " + path + aside + ", poi avviare di nuovo.";
            else
                advice += (m.kind == Mismatch::Changed ? " Spostare " + path + aside + ", e rimettere"
                           : m.inFolder ? " Spostare " + joinPath(r_.target, m.at) + aside + ", e rimettere"
                                        : std::string(" Rimettere")) +
                          " nella copia l'originale, come era quando la copia è stata fatta, con il comando\n  " +
                          (m.folder ? "cp -a " : "cp -p ") + shellQuoted(original) + " " + shellQuoted(path) +
                          "\npoi avviare di nuovo.";
        }
        return fail(cannotMoveIn(copyPath) + untouched(copyPath, begun) + "\nCausa: " + cause +
                    ", e la copia non viene usata." + advice);
    }

    // Refuses to move in the left copy at `copyPath` (the copy's tree `got`),
    // where the program folder already has one of its names: before anything
    // of it is moved, with what to do. 0 where there is none.
    int refuseConflict(const std::string& copyPath, const std::vector<Entry>& got, bool begun) {
        std::string where;
        // A file under both names (a move cut between its link and its unlink)
        // is one file, moved in already.
        if (const int error = foundInFolder(got, folder_.get(), "", &where, true))
            return fail(cannotMoveIn(copyPath) + " " + asItWas(true) + "." +
                        problemText(Problem{error, 0, false, where}, r_.target, "leggere"));
        if (where.empty()) return 0;
        return fail(cannotMoveIn(copyPath) + untouched(copyPath, begun) + "\nCausa: nella cartella del programma c'è già " +
                    joinPath(r_.target, where) + ", e la copia ne ha un altro, " + joinPath(copyPath, where) +
                    ", che non lo sostituisce: nessuno dei due è stato toccato. Controllare quale dei due tenere e "
                    "spostare l'altro fuori dalla cartella del programma, senza eliminarlo, poi avviare di nuovo.");
    }

    // Looks at what an install cut off left inside the folder, changing
    // nothing: the install moves in what is whole, and removes a part copy,
    // once it knows it goes on; the check before the build refuses what the
    // install would refuse. A copy is whole when it holds its list and agrees
    // with it; one that stands at its name but cannot be read as whole is
    // damage. A copy without its list is a part copy only where nothing shows
    // that its moves began (a list may have been deleted by hand after they
    // did), and only where the removal would remove it whole: every file of it
    // seen elsewhere. Only this user's folder, holding only this user's files
    // and folders, is ever taken for a copy.
    int lookAtLeftCopies(LeftCopies* out) {
        *out = LeftCopies{};
        if (const int failed = lookAtReady(out)) return failed;
        struct stat st {};
        const Answer copying = present(folder_.get(), kCopying, &st);
        if (copying.error)
            return unreadableFolder(copying.error);
        if (!copying.yes) return 0;
        const std::string copyPath = joinPath(r_.target, kCopying);
        const std::string cannotRead =
            "Impossibile leggere " + copyPath + ", rimasta da un'installazione interrotta. " + asItWas(true) + ".";
        Fd copy;
        if (S_ISDIR(st.st_mode)) {
            copy = Fd(sys::openat(folder_.get(), kCopying, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (!copy && errno != ENOTDIR && errno != ELOOP) return fail(cannotRead + causeText(errno));
            // Judged as it was opened: what stands there now.
            if (copy && sys::fstat(copy.get(), &st) != 0) return fail(cannotRead + causeText(errno));
        }
        if (!copy || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
            return notMadeHere(copyPath, "dove l'installazione prepara la copia dei file che porta nella cartella del programma",
                               st.st_mode, st.st_uid);
        std::vector<Entry> whole;
        bool damaged = false;
        mode_t listKind = S_IFREG;
        const Answer listed = readWholeList(copy.get(), &whole, &damaged, &listKind);
        if (listed.error) return fail(cannotRead + causeText(listed.error));
        const std::string text = cannotMoveIn(copyPath);
        if (damaged)
            // The list stood at its name, so the copy was whole, and its moves
            // may have begun: what it still holds may be nowhere else in the
            // folder. It is neither used nor removed.
            return fail(text + untouched(copyPath, false) + "\nCausa: l'elenco " + joinPath(copyPath, kWhole) +
                        ", che l'installazione scrive quando la copia è completa e controllata, è danneggiato: " +
                        (S_ISREG(listKind) ? std::string("non si può leggere per intero")
                                           : "al suo posto c'è " + kindOf(listKind)) +
                        ", e non dice più quali file la copia conteneva. La copia non viene usata." + byHand(copyPath));
        std::vector<Entry> got;
        if (const int failed = lookInsideLeft(copy.get(), copyPath, !listed.yes, &got)) return failed;
        if (!listed.yes) {
            std::string where;
            std::string unreadable;
            if (const int error = movesShown(copy.get(), got, &where, &unreadable))
                return fail(text + untouched(copyPath, false) + " Non è stato possibile leggere " + unreadable + "." +
                            causeText(error));
            const std::string noList = "\nCausa: in " + copyPath + " manca l'elenco " + kWhole +
                                       ", che l'installazione scrive quando la copia è completa e controllata (è stato "
                                       "eliminato, o non ha mai preso il suo nome)";
            if (!where.empty())
                return fail(text + untouched(copyPath, false) + noList + ", ma nella cartella del programma c'è già " +
                            joinPath(r_.target, where) +
                            ": lo spostamento dei file della copia può essere già iniziato, e senza l'elenco non si "
                            "sa più quali file la copia conteneva. La copia non viene usata." +
                            byHand(copyPath));
            // Nothing shows that a move began: a part copy, which goes only
            // where every file of it is seen elsewhere.
            const Removal::Kept k = removal_.look(folder_.get(), kCopying, Removal::Holds::Copy);
            if (k.why == Removal::Why::Error)
                return fail(cannotRead + problemText(Problem{k.error, 0, false, k.at}, copyPath, "leggere"));
            if (k.why == Removal::Why::Changed)
                return fail(cannotRead + "\nCausa: " + keptText(copyPath, k) + ". Avviare di nuovo.");
            if (k) {
                std::string original;
                int error = 0;
                if (!originalOf(k.at, false, &original, &error)) return fail(cannotRead + causeText(error));
                if (original.empty())
                    return fail(text + untouched(copyPath, false) + noList + ", e " + keptText(copyPath, k) +
                                ". La copia non viene usata né eliminata." + byHand(copyPath));
                // The original is there, with other bytes (changed since the
                // copy was made): the copy is an older one, and nothing of it
                // was moved in.
                return fail(text + untouched(copyPath, false) + noList + ", e " + joinPath(copyPath, k.at) +
                            " non è uguale all'originale " + original +
                            ": la copia non viene usata né eliminata. Nulla mostra che lo spostamento dei suoi file "
                            "sia iniziato. Spostare " +
                            copyPath +
                            " fuori dalla cartella del programma, con tutto quello che contiene, senza eliminarla (può "
                            "contenere l'unica copia di file dell'officina), poi avviare di nuovo.");
            }
            out->part = true;
            return 0;
        }
        // A whole copy: what it still holds, and what was moved in, must be
        // what its list names.
        out->begun = !holdsAllNames(got, whole);
        Mismatch m;
        std::string errorAt;
        int error = copyAgrees(copy.get(), got, &whole, build_.get(), data_.get(), true, "", &m);
        if (error) return fail(cannotRead + causeText(error));
        if (m.kind == Mismatch::None) error = accountedFor(whole, got, folder_.get(), "", &m, &errorAt);
        if (error)
            return fail(text + " " + asItWas(true) + "." +
                        problemText(Problem{error, 0, false, errorAt}, r_.target, "leggere"));
        if (m.kind != Mismatch::None) return refuseMismatch(copyPath, m, out->begun);
        if (const int failed = refuseConflict(copyPath, got, out->begun)) return failed;
        out->whole = true;
        return 0;
    }

    // An earlier version's whole copy (kReady), left when it was cut off while
    // moving it in: taken only when it is this user's folder, holding only
    // this user's files and folders.
    int lookAtReady(LeftCopies* out) {
        struct stat st {};
        const Answer ready = present(folder_.get(), kReady, &st);
        if (ready.error) return unreadableFolder(ready.error);
        if (!ready.yes) return 0;
        const std::string readyPath = joinPath(r_.target, kReady);
        Fd fd;
        if (S_ISDIR(st.st_mode)) {
            fd = Fd(sys::openat(folder_.get(), kReady, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (!fd && errno != ENOTDIR && errno != ELOOP) return unreadableFolder(errno);
            if (fd && sys::fstat(fd.get(), &st) != 0) return unreadableFolder(errno);
        }
        // Earlier versions left a folder there, their own, never anything
        // else: what is there is someone else's, and is neither used nor
        // removed.
        if (!fd || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
            return notMadeHere(readyPath, "dove una versione precedente lasciava la cartella degli archivi copiati",
                               st.st_mode, st.st_uid);
        std::vector<Entry> got;
        if (const int failed = lookInsideLeft(fd.get(), readyPath, false, &got)) return failed;
        if (const int failed = refuseConflict(readyPath, got, true)) return failed;
        out->ready = true;
        return 0;
    }

    // Whether what a copy without its list holds (`got`, the copy open on
    // `copy`) and what the program folder holds show that moves of the copy
    // began; where, as a path in the program folder, in `where` (empty when
    // nothing shows it), or the error that kept it from being seen. A copy is
    // made only of names the folder lacks, and one that brings the earlier
    // version's files only into a folder that holds none of them: so a file of
    // the copy that the folder has too shows it, and so does, beside a copy
    // that holds any file other than the shipped ones (which an install can
    // always bring again), an archive in the folder or any file the earlier
    // version's build folder holds.
    int movesShown(int copy, const std::vector<Entry>& got, std::string* where, std::string* unreadable) {
        where->clear();
        std::string at;
        if (const int error = foundInFolder(got, folder_.get(), "", &at)) {
            *unreadable = joinPath(r_.target, at);
            return error;
        }
        if (!at.empty()) {
            *where = at;
            return 0;
        }
        bool own = false;
        if (const int error = holdsOwnFiles(copy, got, data_.get(), &shipped_, "", &own, &at)) {
            *unreadable = joinPath(joinPath(r_.target, kCopying), at);
            return error;
        }
        if (!own) return 0;
        at.clear();
        if (const int error = forEachEntry(folder_.get(), [&](const std::string& name, const struct stat& st) {
                if (!S_ISDIR(st.st_mode) && isArchiveName(name)) *where = name;
                return where->empty();
            })) {
            *unreadable = r_.target;
            return error;
        }
        if (!where->empty()) return 0;
        std::vector<Entry> brought;
        if (const Problem p = listTree(build_.get(), "", &brought, 0, isEarlierFile)) {
            if (p.error) {
                *unreadable = joinPath(r_.build, p.at);
                return p.error;
            }
            // A link or another kind of file among the earlier version's files:
            // not what an install copies, so nothing of it can have been moved.
        }
        if (const int error = foundInFolder(brought, folder_.get(), "", &at)) {
            *unreadable = joinPath(r_.target, at);
            return error;
        }
        *where = at;
        return 0;
    }

    // The first entry of the tree `entries` that the folder open on `folder`
    // has at its path too (a folder in a folder is looked into; with
    // `sameFileIsNone`, a file that is the very file there is not one), in
    // `where`; or the error that kept the folder from being read.
    int foundInFolder(const std::vector<Entry>& entries, int folder, const std::string& at, std::string* where,
                      bool sameFileIsNone = false) {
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
            if (!S_ISDIR(e.st.st_mode) || !S_ISDIR(st.st_mode)) {
                *where = path;
                return 0;
            }
            Fd inner(sys::openat(folder, e.name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (!inner) {
                *where = path;
                return errno;
            }
            if (const int error = foundInFolder(e.inside, inner.get(), path, where, sameFileIsNone)) return error;
            if (!where->empty()) return 0;
        }
        return 0;
    }

    // Whether the tree `entries` of the folder open on `dir` holds a file that
    // is not the shipped file of the same path (`shipped`, the tree of the
    // folder open on `shippedDir`, or none), whole or as far as a copy cut off
    // had written it: a file of the workshop's, or of anyone's. The first in
    // `where`; or the error that kept it from being read.
    int holdsOwnFiles(int dir, const std::vector<Entry>& entries, int shippedDir, const std::vector<Entry>* shipped,
                      const std::string& at, bool* own, std::string* where) {
        for (const Entry& e : entries) {
            const std::string path = below(at, e.name);
            const Entry* s = entryNamed(shipped, e.name);
            if (S_ISDIR(e.st.st_mode)) {
                Fd inner(sys::openat(dir, e.name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
                Fd shippedInner;
                if (inner && s && S_ISDIR(s->st.st_mode))
                    shippedInner =
                        Fd(sys::openat(shippedDir, e.name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
                if (!inner || (s && S_ISDIR(s->st.st_mode) && !shippedInner)) {
                    *where = path;
                    return errno;
                }
                if (const int error = holdsOwnFiles(inner.get(), e.inside, shippedInner ? shippedInner.get() : -1,
                                                    shippedInner ? &s->inside : nullptr, path, own, where))
                    return error;
                if (*own) return 0;
                continue;
            }
            if (s && S_ISREG(s->st.st_mode) && S_ISREG(e.st.st_mode) && e.st.st_size <= s->st.st_size) {
                const Answer same = startsLike(dir, shippedDir, e.name);
                if (same.error) {
                    *where = path;
                    return same.error;
                }
                if (same.yes) continue;
            }
            *own = true;
            *where = path;
            return 0;
        }
        return 0;
    }

    // Removes the part copy an install cut off left while it was being made.
    // What the look found removable may have changed since: the removal
    // looks again, and keeps what is not.
    int removePartCopy() {
        if (const Removal::Kept k = removal_.remove(folder_.get(), kCopying, Removal::Holds::Copy))
            return fail("Impossibile eliminare la cartella " + joinPath(r_.target, kCopying) +
                        ", rimasta da un'installazione interrotta. " + asItWas(true) + "." +
                        keptCause(r_.target, kCopying, k));
        return 0;
    }

    // The folder a new folder's install fills (".NAME.nuova", beside the
    // program folder's place), left by an install cut off: this user's folder
    // goes (with `remove`; else it is only looked at) where the removal
    // removes it whole. One that holds a file seen nowhere else is named and
    // kept, and stops the install. Anything else there is not a folder this
    // user's install made: it is named and left where the install `needs` the
    // name (a new folder's), and not looked at where it does not.
    int lookAtStage(bool needs, bool remove) {
        const std::string stage = "." + name_ + ".nuova";
        const std::string stagePath = joinPath(holderPath_, stage);
        struct stat st {};
        const Answer there = present(holder_.get(), stage, &st);
        if (there.error) return fail("Impossibile leggere la cartella " + holderPath_ + "." + causeText(there.error));
        if (!there.yes) return 0;
        const std::string cannot =
            needs ? "Impossibile creare la cartella del programma " + r_.target : cannotInstall();
        if (st.st_uid != ::geteuid()) {
            if (!needs) return 0;
            const std::string what = S_ISDIR(st.st_mode)   ? "la cartella "
                                     : S_ISLNK(st.st_mode) ? "il collegamento "
                                                           : "il file ";
            return fail(cannot + ": nella cartella " + holderPath_ +
                        ", al nome che l'installazione usa per prepararla, c'è " + what + stagePath +
                        ", che appartiene all'utente " + userName(st.st_uid) +
                        ": non è rimasto da un'installazione interrotta di questo utente, e l'installazione non lo "
                        "usa né lo elimina. Chiedere all'utente " +
                        userName(st.st_uid) +
                        " di toglierlo, oppure un amministratore lo toglie con il comando\n  sudo rm -r " +
                        shellQuoted(stagePath) +
                        "\npoi avviare di nuovo; altrimenti indicare un'altra cartella con "
                        "KAVELTO_HOME.");
        }
        if (!S_ISDIR(st.st_mode)) {
            if (!needs) return 0;
            return fail(cannot + ".\nCausa: nella cartella " + holderPath_ +
                        ", al nome che l'installazione usa per preparare la cartella del programma, c'è " +
                        kindOf(st.st_mode) + ", " + stagePath +
                        ", che nessuna installazione vi ha messo: l'installazione non usa né elimina ciò che vi si "
                        "trova. Spostarlo altrove (o eliminarlo, se non serve), poi avviare di nuovo.");
        }
        const Removal::Kept k = remove ? removal_.remove(holder_.get(), stage, Removal::Holds::Stage)
                                       : removal_.look(holder_.get(), stage, Removal::Holds::Stage);
        if (!k) return 0;
        const std::string state = needs ? " La cartella del programma non è stata creata." : " " + asItWas(true) + ".";
        if (k.why == Removal::Why::Error)
            return fail("Impossibile " + std::string(remove ? "eliminare " : "leggere ") + stagePath +
                        ", rimasta da un'installazione interrotta." + state +
                        problemText(Problem{k.error, 0, false, k.at}, stagePath, "leggere"));
        return fail(cannot + "." + state + "\nCausa: " + stagePath +
                    ", la cartella in cui un'installazione interrotta preparava la cartella del programma, non viene "
                    "usata né eliminata, perché " +
                    keptText(stagePath, k) + ". Spostare " + stagePath +
                    " altrove (o rinominarla), senza eliminarla, poi avviare di nuovo.");
    }

    // An existing program folder: the program files replaced, the shipped ones
    // added, and, when it is new to the workshop, the earlier archives copied in
    // with them, whole or not at all. Everything is prepared first; then it
    // goes in, the older program files swapped out; a move that fails takes
    // back the ones before it.
    int update() {
        // The folder that a new folder's install fills, left beside this one
        // by an install cut off just as it gave the folder its name (earlier
        // versions made the folder empty first).
        if (const int failed = lookAtStage(false, true)) return failed;
        if (const int failed = dropLeftTrial()) return failed;
        LeftCopies leftCopies;
        if (const int failed = lookAtLeftCopies(&leftCopies)) return failed;
        if (const int failed = lookAtLeftProgramParts()) return failed;
        if (leftCopies.ready)
            if (const int failed = completeCopy(kReady, false, false)) return failed;
        if (leftCopies.whole)
            if (const int failed = completeCopy(kCopying, true, leftCopies.begun)) return failed;

        std::vector<Entry> earlier;
        const Answer archives = holdsArchives(folder_.get());
        if (archives.error)
            return fail("Impossibile leggere la cartella del programma " + r_.target +
                        ": senza leggerla tutta non si può sapere se contiene già gli archivi dell'officina. " +
                        asItWas(true) + "." + causeText(archives.error));
        if (!archives.yes)
            if (const int failed = earlierFiles(&earlier)) return failed;
        if (const int refused = obstacles(earlier)) return refused;
        if (leftCopies.part)
            if (const int failed = removePartCopy()) return failed;

        bringsEarlier_ = !earlier.empty();
        const std::string copyFailed = "Impossibile copiare nella cartella del programma " + r_.target +
                                       (earlier.empty() ? " i file iniziali del programma."
                                                        : " gli archivi della versione precedente trovati in " +
                                                              r_.build + ".");
        std::vector<Entry> added;
        if (const int failed = missingShipped(shipped_, &earlier, folder_.get(), "", &added)) return failed;
        std::vector<Entry> wanted = earlier;
        mergeTree(&wanted, added);

        if (!wanted.empty()) {
            if (sys::mkdirat(folder_.get(), kCopying, 0700) != 0) return fail(copyFailed + unchanged() + causeText(errno));
            copyListed_ = false;
            Fd copy(sys::openat(folder_.get(), kCopying, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (!copy) {
                const int error = errno;
                dropPrepared();
                return fail(copyFailed + unchanged() + causeText(error));
            }
            // A disk on which nothing could be moved in is told before
            // anything is copied, never after a whole copy that would wait
            // there for ever.
            if (const int error = triedMove(removal_, copy.get())) {
                copy.reset();
                dropPrepared();
                return fail(copyFailed + unchanged() + causeText(error));
            }
            if (!earlier.empty())
                talk_.say("Kavelto: copia nella cartella " + r_.target + " degli archivi trovati in " + r_.build +
                          "...");
            Problem p = copyTree(build_.get(), earlier, copy.get(), "");
            const std::string from = p ? r_.build : r_.data;
            if (!p) p = copyTree(data_.get(), added, copy.get(), "");
            if (p) {
                copy.reset();
                dropPrepared();
                return fail(copyFailed +
                            (earlier.empty() ? unchanged()
                                             : " " + asItWas(true) +
                                                   ", perché il programma non parta con una parte sola degli "
                                                   "archivi: " +
                                                   kept()) +
                            problemText(p, from, "copiare"));
            }
            std::vector<Entry> copied;
            const std::string disagrees = verify(copy.get(), wanted, joinPath(r_.target, kCopying), &copied);
            if (!disagrees.empty()) {
                copy.reset();
                dropPrepared();
                return fail(copyFailed + unchanged() + disagrees);
            }
            // Compared with the original: its list goes in last, and with it
            // the copy is whole. It names the copy's own files, by number too.
            copyListed_ = true;  // from here on the list may stand at its name
            if (const int error = writeWholeList(removal_, copy.get(), copied)) {
                copy.reset();
                dropPrepared();
                return fail(copyFailed + unchanged() + causeText(error));
            }
        }
        if (const Failure failure = copyPrograms(folder_.get())) {
            dropPrepared();
            return fail(failure.head + unchanged() + failure.cause);
        }
        if (!wanted.empty()) step("copy whole");

        // Everything is ready: in it goes.
        std::vector<Move> moves;
        auto folder = std::make_shared<Fd>(sys::dupCloexec(folder_.get()));
        if (!*folder) {
            const int error = errno;
            dropPrepared();
            return fail(copyFailed + unchanged() + causeText(error));
        }
        if (!wanted.empty()) {
            auto copy = std::make_shared<Fd>(
                sys::openat(folder_.get(), kCopying, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            Problem p;
            if (!*copy) {
                p.error = errno;
                p.at = kCopying;
            } else {
                p = moveTree(copy, folder, "", &moves, true);
            }
            if (p) return giveUp(&moves, copyFailed, p);
        }
        for (const Entry& e : programs_) {
            Move::Kind kind = Move::Swapped;
            if (const int error = putProgram(e.name, &kind)) {
                // In place, though under its temporary name too: one to take back.
                if (kind == Move::AddedUnderBoth) moves.push_back({folder, folder, e.name, Move::Added});
                Problem p;
                p.error = error;
                p.at = e.name;
                return giveUp(&moves, "Impossibile sostituire " + e.name + " nella cartella del programma " +
                                           r_.target + ".",
                              p);
            }
            moves.push_back({folder, folder, e.name, kind});
            step("replaced " + e.name);
        }

        // In place: the older program files and the emptied copy go.
        int left = 0;
        std::string leftName;
        for (const Entry& e : programs_) {
            for (const std::string& part : {programPart(e.name), programOld(e.name)}) {
                if (const Removal::Kept k = removal_.remove(folder_.get(), part, Removal::Holds::Program)) {
                    left = k.error ? k.error : EEXIST;
                    leftName = part;
                }
            }
        }
        Removal::Kept copyKept;
        if (!wanted.empty() && (copyKept = dropCopy())) {
            left = copyKept.error;
            leftName = kCopying;
        }
        // Something that appeared in the emptied copy meanwhile is no file of
        // the install's, and stays: the program is in place, but the install
        // does not end as done.
        std::string keptInCopy;
        if (copyKept && !copyKept.error)
            keptInCopy = "Kavelto: il programma è stato installato nella cartella " + r_.target + ", ma " +
                         joinPath(r_.target, kCopying) + " non viene eliminata, perché " +
                         keptText(joinPath(r_.target, kCopying), copyKept) + byHand(joinPath(r_.target, kCopying));
        else if (left)
            warn("Kavelto: il programma è stato installato nella cartella " + r_.target +
                 ", ma non è stato possibile eliminare " + joinPath(r_.target, leftName) +
                 ", rimasto dall'installazione: lo elimina il prossimo avvio." + causeText(left));
        // The folder's own changes, and its name in the folder that holds it,
        // which a first install whose last sync failed may have left
        // unconfirmed (this run is then its repeat).
        int unsynced = syncFd(folder_.get());
        if (!unsynced) unsynced = syncFd(holder_.get());
        if (unsynced) {
            warn("Kavelto: il programma è stato messo nella cartella " + r_.target +
                 ", ma il sistema non ha confermato che l'aggiornamento sia stato scritto sul disco e resista a "
                 "un'interruzione di corrente: avviare di nuovo per ripeterlo." +
                 causeText(unsynced));
            return kNotConfirmed;
        }
        if (const int moved = stillInPlace()) return moved;
        if (!keptInCopy.empty()) return fail(keptInCopy);
        done(std::string("Kavelto: programma ") + (hasProgram_ ? "aggiornato" : "installato") + " nella cartella " +
             r_.target +
             (earlier.empty() ? "." : ", con gli archivi trovati in " + r_.build + "."));
        return 0;
    }

    // Puts the new program file `name`, at its temporary name, in place:
    // swapped with the older one, or moved in where there is none. On a disk
    // that cannot swap two names, it goes over the older one by a rename, which
    // replaces it whole at once, the older one kept meanwhile under a second
    // name (where the disk takes links) for a move taken back. 0, with how in
    // `kind`, or the error.
    int putProgram(const std::string& name, Move::Kind* kind) {
        const std::string part = programPart(name);
        *kind = Move::Swapped;
        if (sys::renameat2(folder_.get(), part.c_str(), folder_.get(), name.c_str(), RENAME_EXCHANGE) == 0) return 0;
        if (errno != ENOENT && errno != EINVAL) return errno;
        if (errno == EINVAL) {
            const std::string old = programOld(name);
            if (const Removal::Kept k = removal_.remove(folder_.get(), old, Removal::Holds::Program))  // left by a run cut off
                return k.error ? k.error : EEXIST;
            if (sys::linkat(folder_.get(), name.c_str(), folder_.get(), old.c_str(), 0) == 0) {
                *kind = Move::Kept;
                if (sys::renameat(folder_.get(), part.c_str(), folder_.get(), name.c_str()) == 0) return 0;
                const int error = errno;
                removal_.removeSecondName(folder_.get(), old, folder_.get(), name);
                return error;
            }
            if (errno == EPERM || errno == EOPNOTSUPP) {  // a disk without links
                *kind = Move::Replaced;
                if (sys::renameat(folder_.get(), part.c_str(), folder_.get(), name.c_str()) == 0) return 0;
                return errno;
            }
            if (errno != ENOENT) return errno;
        }
        *kind = Move::Added;  // none there yet
        bool bothNames = false;
        const int error = renameNoReplace(removal_, folder_.get(), part, folder_.get(), name, &bothNames);
        if (bothNames) *kind = Move::AddedUnderBoth;
        return error;
    }

    // A move in that failed: the moves before it are taken back, and what was
    // prepared goes; the folder is as it was. What cannot be taken back is
    // said as it is: the files of the copy already in the folder (the rest of
    // the copy, whole, stays for the next run to move in), the program files
    // already new.
    int giveUp(std::vector<Move>* moves, const std::string& text, const Problem& p) {
        bool copyIn = false;
        std::vector<std::string> programsIn;
        while (!moves->empty()) {
            const Move m = moves->back();
            moves->pop_back();
            int r = 0;
            switch (m.kind) {
            case Move::Moved:
                r = moveNoReplace(removal_, m.to->get(), m.name, m.from->get());
                break;
            case Move::Swapped:
                r = sys::renameat2(m.from->get(), programPart(m.name).c_str(), m.to->get(), m.name.c_str(),
                                   RENAME_EXCHANGE);
                break;
            case Move::Added:
            case Move::AddedUnderBoth:
                r = renameNoReplace(removal_, m.to->get(), m.name, m.from->get(), programPart(m.name));
                break;
            case Move::Kept:
                r = sys::renameat(m.from->get(), programOld(m.name).c_str(), m.to->get(), m.name.c_str());
                break;
            case Move::Replaced:
                r = -1;  // the older file is gone: the new one stays
                break;
            }
            if (r == 0) continue;
            if (m.kind == Move::Moved)
                copyIn = true;
            else
                programsIn.insert(programsIn.begin(), m.name);
        }
        if (!copyIn && programsIn.empty()) {
            dropPrepared();
            return fail(text + unchanged() + problemText(p, r_.target, "spostare"));
        }
        std::string state;
        left_.clear();
        leftError_ = 0;
        if (copyIn)
            state += " Una parte dei file copiati è già nella cartella del programma: il resto è in " +
                     joinPath(r_.target, kCopying) + ", e il prossimo avvio completa lo spostamento.";
        else
            dropCopyNoting();
        if (!left_.empty())
            state += std::string(left_.size() == 1 ? " Vi resta anche " : " Vi restano anche ") + leftText() + ".";
        if (!programsIn.empty()) {
            std::string names;
            for (size_t i = 0; i < programsIn.size(); ++i)
                names += (i == 0 ? "" : i + 1 == programsIn.size() ? " e " : ", ") + programsIn[i];
            state += std::string(" Il programma è aggiornato solo in parte: ") + names +
                     (programsIn.size() == 1 ? " è già quello nuovo" : " sono già quelli nuovi") +
                     ", il resto no. Avviare di nuovo per completare l'aggiornamento.";
        }
        return fail(text + state + problemText(p, r_.target, "spostare"));
    }

    // How the folder is when this run moved nothing of a left copy (at
    // `copyPath`): as it was, but for what this run moved in before it; or,
    // when an install cut off had `begun` to move it in, with that part in it.
    std::string untouched(const std::string& copyPath, bool begun) const {
        if (begun)
            return " Una parte dei file di " + copyPath +
                   " è già nella cartella del programma, spostata da un'installazione interrotta; il resto è ancora "
                   "lì.";
        return completed_ ? " " + asItWas(true) + "." : " Nulla è stato spostato.";
    }

    // Ends the move into the program folder of a whole copy (`name`) that a
    // run cut off left, never over a file of the folder's: one that holds its
    // list (`listed`), which agreed with it (`begun`: some of what it names
    // was moved in already), or an earlier version's, which its name said
    // whole.
    int completeCopy(const char* name, bool listed, bool begun) {
        auto folder = std::make_shared<Fd>(sys::dupCloexec(folder_.get()));
        auto copy =
            std::make_shared<Fd>(sys::openat(folder_.get(), name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        const std::string copyPath = joinPath(r_.target, name);
        const std::string text = cannotMoveIn(copyPath);
        if (!*folder || !*copy) return fail(text + " " + asItWas(true) + "." + causeText(errno));
        std::vector<Move> moves;
        const Problem p = moveTree(copy, folder, "", &moves, true);
        if (!moves.empty()) completed_ = true;
        if (p) {
            // What of this copy is in the folder now.
            const std::string part = " Una parte dei file di " + copyPath +
                                     " è già stata spostata nella cartella del programma, il resto è ancora lì";
            const std::string state = moves.empty() ? untouched(copyPath, begun) : part + ".";
            if (p.error == EEXIST)
                return fail(text + state + " Nella cartella del programma c'è già " +
                            joinPath(r_.target, p.at) +
                            ", che la copia non sostituisce: nessuno dei due è stato toccato. Controllare quale dei "
                            "due tenere e spostare altrove l'altro, poi avviare di nuovo.");
            if (p.error == kNoMoveWithoutReplace)
                return fail(text + state +
                            " Su questo disco nessun avvio può completare lo spostamento." +
                            problemText(p, copyPath, "spostare"));
            return fail(text + (moves.empty() && !begun ? " " + asItWas(true) + ", e il prossimo avvio ripete lo spostamento."
                                                        : part + ", e il prossimo avvio completa lo spostamento.") +
                        problemText(p, copyPath, "spostare"));
        }
        copy.reset();
        copyListed_ = listed;
        const Removal::Kept k = listed ? dropCopy() : removal_.remove(folder_.get(), name, Removal::Holds::Copy);
        if (k && k.why == Removal::Why::Error)
            return fail("Kavelto: i file che un'installazione interrotta aveva copiato sono stati spostati nella "
                        "cartella del programma " +
                        r_.target + ", ma non è stato possibile eliminare " + copyPath +
                        ", ormai vuota: la elimina il prossimo avvio." + causeText(k.error));
        if (k)
            // Something appeared in it meanwhile, which is no file of the
            // install's.
            return fail("Kavelto: i file che un'installazione interrotta aveva copiato sono stati spostati nella "
                        "cartella del programma " +
                        r_.target + ", ma " + copyPath + " non viene eliminata, perché " + keptText(copyPath, k) +
                        "." + byHand(copyPath));
        step("completed");
        return 0;
    }

    // Checking only, an existing folder (under its lock): what the install
    // would refuse there before it copies anything is refused now, before the
    // build, not minutes after it; nothing is changed. Then whether an update
    // could bring into it what it has to. A disk that takes neither a rename
    // that refuses to replace nor links can take no file into an existing
    // folder: an update that has any to bring in is refused now too. What it
    // would bring in: what an install cut off left to move in, the earlier
    // version's archives, the shipped files the folder lacks. The trial is
    // made in a folder of its own, removed after it (one left by a check cut
    // off goes first).
    int checkDisk() {
        if (const int failed = lookAtStage(false, false)) return failed;
        if (const int failed = dropLeftTrial()) return failed;
        LeftCopies left;
        if (const int failed = lookAtLeftCopies(&left)) return failed;
        if (const int failed = lookAtLeftProgramParts()) return failed;
        // Once what an install cut off left is moved in, the folder holds what
        // it brought: the earlier version's archives are looked for only
        // where there is none.
        std::vector<Entry> earlier;
        if (!left.ready && !left.whole) {
            const Answer archives = holdsArchives(folder_.get());
            if (archives.error)
                return unreadableFolder(archives.error);
            if (!archives.yes)
                if (const int failed = earlierFiles(&earlier)) return failed;
        }
        if (const int refused = obstacles(earlier)) return refused;
        std::vector<Entry> added;
        if (const int failed = missingShipped(shipped_, &earlier, folder_.get(), "", &added)) return failed;
        const bool brings = left.ready || left.whole || !earlier.empty() || !added.empty();
        if (!brings) return 0;

        const std::string cannot = "Impossibile controllare se il disco della cartella del programma " + r_.target +
                                   " può ricevere i file dell'aggiornamento.";
        if (sys::mkdirat(folder_.get(), kTrial, 0700) != 0) return fail(cannot + causeText(errno));
        Fd trial(sys::openat(folder_.get(), kTrial, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        const int error = trial ? triedMove(removal_, trial.get()) : errno;
        trial.reset();
        if (const Removal::Kept k = removal_.remove(folder_.get(), kTrial, Removal::Holds::Trial)) {
            left_.push_back("la cartella nascosta " + std::string(kTrial) +
                            (k.error ? std::string(" (la elimina il prossimo avvio)")
                                     : ", perché " + keptText(joinPath(r_.target, kTrial), k)));
            leftError_ = k.error;
            if (!error) return fail(cannot + " " + asItWas(true) + "." + keptCause(r_.target, kTrial, k));
        }
        if (error == kNoMoveWithoutReplace)
            return fail(cannotInstall() +
                        ": l'aggiornamento vi deve portare dei file (gli archivi della versione precedente, i file "
                        "iniziali del programma che mancano, o quelli che un'installazione interrotta aveva copiato), "
                        "e su questo disco non si può. " +
                        asItWas(true) + "." + causeText(error));
        if (error) return fail(cannot + " " + asItWas(true) + "." + causeText(error));
        return 0;
    }

    // Removes the trial folder a check cut off left in the program folder:
    // this user's folder, holding nothing but what a trial makes. Anything
    // else at its name is named and left, by the install and by the check
    // alike.
    int dropLeftTrial() {
        struct stat st {};
        const Answer there = present(folder_.get(), kTrial, &st);
        if (there.error)
            return unreadableFolder(there.error);
        if (!there.yes) return 0;
        const std::string trialPath = joinPath(r_.target, kTrial);
        Removal::Kept k;
        if (S_ISDIR(st.st_mode) && st.st_uid == ::geteuid()) {
            k = removal_.remove(folder_.get(), kTrial, Removal::Holds::Trial);
            if (!k) return 0;
            if (k.why == Removal::Why::Error)
                return fail("Impossibile eliminare " + trialPath + ", rimasta da un controllo interrotto. " +
                            asItWas(true) + "." + problemText(Problem{k.error, 0, false, k.at}, trialPath, "leggere"));
        }
        const std::string what =
            k ? "una cartella, e " + keptText(trialPath, k)
              : kindOf(st.st_mode) + (st.st_uid != ::geteuid() ? " dell'utente " + userName(st.st_uid) : std::string());
        return fail(cannotInstall() + ": " + asItWas(false) + ".\nCausa: al nome " + trialPath +
                    ", dove il controllo del disco prova a spostare un file, c'è " + what +
                    ", che nessun controllo vi ha messo: non viene usato né eliminato. Spostarlo altrove (o "
                    "eliminarlo, se non serve), poi avviare di nuovo.");
    }

    // Checking only, a folder not made yet (under the lock of the folder that
    // will hold it): what its install would refuse before it copies anything
    // is refused now, the earlier version's files and what stands at the
    // name the new folder is prepared under; nothing is changed.
    int checkFresh() {
        std::vector<Entry> earlier;
        if (const int failed = earlierFiles(&earlier)) return failed;
        return lookAtStage(true, false);
    }

    // A program folder not made yet: filled under a temporary name beside its
    // place, checked, and renamed into place once everything is in it.
    int fresh() {
        const std::string stage = "." + name_ + ".nuova";
        const std::string stagePath = joinPath(holderPath_, stage);
        const std::string making = "Impossibile creare la cartella del programma " + r_.target + ".";
        std::vector<Entry> earlier;
        if (const int failed = earlierFiles(&earlier)) return failed;
        // What an install cut off left at the temporary name goes first, as
        // far as the removal lets it; what else is there is named and left.
        if (const int failed = lookAtStage(true, true)) return failed;
        for (int attempt = 0;; ++attempt) {
            if (sys::mkdirat(holder_.get(), stage.c_str(), 0700) == 0) break;
            if (errno != EEXIST || attempt >= 3) return fail(making + causeText(errno));
            // Something appeared at the name meanwhile: it is looked at again.
            if (const int failed = lookAtStage(true, true)) return failed;
        }
        Fd made(sys::openat(holder_.get(), stage.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        struct stat st {};
        if (!made || sys::fstat(made.get(), &st) != 0) {
            const int error = errno;
            made.reset();
            removal_.remove(holder_.get(), stage, Removal::Holds::Made);  // the empty folder just made
            return fail(making + causeText(error));
        }
        if (st.st_uid != ::geteuid())
            return fail(making + " Durante l'installazione è comparso qualcosa al suo posto: avviare di nuovo.");
        step("staged");
        const std::string unchanged = earlier.empty() ? " La cartella del programma non è stata creata."
                                                      : " La cartella del programma non è stata creata: " + kept();
        int failed = 0;
        if (!earlier.empty()) {
            talk_.say("Kavelto: copia nella cartella " + r_.target + " degli archivi trovati in " + r_.build + "...");
            if (const Problem p = copyTree(build_.get(), earlier, made.get(), ""))
                failed = fail("Impossibile copiare nella nuova cartella del programma " + r_.target +
                              " gli archivi della versione precedente trovati in " + r_.build +
                              ". La cartella del programma non è stata creata, perché il programma non parta "
                              "con una parte sola degli archivi: " +
                              kept() + problemText(p, r_.build, "copiare"));
        }
        std::vector<Entry> wanted = earlier;
        for (const Entry& e : programs_) {
            if (failed) break;
            if (const Problem p = copyEntry(removal_, build_.get(), e, made.get(), e.name, e.name)) {
                failed = fail("Impossibile copiare " + e.name + " nella cartella del programma " + r_.target + "." +
                              unchanged + problemText(p, r_.build, "copiare"));
                break;
            }
            if (e.name == "kavelto") {
                Fd file(sys::openat(made.get(), e.name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
                if (!file || sys::fchmod(file.get(), 0755) != 0) {
                    failed = fail("Impossibile copiare kavelto nella cartella del programma " + r_.target + "." +
                                  unchanged + causeText(errno));
                    break;
                }
            }
            step("copied " + e.name);
        }
        mergeTree(&wanted, programs_);
        std::vector<Entry> added;
        if (!failed) failed = missingShipped(shipped_, &wanted, -1, "", &added);
        if (!failed)
            if (const Problem p = copyTree(data_.get(), added, made.get(), ""))
                failed = fail("Impossibile copiare i file iniziali nella cartella del programma " + r_.target + "." +
                              unchanged + problemText(p, r_.data, "copiare"));
        mergeTree(&wanted, added);
        if (!failed) {
            const std::string disagrees = verify(made.get(), wanted, stagePath);
            if (!disagrees.empty()) failed = fail(making + unchanged + disagrees);
        }
        if (!failed && sys::fchmod(made.get(), 0755) != 0) failed = fail(making + unchanged + causeText(errno));
        if (!failed)
            if (const int error = syncFd(made.get())) failed = fail(making + unchanged + causeText(error));
        // The folder filled under the temporary name goes when the install
        // stops short of giving it its name; what cannot go is said.
        const auto dropStage = [&] {
            made.reset();
            if (const Removal::Kept k = removal_.remove(holder_.get(), stage, Removal::Holds::Made))
                fail("Kavelto: non è stato possibile eliminare " + stagePath +
                     ", la cartella in cui l'installazione preparava la cartella del programma" +
                     (k.error ? ": la elimina il prossimo avvio." + causeText(k.error)
                              : ", perché " + keptText(stagePath, k) + ". Spostare " + stagePath +
                                    " altrove (o rinominarla), senza eliminarla, poi avviare di nuovo."));
        };
        if (failed) {
            dropStage();
            return failed;
        }
        // Into place, never over anything that appeared meanwhile at its name.
        if (const int error = moveStage(stage)) {
            const int refused =
                error == EEXIST || error == ENOTEMPTY
                    ? fail(making + " Durante l'installazione è comparso qualcosa al suo posto: avviare di nuovo.")
                    : fail(making + unchanged + causeText(error));
            dropStage();
            return refused;
        }
        step("renamed");
        placed_ = st;
        if (const int error = syncFd(holder_.get())) {
            warn("Kavelto: la nuova cartella del programma " + r_.target +
                 " è al suo posto, ma il sistema non ha confermato che sia stata scritta sul disco e resista a "
                 "un'interruzione di corrente: avviare di nuovo per ripetere l'installazione." +
                 causeText(error));
            return kNotConfirmed;
        }
        if (const int moved = stillInPlace()) return moved;
        done(std::string("Kavelto: programma installato nella nuova cartella ") + r_.target +
             (earlier.empty() ? "." : ", con gli archivi trovati in " + r_.build + "."));
        return 0;
    }

    // Whether the folder the program was put in is still the one its path
    // names: renamed or moved meanwhile (by the user, by another program), the
    // program is not where the command that follows starts it from. 0; 1, a
    // message having said where it is not; kNotConfirmed when the system did
    // not answer.
    int stillInPlace() {
        struct stat now {};
        const int error = sys::stat(r_.target.c_str(), &now) == 0 ? 0 : errno;
        if (!error && now.st_dev == placed_.st_dev && now.st_ino == placed_.st_ino) return 0;
        const bool gone = error == ENOENT || error == ENOTDIR;
        if (error && !gone) {
            warn("Kavelto: il programma è stato messo nella cartella del programma, ma non è stato possibile "
                 "controllare che sia ancora al suo posto, " +
                 r_.target + ": avviare di nuovo per ripetere l'installazione." + causeText(error));
            return kNotConfirmed;
        }
        return fail("Kavelto: il programma è stato messo nella cartella del programma, ma durante l'installazione "
                    "la cartella " +
                    r_.target + " è stata rinominata o spostata: ora a quel nome " +
                    (gone ? std::string("non c'è nulla") : "c'è un'altra cartella") +
                    ". Il programma non viene avviato da lì. Controllare dove si trova ora la cartella del "
                    "programma, rimetterla al suo nome (oppure indicare il nuovo con KAVELTO_HOME), poi avviare di "
                    "nuovo.");
    }

    // The filled folder `stage` to the program folder's name, never over
    // anything there.
    int moveStage(const std::string& stage) { return renameNoReplace(removal_, holder_.get(), stage, holder_.get(), name_); }

    const InstallRequest& r_;
    const InstallTalk& talk_;
    Fd build_;
    Fd data_;
    Fd holder_;
    std::string holderPath_;
    std::string name_;
    Fd folder_;
    bool completed_ = false;  // this run moved in what an install cut off had copied
    bool bringsEarlier_ = false;     // this update brings in the build folder's archives
    std::vector<std::string> left_;  // what this run prepared and could not remove, in words
    int leftError_ = 0;              // why the first of those could not be removed
    bool copyListed_ = false;        // the copy in the folder got its list (or came with one)
    bool hasProgram_ = false;        // the existing folder holds a program already
    Removal removal_;
    struct stat placed_ {};   // the program folder, as the check found it or the install made it
    std::vector<Entry> programs_;
    std::vector<Entry> shipped_;
};

}  // namespace

int install(const InstallRequest& request, const InstallTalk& talk) { return Installer(request, talk).run(); }

}  // namespace kv::install
