#include "install/same_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "install/fd.h"
#include "install/sys.h"

namespace kv::install {

namespace {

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

}  // namespace

Answer startsOf(int part, int whole, const std::string& name, bool all) {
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

bool openOriginFolder(int dir, const std::string& name, Fd* out, int* error) {
    if (dir < 0) return true;
    *out = Fd(sys::openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (*out || errno == ENOENT || errno == ENOTDIR || errno == ELOOP) return true;
    *error = errno;
    return false;
}

Answer startsLike(int part, int whole, const std::string& name) {
    Fd first(sys::openat(part, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!first) return Answer{false, errno};
    return startsOf(first.get(), whole, name);
}

}  // namespace kv::install
