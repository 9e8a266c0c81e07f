#pragma once
#include <cstddef>
#include <string>

// Writes that the install makes reach the disk: a whole buffer written, a
// file or folder synced. Each answers 0 or the system's error.
namespace kv::install {

// Syncs the file or folder open on `fd`: 0 also where the file system syncs
// nothing (EINVAL, EROFS, ENOTSUP), else the error.
int syncFd(int fd);

// Lets everyone run the file `name` of the folder open on `dir` (0755), and
// syncs it: a program started after a power cut is one that can be run.
int makeRunnable(int dir, const std::string& name);

// Writes the `size` bytes at `data` to the file open on `fd`, all of them: a
// write that takes none is told as EIO.
int writeAll(int fd, const char* data, size_t size);

}  // namespace kv::install
