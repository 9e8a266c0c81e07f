#pragma once
#include <sys/types.h>

#include <cstddef>
#include <string>

// Writes that the install makes reach the disk: a file or folder synced,
// permissions given, and the trial of whether the disk takes them. Each
// answers 0 or the system's error.
namespace kv::install {

class Removal;

// Syncs the file or folder open on `fd`: 0 also where the file system syncs
// nothing (EINVAL, EROFS, ENOTSUP), else the error.
int syncFd(int fd);

// Gives the file or folder open on `fd`, one this install made, the
// permissions `mode`: 0, the error, or kPermissionsRefused where the disk
// refuses them (EPERM for a file of this user's, or no permissions at all).
int setMode(int fd, mode_t mode);

// Lets everyone run the file `name` of the folder open on `dir` (0755), and
// syncs it: a program started after a power cut is one that can be run.
int makeRunnable(int dir, const std::string& name);

// Whether the disk of the folder open on `dir` takes the permissions an
// install gives the files it copies (0644 for a document, 0755 for a
// program): an empty file (kTried) made there is given both, then removed
// (one a trial cut off left, empty, goes first). 0, kPermissionsRefused, or
// the error.
int triedPermissions(Removal& removal, int dir);

}  // namespace kv::install
