#include "install/moves.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>

#include <cerrno>

#include "install/fd.h"
#include "install/folder_entries.h"
#include "install/install_names.h"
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

}  // namespace kv::install
