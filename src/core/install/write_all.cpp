// The one loop that writes a whole buffer (write_all.h): what the call takes
// is counted off, a descriptor that is not ready is waited for, an
// interruption is tried again a few times, and anything else is the answer.
// It writes only the bytes it is given, through the call it is given.
#include "install/write_all.h"

#include <poll.h>

#include <cerrno>

#include "install/folder_entries.h"
#include "install/sys.h"

namespace kv::install {

int writeAll(const WriteCall& write, int fd, const void* data, size_t size, bool* tookNothing) {
    if (tookNothing) *tookNothing = false;
    const char* at = static_cast<const char*>(data);
    int interruptions = 0;
    while (size > 0) {
        const ssize_t n = write(fd, at, size);
        if (n > 0) {
            at += n;
            size -= size_t(n);
            continue;
        }
        if (n == 0) {
            if (tookNothing) *tookNothing = true;
            return EIO;
        }
        int error = errno;
        if (error == EAGAIN || error == EWOULDBLOCK) {
            pollfd ready = {fd, POLLOUT, 0};
            if (sys::poll(&ready, 1, -1) >= 0) continue;
            error = errno;
        }
        if (error == EINTR && ++interruptions < kInterruptions) continue;
        return error;
    }
    return 0;
}

}  // namespace kv::install
