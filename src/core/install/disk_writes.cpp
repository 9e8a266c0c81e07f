// Writes that must reach the disk (disk_writes.h): a sync, the permissions
// given on a descriptor, and the trial, in a folder the install made for it,
// of whether the disk keeps them. Nothing here writes a file's bytes or
// removes anything but through Removal.
#include "install/disk_writes.h"

#include <fcntl.h>

#include <cerrno>

#include "install/fd.h"
#include "install/install_names.h"
#include "install/removal.h"
#include "install/sys.h"
#include "install/words.h"

namespace kv::install {

int syncFd(int fd) {
    const int r = sys::fsync(fd);
    if (r == 0 || errno == EINVAL || errno == EROFS || errno == ENOTSUP) return 0;
    return errno;
}

int setMode(int fd, mode_t mode) {
    if (sys::fchmod(fd, mode) == 0) return 0;
    // What this user made is this user's to change: a refusal comes from the
    // disk, as one that knows no permissions (ENOTSUP) says outright.
    return errno == EPERM || errno == ENOTSUP ? kPermissionsRefused : errno;
}

int makeRunnable(int dir, const std::string& name) {
    Fd file(sys::openat(dir, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!file) return errno;
    if (const int error = setMode(file.get(), 0755)) return error;
    return syncFd(file.get());
}

int triedPermissions(Removal& removal, int dir) {
    // The empty file a trial cut off left goes first.
    if (const Removal::Kept k = removal.remove(dir, kTried, Removal::Holds::Made)) return k.error ? k.error : EEXIST;
    Fd file(sys::openat(dir, kTried, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!file) return errno;
    int error = removal.noteMade(file.get());
    for (const mode_t mode : {mode_t(0644), mode_t(0755)})
        if (!error) error = setMode(file.get(), mode);
    if (sys::close(file.release()) != 0 && !error) error = errno;
    if (const Removal::Kept k = removal.remove(dir, kTried, Removal::Holds::Made))
        if (!error) error = k.error ? k.error : EEXIST;
    return error;
}

}  // namespace kv::install
