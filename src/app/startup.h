#pragma once
#include <QString>
#include <memory>

class QLockFile;

namespace kv {

// The workshop's program folder, the one the run command puts the program into
// and starts it from: KAVELTO_HOME, a relative one taken from the current folder
// (the one the program was started in), or ~/Kavelto. Absolute, no trailing '/'.
QString workshopFolder();

// True when `dir` is a build folder (CMake's cache lies there). The program
// built there does not run there: the build folder is deleted and made again at
// will, and archives saved in it would go with it.
bool isBuildFolder(const QString& dir);

// What the program started from the build folder `dir` says: that it does not
// run there, and where the workshop's program folder is; or, for a folder the
// run command refuses (one in the source or build folder, none named at all, one
// it cannot make or use, or that another user owns or could change), why it
// refuses it, as its check before the build does, in the same words.
QString buildFolderText(const QString& dir);

// The start from the program folder `dir`, once the application is made: not
// from a build folder, one copy per program folder (`lock` takes its lock), then
// the login window. False when the program must end; a message has said why.
bool startIn(const QString& dir, std::unique_ptr<QLockFile>& lock);

// Takes the program folder's lock. A lock that no copy of the program that runs
// holds is removed and taken, whoever owns it (the folder's write permission
// lets it go): that of a copy of this machine whose process has ended (or whose
// number another program has taken since), one whose owner cannot be read (an
// empty or damaged file) and one written on another machine. A copy that runs
// holds its lock under flock(); a lock whose process lives (another user's
// process included) counts as a running copy's. Returns false, with what the
// program says in `refusal`, when a running copy holds the lock, and when no
// lock can be had: a lock that cannot be read or removed, something else at its
// place, or a folder where no lock can be written (no permission, a full disk, a
// read-only disk, the file size limit); the program does not start without one.
bool takeProgramLock(QLockFile& lock, QString* refusal = nullptr);

// The program: one copy per program folder, the login window first.
int runKavelto(int argc, char** argv);

}  // namespace kv
