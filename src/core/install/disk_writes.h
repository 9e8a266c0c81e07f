#pragma once
#include <cstddef>

// Writes that the install makes reach the disk: a whole buffer written, a
// file or folder synced. Each answers 0 or the system's error.
namespace kv::install {

// Syncs the file or folder open on `fd`: 0 also where the file system syncs
// nothing (EINVAL, EROFS, ENOTSUP), else the error.
int syncFd(int fd);

// Writes the `size` bytes at `data` to the file open on `fd`, all of them: a
// write that takes none is told as EIO.
int writeAll(int fd, const char* data, size_t size);

}  // namespace kv::install
