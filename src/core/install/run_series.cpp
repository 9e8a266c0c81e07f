// The one rule of a series of runs: which list shows one under way, when the
// install last changed the folder, and which file the workshop saved since.
#include "install/run_series.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "install/disk_writes.h"
#include "install/fd.h"
#include "install/file_digest.h"
#include "install/file_times.h"
#include "install/install_names.h"
#include "install/sys.h"
#include "install/words.h"

namespace kv::install {

bool namesEarlierFiles(const std::vector<Entry>& list) {
    return std::any_of(list.begin(), list.end(), [](const Entry& e) { return isEarlierFile(e.name, e.st); });
}

int markEnded(int dir, const char* name) {
    Fd list(sys::openat(dir, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!list) return errno;
    struct stat st {};
    if (sys::fstat(list.get(), &st) != 0) return errno;
    if (!S_ISREG(st.st_mode)) return EINVAL;
    if (const int error = setMode(list.get(), 0400)) return error;
    // A disk that keeps no permissions may take the change and keep none.
    if (sys::fstat(list.get(), &st) != 0) return errno;
    if (!seriesEnded(st)) return kPermissionsRefused;
    return syncFd(list.get());
}

bool seriesEnded(const struct stat& st) { return (st.st_mode & S_IWUSR) == 0; }

struct timespec listedAt(const struct stat& list, const struct stat* copy) {
    if (copy && later(copy->st_ctim, list.st_ctim)) return copy->st_ctim;
    return list.st_ctim;
}

Answer savedSince(int file, const struct stat& now, const Entry* listed, const struct timespec* at) {
    if (listed && !listed->digest.empty()) {
        const Answer placed = holdsBytes(file, listed->st.st_size, listed->digest);
        return Answer{!placed.error && !placed.yes, placed.error};
    }
    if (listed && listed->st.st_ino != 0 && listed->st.st_ino != now.st_ino) return Answer{true, 0};
    return Answer{at && later(now.st_ctim, *at), 0};
}

}  // namespace kv::install
