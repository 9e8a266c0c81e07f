#pragma once
#include <QString>
#include <memory>

#include "common/program_lock.h"
#include "install/folder_entries.h"

namespace kv {

// The workshop's program folder, the one the run command puts the program into
// and starts it from: KAVELTO_HOME, a relative one taken from the current folder
// (the one the program was started in), or ~/Kavelto. Absolute, no trailing '/'.
QString workshopFolder();

// True when `dir` is a build folder (CMake's cache lies there). The program
// built there does not run there: the build folder is deleted and made again at
// will, and archives saved in it would go with it.
bool isBuildFolder(const QString& dir);

// Whether the folder `dir` holds the archives or settings that a workshop's
// use leaves (those the run command copies into a new program folder, and
// whose absence makes an existing program folder new to it), by the
// installer's own list and rule (install/folder_entries.h: holdsArchives).
// Yes, no, or the system's error where the folder cannot be opened or listed:
// a folder that cannot be read is never taken for one that holds none.
install::Answer holdsArchives(const QString& dir);

// The run command that puts the program built in the build folder `build` into
// the program folder and starts it there: scripts/run.sh of the source folder
// that holds the build folder, or "scripts/run.sh" where there is none.
QString runCommandOf(const QString& build);

// What the program started from the build folder `dir` says: that it does not
// run there, and where the workshop's program folder is (a folder that cannot be
// read to tell whether it holds archives is named so, with the cause); or, for a folder the
// run command refuses (one in the source or build folder, none named at all, one
// it cannot make or use, or that another user owns or could change), why it
// refuses it, as its check before the build does, in the same words.
QString buildFolderText(const QString& dir);

// The start from the program folder `dir`, once the application is made: not
// from a build folder, one copy per program folder (`lock` takes its lock), then
// the login window. False when the program must end; a message has said why.
bool startIn(const QString& dir, std::unique_ptr<ProgramLock>& lock);

// The program: one copy per program folder, the login window first.
int runKavelto(int argc, char** argv);

}  // namespace kv
