// Moves that never replace what stands at their new name (moves.h): a
// rename that refuses to replace, or a link and an unlink where the disk has
// none; the program files swapped in, and the moves taken back after a
// failure. Nothing here moves over a file, and nothing is removed but
// through Removal.
#include "install/moves.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "install/fd.h"
#include "install/disk_writes.h"
#include "install/folder_entries.h"
#include "install/install_names.h"
#include "install/read_all.h"
#include "install/same_bytes.h"
#include "install/step.h"
#include "install/sys.h"
#include "install/words.h"
#include "install/write_all.h"

namespace kv::install {

namespace {

// Whether the names `name` of `dir` and the file open on `fd` (as `st` shows
// it) are still one file.
Answer stillNamed(int dir, const std::string& name, const struct stat& st) {
    struct stat now {};
    if (sys::fstatat(dir, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0) return Answer{false, errno};
    return Answer{now.st_dev == st.st_dev && now.st_ino == st.st_ino, 0};
}

// The bytes of `source` from `at` on, written at the end of `copy`.
int copyRest(int source, int copy, off_t at) {
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const ssize_t n = readUpTo(sys::pread, source, buffer.data(), buffer.size(), at);
        if (n < 0) return errno;
        if (n == 0) return 0;
        if (const int error = writeAll(sys::write, copy, buffer.data(), size_t(n))) return error;
        at += n;
    }
}

}  // namespace

namespace {

// moveByCopy, or, with `keep`, the copy alone: the original stays.
int copyNoReplace(Removal& removal, int from, const std::string& name, int to, const std::string& as, bool keep,
                  bool* bothNames) {
    if (bothNames) *bothNames = false;
    Fd source(sys::openat(from, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!source) return errno;
    struct stat st {};
    if (sys::fstat(source.get(), &st) != 0) return errno;
    if (!S_ISREG(st.st_mode)) return EINVAL;
    // Made here, never over anything: what stands at the name is either a
    // copy that a run cut off left, or no copy of this file.
    Fd copy(sys::openat(to, as.c_str(), O_RDWR | O_APPEND | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    const bool madeNow = copy.valid();
    struct stat made {};
    // A copy this run made goes again where the move fails before the
    // original's name went (the original is whole where it was); one a cut
    // left stays, for the next move to write on.
    const auto failed = [&](int error) {
        if (madeNow) {
            copy.reset();
            removal.remove(to, as, Removal::Holds::Made);
        }
        return error;
    };
    if (!madeNow) {
        if (errno != EEXIST) return errno;
        // A copy cut off is this user's regular file of one name holding the
        // first bytes of the original (all of them where only the original's
        // name was still to go): it is written on to its end. Anything else
        // there is not this move's.
        copy = Fd(sys::openat(to, as.c_str(), O_RDWR | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        if (!copy) return errno == ELOOP || errno == ENXIO || errno == EISDIR ? EEXIST : errno;
        if (sys::fstat(copy.get(), &made) != 0) return errno;
        if (!S_ISREG(made.st_mode) || made.st_uid != ::geteuid() || made.st_nlink != 1) return EEXIST;
        const Comparison first = sameContent(copy.get(), source.get(), false);
        if (first.error) return first.error;
        if (!first.yes) return EEXIST;
    } else {
        // Made by this run: its own, as the original was.
        if (const int error = removal.noteMade(copy.get())) return failed(error);
        if (sys::fstat(copy.get(), &made) != 0) return failed(errno);
    }
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    if (const int error = copyRest(source.get(), copy.get(), made.st_size)) return failed(error);
    if (const int error = setMode(copy.get(), st.st_mode & 07777)) return failed(error);
    if (sys::futimens(copy.get(), times) != 0) return failed(errno);
    if (const int error = syncFd(copy.get())) return failed(error);
    // The original's name goes only once its bytes are all seen in the copy,
    // on the disk.
    const Comparison same = sameContent(copy.get(), source.get());
    if (same.error) return failed(same.error);
    if (!same.yes) return failed(EIO);
    if (sys::close(copy.release()) != 0) return failed(errno);
    if (const int error = syncFd(to)) return failed(error);
    if (keep) return 0;
    const Answer still = stillNamed(from, name, st);
    if (still.error || !still.yes) return failed(still.error ? still.error : ESTALE);
    if (sys::unlinkat(from, name.c_str(), 0) != 0) return failed(errno);
    // Moved: a sync that fails now leaves the file in `to`, where a move
    // taken back finds it.
    if (const int error = syncFd(from)) {
        if (bothNames) *bothNames = true;
        return error;
    }
    return 0;
}

}  // namespace

int moveByCopy(Removal& removal, int from, const std::string& name, int to, const std::string& as, bool* bothNames) {
    return copyNoReplace(removal, from, name, to, as, false, bothNames);
}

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

int renameNoReplace(Removal& removal, int from, const std::string& name, int to, const std::string& as, bool* bothNames,
                    bool byCopy) {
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
        if (error == EPERM || error == EOPNOTSUPP || error == ENOSYS)
            return byCopy ? moveByCopy(removal, from, name, to, as, bothNames) : EOPNOTSUPP;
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

int moveNoReplace(Removal& removal, int from, const std::string& name, int to, bool* bothNames) {
    return renameNoReplace(removal, from, name, to, name, bothNames);
}

Problem moveTree(Removal& removal, const std::shared_ptr<Fd>& from, const std::shared_ptr<Fd>& to,
                 const std::string& at, std::vector<Move>* moves, bool skipLists) {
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
        const int error = moveNoReplace(removal, from->get(), name, to->get(), &bothNames);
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
        auto target =
            std::make_shared<Fd>(sys::openat(to->get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!*inner || !*target) {
            p.error = errno;
            p.at = path;
            return p;
        }
        if ((p = moveTree(removal, inner, target, path, moves))) return p;
    }
    return p;
}

int putProgram(Removal& removal, int folder, const std::string& name, Move::Kind* kind) {
    const std::string part = programPart(name);
    *kind = Move::Swapped;
    if (sys::renameat2(folder, part.c_str(), folder, name.c_str(), RENAME_EXCHANGE) == 0) return 0;
    if (errno != ENOENT && errno != EINVAL) return errno;
    if (errno == EINVAL) {
        const std::string old = programOld(name);
        if (const Removal::Kept k = removal.remove(folder, old, Removal::Holds::Program))  // left by a run cut off
            return k.error ? k.error : EEXIST;
        if (sys::linkat(folder, name.c_str(), folder, old.c_str(), 0) == 0) {
            *kind = Move::Kept;
            if (sys::renameat(folder, part.c_str(), folder, name.c_str()) == 0) return 0;
            const int error = errno;
            removal.removeSecondName(folder, old, folder, name);
            return error;
        }
        if (errno == EPERM || errno == EOPNOTSUPP) {
            // A disk without links: the older one is kept by a copy under
            // its second name, so that the update can still be taken back.
            const int copied = copyNoReplace(removal, folder, name, folder, old, true, nullptr);
            if (copied == 0) {
                *kind = Move::Kept;
                if (sys::renameat(folder, part.c_str(), folder, name.c_str()) == 0) return 0;
                const int error = errno;
                removal.remove(folder, old, Removal::Holds::Made);
                return error;
            }
            if (copied != ENOENT) return copied;
        } else if (errno != ENOENT) {
            return errno;
        }
    }
    *kind = Move::Added;  // none there yet
    bool bothNames = false;
    const int error = renameNoReplace(removal, folder, part, folder, name, &bothNames);
    if (bothNames) *kind = Move::AddedUnderBoth;
    return error;
}

NotTakenBack takeBack(Removal& removal, std::vector<Move>* moves) {
    NotTakenBack back;
    while (!moves->empty()) {
        const Move m = moves->back();
        moves->pop_back();
        int r = 0;
        switch (m.kind) {
        case Move::Moved:
            r = moveNoReplace(removal, m.to->get(), m.name, m.from->get());
            break;
        case Move::Swapped:
            r = sys::renameat2(m.from->get(), programPart(m.name).c_str(), m.to->get(), m.name.c_str(),
                               RENAME_EXCHANGE);
            break;
        case Move::Added:
        case Move::AddedUnderBoth:
            r = renameNoReplace(removal, m.to->get(), m.name, m.from->get(), programPart(m.name));
            break;
        case Move::Kept:
            r = sys::renameat(m.from->get(), programOld(m.name).c_str(), m.to->get(), m.name.c_str());
            break;
        }
        if (r == 0) continue;
        if (m.kind == Move::Moved)
            back.copyIn = true;
        else
            back.programsIn.insert(back.programsIn.begin(), m.name);
    }
    return back;
}

}  // namespace kv::install
