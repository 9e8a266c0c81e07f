// Whether a file holds the bytes of its original (install/same_bytes.h),
// called directly on pairs of small files: an archive saved again at the same
// size, with one record changed anywhere in it, is never taken for the same.
// These tests run no install and no child process.
#include "install/same_bytes.h"

#include <fcntl.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

#include "install_support.h"

namespace kvinstall {
namespace {

constexpr size_t kBlock = size_t(1) << 16;  // what the comparison reads at a time

// Three blocks and a half of bytes that never repeat within a block.
std::string archive() {
    std::string bytes(3 * kBlock + kBlock / 2, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = char('a' + (i * 7 + i / 251) % 26);
    return bytes;
}

std::string changedAt(std::string bytes, size_t at) {
    bytes[at] = bytes[at] == 'Z' ? 'Y' : 'Z';
    return bytes;
}

// Each pair through the three ways in: a file and an original both opened,
// an open file against an original by name, both by name.
TEST(SameBytes, AFileThatDiffersAnywhereIsNotTheOriginal) {
    TempFolder tmp;
    const std::string a = archive();
    const struct {
        const char* what;
        std::string file;
        bool same;        // the same bytes, all of them
        bool startsLike;  // the original's first bytes (a copy cut short)
    } rows[] = {
        {"the same bytes", a, true, true},
        {"one byte changed in the first sixteen", changedAt(a, 3), false, false},
        {"one byte changed in the middle of the first block", changedAt(a, kBlock / 2), false, false},
        {"one byte changed at the end of the first block", changedAt(a, kBlock - 1), false, false},
        {"one byte changed at the start of the second block", changedAt(a, kBlock), false, false},
        {"one byte changed only in the second block, after its first sixteen", changedAt(a, kBlock + 100), false,
         false},
        {"one byte changed in the middle of the second block", changedAt(a, kBlock + kBlock / 2), false, false},
        {"one byte changed in the last, short block", changedAt(a, a.size() - 2), false, false},
        {"cut short in the second block", a.substr(0, kBlock + 1000), false, true},
        {"cut short where a block ends", a.substr(0, 2 * kBlock), false, true},
        {"one byte more", a + "x", false, false},
        {"empty", "", false, true},
    };
    ASSERT_NO_FATAL_FAILURE(writeText(tmp / "B/Clienti.pro", a));
    const int build = ::open((tmp / "B").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(build, 0);
    const int original = ::openat(build, "Clienti.pro", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(original, 0);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_NO_FATAL_FAILURE(writeText(tmp / "P/Clienti.pro", row.file));
        const int folder = ::open((tmp / "P").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(folder, 0);
        const int file = ::openat(folder, "Clienti.pro", O_RDONLY | O_CLOEXEC);
        ASSERT_GE(file, 0);
        const kv::install::Comparison whole = kv::install::sameContent(file, original);
        EXPECT_EQ(whole.error, 0);
        EXPECT_EQ(whole.yes, row.same);
        const kv::install::Comparison all = kv::install::startsOf(file, build, "Clienti.pro", true);
        EXPECT_EQ(all.error, 0);
        EXPECT_EQ(all.yes, row.same);
        const kv::install::Comparison part = kv::install::startsOf(file, build, "Clienti.pro");
        EXPECT_EQ(part.error, 0);
        EXPECT_EQ(part.yes, row.startsLike);
        const kv::install::Comparison named = kv::install::startsLike(folder, build, "Clienti.pro");
        EXPECT_EQ(named.error, 0);
        EXPECT_EQ(named.yes, row.startsLike);
        ::close(file);
        ::close(folder);
    }
    ::close(original);
    ::close(build);
}

}  // namespace
}  // namespace kvinstall
