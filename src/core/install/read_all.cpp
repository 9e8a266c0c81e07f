// The one loop that reads until a file's end or the bytes asked for
// (read_all.h): what the call gives is counted on, an interruption is tried
// again a few times in a row, and anything else is the answer. It reads
// through the call it is given and changes nothing.
#include "install/read_all.h"

#include <cerrno>

#include "install/folder_entries.h"

namespace kv::install {

ssize_t readUpTo(const ReadAtCall& pread, int fd, void* buffer, size_t size, off_t at) {
    char* into = static_cast<char*>(buffer);
    size_t got = 0;
    int interruptions = 0;
    while (got < size) {
        const ssize_t n = pread(fd, into + got, size - got, at + off_t(got));
        if (n > 0) {
            got += size_t(n);
            interruptions = 0;
            continue;
        }
        if (n == 0) break;
        if (errno == EINTR && ++interruptions < kInterruptions) continue;
        return -1;
    }
    return ssize_t(got);
}

}  // namespace kv::install
