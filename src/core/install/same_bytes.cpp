// Whether a file holds an original's bytes (same_bytes.h): both read
// through what was opened, block by block, a failed read an error and never
// an answer. It only reads: nothing here changes a disk.
#include "install/same_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "install/fd.h"
#include "install/read_all.h"
#include "install/sys.h"

namespace kv::install {

namespace {

// Whether the regular file open on `part` (as `one` shows it) holds the first
// bytes of the one open on `whole` (as `two` shows it): all of them with
// `all`. Where a read fails, the error, and whether it was of `whole`.
Comparison firstBytes(int part, const struct stat& one, int whole, const struct stat& two, bool all) {
    Comparison out;
    if (!S_ISREG(one.st_mode) || !S_ISREG(two.st_mode) || one.st_size > two.st_size ||
        (all && one.st_size != two.st_size))
        return out;
    std::vector<char> x(1 << 16), y(1 << 16);
    for (off_t at = 0;;) {
        const ssize_t n = readUpTo(sys::pread, part, x.data(), x.size(), at);
        if (n < 0) {
            out.error = errno;
            return out;
        }
        const ssize_t m = n == 0 ? 0 : readUpTo(sys::pread, whole, y.data(), size_t(n), at);
        if (m < 0) {
            out.error = errno;
            out.inOriginal = true;
            out.original = two;
            return out;
        }
        if (n == 0) break;
        if (m != n || std::memcmp(x.data(), y.data(), size_t(n)) != 0) return out;
        at += n;
    }
    out.yes = true;
    return out;
}

}  // namespace

Comparison startsOf(int part, int whole, const std::string& name, bool all) {
    Comparison out;
    // The original could not be read: what can be seen of it, for what the
    // user may do.
    const auto original = [&](int error) {
        out.error = error;
        out.inOriginal = true;
        if (sys::fstatat(whole, name.c_str(), &out.original, AT_SYMLINK_NOFOLLOW) != 0) out.original = {};
        return out;
    };
    Fd second(sys::openat(whole, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!second) {
        if (errno != ENOENT && errno != ELOOP && errno != ENOTDIR && errno != ENXIO) return original(errno);
        return out;
    }
    struct stat one {};
    struct stat two {};
    if (sys::fstat(part, &one) != 0) {
        out.error = errno;
        return out;
    }
    if (sys::fstat(second.get(), &two) != 0) return original(errno);
    return firstBytes(part, one, second.get(), two, all);
}

Comparison sameContent(int a, int b, bool all) {
    Comparison out;
    struct stat one {};
    struct stat two {};
    if (sys::fstat(a, &one) != 0) {
        out.error = errno;
        return out;
    }
    if (sys::fstat(b, &two) != 0) {
        out.error = errno;
        out.inOriginal = true;
        return out;
    }
    return firstBytes(a, one, b, two, all);
}

bool openOriginFolder(int dir, const std::string& name, Fd* out, int* error) {
    if (dir < 0) return true;
    *out = Fd(sys::openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (*out || errno == ENOENT || errno == ENOTDIR || errno == ELOOP) return true;
    *error = errno;
    return false;
}

Comparison startsLike(int part, int whole, const std::string& name) {
    Fd first(sys::openat(part, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!first) {
        Comparison out;
        out.error = errno;
        return out;
    }
    return startsOf(first.get(), whole, name);
}

}  // namespace kv::install
