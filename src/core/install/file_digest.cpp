// The digest of a file's bytes (file_digest.h): SHA-256 by libsodium, the
// file read block by block through the test seam. It only reads: nothing
// here changes a disk.
#include "install/file_digest.h"

#include <sodium.h>
#include <sys/stat.h>

#include <cerrno>
#include <vector>

#include "install/sys.h"

namespace kv::install {

namespace {

std::string hex(const unsigned char (&sum)[crypto_hash_sha256_BYTES]) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (const unsigned char c : sum) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

}  // namespace

std::string digestOf(const std::string& bytes) {
    unsigned char sum[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(sum, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    return hex(sum);
}

int fileDigest(int fd, std::string* digest) {
    crypto_hash_sha256_state state;
    crypto_hash_sha256_init(&state);
    std::vector<unsigned char> buffer(1 << 16);
    for (off_t at = 0;;) {
        const ssize_t n = sys::pread(fd, buffer.data(), buffer.size(), at);
        if (n < 0) return errno;
        if (n == 0) break;
        crypto_hash_sha256_update(&state, buffer.data(), size_t(n));
        at += n;
    }
    unsigned char sum[crypto_hash_sha256_BYTES];
    crypto_hash_sha256_final(&state, sum);
    *digest = hex(sum);
    return 0;
}

Answer holdsBytes(int fd, off_t size, const std::string& digest) {
    struct stat st {};
    if (sys::fstat(fd, &st) != 0) return Answer{false, errno};
    if (!S_ISREG(st.st_mode) || st.st_size != size) return {};
    std::string now;
    if (const int error = fileDigest(fd, &now)) return Answer{false, error};
    return Answer{now == digest, 0};
}

}  // namespace kv::install
