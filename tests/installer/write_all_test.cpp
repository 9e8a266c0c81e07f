// The one loop that writes a whole buffer (writeAll), through a write call that
// answers as the system does, step by step: taking all, a part or nothing,
// refusing with a reason, cut short by a signal, or saying it would wait.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "install/folder_entries.h"
#include "install/write_all.h"

namespace kvinstall {
namespace {

// One answer of the write call: take at most `bytes` bytes (0: nothing, with
// no reason), or refuse with `error`.
struct Answer {
    size_t bytes = 0;
    int error = 0;
};
constexpr size_t kAll = size_t(-1);
Answer takes(size_t bytes) { return {bytes, 0}; }
Answer refuses(int error) { return {0, error}; }

TEST(WriteAll, WritesEveryByteOrSaysWhyNot) {
    const std::string text = "Kavelto: una riga intera\n";
    const struct {
        const char* what;
        std::string bytes;
        // The answers in turn; past the last, the last again.
        std::vector<Answer> answers;
        int error;       // what writeAll answers
        size_t written;  // the bytes written, from the start
        size_t calls;    // the write calls made
        bool tookNothing = false;
    } cases[] = {
        {"nothing to write", "", {refuses(EIO)}, 0, 0, 0},
        {"taken at once", text, {takes(kAll)}, 0, text.size(), 1},
        {"cut short, the rest after", text, {takes(3), takes(5), takes(kAll)}, 0, text.size(), 3},
        {"cut short by a signal, asked again", text, {takes(4), refuses(EINTR), takes(kAll)}, 0, text.size(), 3},
        {"cut short by a signal every time", text, {refuses(EINTR)}, EINTR, 0, size_t(kv::install::kInterruptions)},
        {"refused in the middle", text, {takes(7), refuses(ENOSPC), takes(kAll)}, ENOSPC, 7, 2},
        {"refused at once", text, {refuses(EFBIG), takes(kAll)}, EFBIG, 0, 1},
        {"takes nothing, with no reason", text, {takes(6), takes(0), takes(kAll)}, EIO, 6, 2, true},
        {"would wait, then takes the rest", text, {takes(2), refuses(EAGAIN), takes(kAll)}, 0, text.size(), 3},
    };
    // A pipe with room: what waits for room on it finds it at once.
    int pipeEnds[2];
    ASSERT_EQ(::pipe2(pipeEnds, O_CLOEXEC), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string written;
        size_t calls = 0;
        const kv::install::WriteCall write = [&](int fd, const void* data, size_t size) -> ssize_t {
            EXPECT_EQ(fd, pipeEnds[1]);
            EXPECT_GT(size, 0u);
            const Answer& a = c.answers[std::min(calls, c.answers.size() - 1)];
            ++calls;
            if (a.error != 0) {
                errno = a.error;
                return -1;
            }
            const size_t n = std::min(size, a.bytes);
            written.append(static_cast<const char*>(data), n);
            return ssize_t(n);
        };
        bool tookNothing = !c.tookNothing;
        EXPECT_EQ(kv::install::writeAll(write, pipeEnds[1], c.bytes.data(), c.bytes.size(), &tookNothing), c.error);
        EXPECT_EQ(written, c.bytes.substr(0, c.written));
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(tookNothing, c.tookNothing);
    }
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
}

}  // namespace
}  // namespace kvinstall
