#pragma once
#include <QByteArray>
#include <QString>
#include <sys/stat.h>
#include <sys/types.h>

#include <vector>

#include "install/folder_lock.h"

// What the program folder's lock (program_lock.cpp) says when the program does
// not start, in Italian, each text from what the lock found: the path of the
// lock file, what stands there, the system's error. Texts only: nothing here
// looks at the folder or at a process. The lock's own text for a copy that runs
// is runningCopyText (program_lock.h).
namespace kv {

// Something at the lock file's place, and it keeps the program from starting:
// - a file of the user `owner` that this user may not read, in the folder `st`
//   (null when unknown); `aside`, where the folder is this user's own, the
//   name beside it that this user gives the file to set it aside;
QString unreadableLockText(const QString& path, uid_t owner, const struct ::stat* st = nullptr,
                           const QString& aside = QString());
// - a folder, a link or a special file (`mode`, as lstat() shows it), which the
//   program did not make and leaves as it is;
QString notALockText(const QString& path, mode_t mode);
// - a file that the system could not read (`error`);
QString lockUnreadText(const QString& path, int error);
// - a file whose flock() failed (`error`, which is no answer of a disk that
//   takes none);
QString flockUnansweredText(const QString& path, int error);
// - a file another process holds under flock(), which the system could not
//   name (`error`);
QString holdersUnknownText(const QString& path, int error);
// - a file that processes of other users hold under flock(), named with the
//   command that ends them (those that are stopped resumed after its signal,
//   which reaches them only then, and said to be stopped);
QString heldByOthersText(const QString& path, const std::vector<install::LockHolder>& holders);
// - on a disk where no flock() tells whether a copy holds it: an empty or
//   damaged file (`content`);
QString damagedLockText(const QString& path, const QByteArray& content);
// - on such a disk, a file whose lines (`content`) name a copy that may run, of
//   this machine or of another (`elsewhere`): that copy, by its program,
//   process and computer, and what to do, safely: close it if it runs, remove
//   the file once no copy runs on that computer (the copy the lock names is the
//   only one that can hold it).
QString mayRunText(const QString& path, const QByteArray& content, bool elsewhere);

// The lock file at `path`, of the user `owner`, that no copy of this machine
// that runs holds, and that the system did not let this user remove (`error`),
// in the folder `st`; `gone`: its lines say that the copy that left it no
// longer runs; `aside`, as above.
QString leftLockText(const QString& path, uid_t owner, bool gone, int error, const struct ::stat* st,
                     const QString& aside = QString());
// A lock file left behind at `path` that the program cannot remove without the
// risk of removing the lock of a copy starting now. `otherName`: the file has
// another name too, in the folder or out of it.
QString notSafelyText(const QString& path, bool otherName);

// No lock file can be made at `path`: the system's reason (`error`), in words,
// and what to do, in the folder `st` (null when it could not be opened).
QString lockNotMadeText(const QString& path, int error, const struct ::stat* st);
// The lock file made at `path` cannot be put under flock() (`error`, which is
// no answer of a disk that takes none).
QString flockFailedText(const QString& path, int error);
// The program folder `folder` opened cannot be read (`error`).
QString folderUnreadText(const QString& folder, int error);
// The file `name` that copies make while they make or remove a lock, in the
// folder of `path` (`name` empty: the folder itself), cannot be judged or
// removed (`error`).
QString temporariesText(const QString& path, const QByteArray& name, int error);

}  // namespace kv
