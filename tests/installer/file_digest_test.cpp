// The digest of a file's bytes (install/file_digest.h): the published SHA-256
// vectors, of a string and of a file read in blocks (one of a million bytes
// spans many), a file that differs anywhere told from the one listed, and a
// read that fails an error, never a digest. These tests run no install.
#include "install/file_digest.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include <gtest/gtest.h>

#include "install/sys.h"
#include "install_support.h"

namespace kvinstall {
namespace {

// The digest of the file `path` (as fileDigest reads it); "error N" where it
// fails.
std::string digestOfFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return "cannot open";
    std::string digest;
    const int error = kv::install::fileDigest(fd, &digest);
    ::close(fd);
    return error ? "error " + std::to_string(error) : digest;
}

TEST(FileDigest, TheKnownDigestsOfStringsAndFiles) {
    TempFolder tmp;
    const struct {
        const char* what;
        std::string bytes;
        const char* digest;
    } rows[] = {
        {"nothing", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"two blocks of the hash", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"a million a's", std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(kv::install::digestOf(row.bytes), row.digest);
        ASSERT_NO_FATAL_FAILURE(writeText(tmp / "file", row.bytes));
        EXPECT_EQ(digestOfFile(tmp / "file"), row.digest);
    }
}

// A file is the one listed only with its size and every byte: one byte
// changed in its first block, in its last, or one byte more, and it is not.
TEST(FileDigest, AFileHoldsTheListedBytesOnlyWhole) {
    TempFolder tmp;
    std::string bytes(200000, 'r');
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = char('a' + (i * 7 + i / 251) % 26);
    const std::string listed = kv::install::digestOf(bytes);
    const auto changedAt = [&](size_t at) {
        std::string other = bytes;
        other[at] = other[at] == 'Z' ? 'Y' : 'Z';
        return other;
    };
    const struct {
        const char* what;
        std::string file;
        bool holds;
    } rows[] = {
        {"the very bytes", bytes, true},
        {"the first byte changed", changedAt(0), false},
        {"a byte of the last block changed", changedAt(bytes.size() - 1), false},
        {"a byte more", bytes + "r", false},
        {"a byte less", bytes.substr(1), false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_NO_FATAL_FAILURE(writeText(tmp / "file", row.file));
        const int fd = ::open((tmp / "file").c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        const kv::install::Answer held = kv::install::holdsBytes(fd, off_t(bytes.size()), listed);
        ::close(fd);
        EXPECT_EQ(held.error, 0);
        EXPECT_EQ(held.yes, row.holds);
    }
}

TEST(FileDigest, AReadThatFailsIsAnError) {
    TempFolder tmp;
    ASSERT_NO_FATAL_FAILURE(writeText(tmp / "file", std::string(300000, 'x')));
    for (const long failAt : {1L, 3L}) {  // the first read, and one after the first block
        SCOPED_TRACE(failAt);
        kv::install::sys::Faults faults;
        faults.failAt = failAt;
        faults.error = EIO;
        kv::install::sys::faults = &faults;
        const std::string digest = digestOfFile(tmp / "file");
        kv::install::sys::faults = nullptr;
        EXPECT_EQ(digest, "error " + std::to_string(EIO));
    }
}

}  // namespace
}  // namespace kvinstall
