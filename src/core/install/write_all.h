#pragma once
// A whole buffer written to a descriptor. It writes only the bytes it is given,
// through the call it names; it opens, syncs and closes nothing.
#include <sys/types.h>

#include <cstddef>

namespace kv::install {

// Writes the `size` bytes at `data` to the file open on `fd`, all of them: a
// write that takes none is told as EIO.
int writeAll(int fd, const char* data, size_t size);

}  // namespace kv::install
