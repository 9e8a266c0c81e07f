#include "install/write_all.h"

#include <cerrno>

#include "install/sys.h"

namespace kv::install {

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
