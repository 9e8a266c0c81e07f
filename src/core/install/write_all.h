#pragma once
// A whole buffer written to a descriptor: the one loop that every writer of the
// program and of the installer goes through (record files and their journals,
// whole-file saves, the lock file, the install's copies and lists, the lines on
// a terminal), so that a write cut short, interrupted or refused is answered
// one way. It writes only the bytes it is given, through the call it is given
// (each writer keeps its own seam); it opens, syncs and closes nothing.
#include <sys/types.h>

#include <cstddef>
#include <functional>

namespace kv::install {

// A write(2): the system's own, or a seam's (sys::write, a record file's
// calls, a test's).
using WriteCall = std::function<ssize_t(int fd, const void* data, size_t size)>;

// Writes the `size` bytes at `data` to `fd` through `write`, all of them, and
// answers 0, or the reason (errno) of the write that failed.
// - A write the system cuts short (a full disk, the limit on file sizes, a
//   pipe) goes on with the rest, so that the write that finds no room says why.
// - One that a signal cuts short before it wrote (EINTR) is asked again,
//   kInterruptions times at most in all; then it fails with EINTR.
// - On a descriptor that another program left non-blocking (a terminal held by
//   Ctrl+S), a write that would wait (EAGAIN) waits until the descriptor takes
//   more (sys::poll), as on a blocking one.
// - A write that takes nothing and gives no reason fails at once with EIO, and
//   `tookNothing`, when given, says so: asked again, it could take nothing for
//   ever.
// Nothing to write calls nothing.
int writeAll(const WriteCall& write, int fd, const void* data, size_t size, bool* tookNothing = nullptr);

}  // namespace kv::install
