#pragma once
// Putting on the disk what a file holds, or a folder's list of names: the one
// sync of the record files and of the whole-file saves, with the one rule of
// what its answers mean. It syncs through the calls it is given (each caller
// keeps its own seam) and writes nothing.
#include <QString>
#include <functional>

#include "common/record_file.h"

namespace kv {

// An fsync(2) or fdatasync(2): the system's own, or a seam's.
using SyncCall = std::function<int(int fd)>;

// Syncs the file or folder open on `fd` through `sync`: 0 when it is on the
// disk, or when the file system cannot sync it at all (EINVAL, ENOTSUP,
// EOPNOTSUPP: a special file, a file system without syncs), which is taken as
// it is; otherwise the reason (errno). A sync that a signal cuts short (EINTR)
// is asked again, install::kInterruptions times at most; then that is the
// reason.
//
// A read-only file system (EROFS) is a failure. A sync follows a write, or a
// file made, replaced or removed, that the file system took, so it was not
// read-only then: a read-only mount that was never written is synced with no
// error (there is nothing to put on the disk). A file system that answers
// EROFS now has turned read-only since (ext4 does so on an error, with
// errors=remount-ro), and what was just written may not be on the disk.
int syncThrough(const SyncCall& sync, int fd);

// Puts the list of names of `folder` on the disk, so that a file made, put in
// place or removed there lasts across a power cut: the folder is opened, synced
// (syncThrough, above) and let go through `calls` (open, fsync, close). False,
// with the reason in `why`, when the folder cannot be opened, the sync is
// refused, or the close is (it was opened to put the folder on the disk, which a
// refused close leaves unconfirmed as a refused sync does); a close that a
// signal cuts short has let the handle go and is no failure.
bool syncFolder(const QString& folder, const RecordFileCalls& calls, QString* why);

}  // namespace kv
