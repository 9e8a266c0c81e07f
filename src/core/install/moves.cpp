// Moves that never replace what stands at their new name (moves.h): a
// rename that refuses to replace, or a link and an unlink where the disk has
// none; the program files swapped in, and the moves taken back after a
// failure. Nothing here moves over a file, and nothing is removed but
// through Removal.
#include "install/moves.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "install/fd.h"
#include "install/folder_entries.h"
#include "install/install_names.h"
#include "install/step.h"
#include "install/sys.h"
#include "install/words.h"

namespace kv::install {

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

int renameNoReplace(Removal& removal, int from, const std::string& name, int to, const std::string& as,
                    bool* bothNames) {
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
        if (errno == EPERM || errno == EOPNOTSUPP) {  // a disk without links
            *kind = Move::Replaced;
            if (sys::renameat(folder, part.c_str(), folder, name.c_str()) == 0) return 0;
            return errno;
        }
        if (errno != ENOENT) return errno;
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
        case Move::Replaced:
            r = -1;  // the older file is gone: the new one stays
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
