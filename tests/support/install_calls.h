#pragma once
#include <string>

namespace kvtest {

// The calls of the installer's seam that a signal can cut short (EINTR)
// before they did anything.
inline bool signalsCanCutShort(const std::string& call) {
    for (const char* c :
         {"open",    "openat",   "close",     "closedir", "fstat",     "fstatat", "stat",      "readlinkat",
          "mkdirat", "unlinkat", "renameat2", "renameat", "linkat",    "read",    "write",     "pread",
          "fsync",   "fchmod",   "futimens",  "flock",    "faccessat", "readdir", "fdopendir", "poll"})
        if (call == c) return true;
    return false;
}

}  // namespace kvtest
