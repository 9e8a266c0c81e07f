#include "install/disk_writes.h"

#include <fcntl.h>

#include <cerrno>

#include "install/fd.h"
#include "install/sys.h"

namespace kv::install {

int syncFd(int fd) {
    const int r = sys::fsync(fd);
    if (r == 0 || errno == EINVAL || errno == EROFS || errno == ENOTSUP) return 0;
    return errno;
}

int makeRunnable(int dir, const std::string& name) {
    Fd file(sys::openat(dir, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!file || sys::fchmod(file.get(), 0755) != 0) return errno;
    return syncFd(file.get());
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

}  // namespace kv::install
