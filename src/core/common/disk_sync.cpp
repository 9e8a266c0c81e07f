// The one sync of the record files and the whole-file saves (disk_sync.h):
// what a refusal means is decided here, and only here.
#include "common/disk_sync.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <fcntl.h>

#include "install/folder_entries.h"

namespace kv {

int syncThrough(const SyncCall& sync, int fd) {
    for (int asking = 1;; ++asking) {
        if (sync(fd) == 0) return 0;
        const int error = errno;
        if (error == EINVAL || error == ENOTSUP || error == EOPNOTSUPP) return 0;
        if (error != EINTR || asking >= install::kInterruptions) return error;
    }
}

bool syncFolder(const QString& folder, const RecordFileCalls& calls, QString* why) {
    const QString named = QStringLiteral("folder \"%1\": ").arg(QDir::toNativeSeparators(folder));
    const int fd = calls.open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) {
        *why = named + QStringLiteral("open: ") + qt_error_string(errno);
        return false;
    }
    const int error = syncThrough(calls.fsync, fd);
    const bool closed = calls.close(fd) == 0 || errno == EINTR;
    const int closing = errno;
    if (error != 0) {
        *why = named + QStringLiteral("sync: ") + qt_error_string(error);
        return false;
    }
    if (closed) return true;
    *why = named + QStringLiteral("close: ") + qt_error_string(closing);
    return false;
}

}  // namespace kv
