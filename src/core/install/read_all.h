#pragma once
// Bytes read from a descriptor until there are no more to read: the one loop
// that every reader of the program and of the installer goes through (record
// files and their journals, the install's comparison of a copy with its
// original), so that a read cut short or interrupted is answered one way. It
// reads through the call it is given (each reader keeps its own seam); it opens
// and closes nothing.
#include <sys/types.h>

#include <cstddef>
#include <functional>

namespace kv::install {

// A pread(2): the system's own, or a seam's (sys::pread, a record file's
// calls, a test's).
using ReadAtCall = std::function<ssize_t(int fd, void* buffer, size_t size, off_t at)>;

// Reads into `buffer` up to `size` bytes of the file open on `fd` from `at`,
// through `pread`, as many as the file holds there, and answers their count;
// fewer than `size` only where the file ends. -1, with errno, when a read
// fails.
// - A read the system cuts short goes on with the rest.
// - One that a signal cuts short before it read (EINTR) is asked again,
//   kInterruptions times at most in a row (a read that takes bytes starts the
//   count again); then it fails with EINTR.
// Nothing to read calls nothing.
ssize_t readUpTo(const ReadAtCall& pread, int fd, void* buffer, size_t size, off_t at);

}  // namespace kv::install
