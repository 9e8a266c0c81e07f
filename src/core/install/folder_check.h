#pragma once
#include <sys/stat.h>
#include <sys/types.h>

#include <climits>
#include <cstddef>
#include <string>
#include <vector>

#include "install/fd.h"
#include "install/folder_entries.h"

// Whether a folder can be the workshop's program folder, checked on the disk
// as the system reaches it, one folder at a time on descriptors.
//
// Only the user who runs the command and root are trusted with it. Whoever owns
// a link on its path chooses where the program and the archives go; whoever
// can write a folder of its path can put a folder or a link of their own in
// the place of the next one, unless the sticky bit keeps each user to their
// own names there (as in /tmp); whoever can write the program folder can change
// the program, the archives and the first-access password file. So every folder
// from "/" down to the program folder, and every link on the way, must belong
// to this user or to root, no other user may write any of them unless it has
// the sticky bit, and none at all may write the program folder.
//
// The walk opens "/" and then each name below the folder it holds (O_PATH,
// O_NOFOLLOW): a link is judged by its own owner, read, and its target walked
// the same way; a folder is judged by what fstat says of the folder it opened.
// The descriptors it ends with are what the installer then works in: nothing
// is found again by its name, so nothing swapped in after the check is used.
namespace kv::install {

// A folder a program folder must never lie in (the source folder, whose clean-up
// deletes every file git does not know; the build folder, deleted at will).
struct Forbidden {
    std::string path;  // as it is named in the messages
    enum Kind { Build, Source } kind = Build;
};

// One folder the walk reached, held open.
struct Reached {
    Fd fd;              // O_PATH
    std::string path;   // its path as the walk reached it, links resolved
    struct stat st {};  // what fstat said of it
};

// What the walk found of a program folder's path.
struct FolderCheck {
    // Why the folder cannot be used, in Italian (a full message, lines apart
    // by "\n", commands to type on lines of their own indented by two
    // blanks); empty when it can.
    std::string refusal;

    // The folders of the path as the system reaches it, "/" first: the
    // program folder last when it exists, else the nearest folder of its
    // path that exists, where the rest is to be made.
    std::vector<Reached> chain;
    // The names still to be made below chain.back(), the program folder's own
    // name last; empty when the program folder exists.
    std::vector<std::string> missing;

    bool exists() const { return missing.empty(); }
    // The program folder's own name, in the folder that holds it.
    std::string name() const;
    // The program folder's path as the system reaches it.
    std::string resolved() const;
    // The folder that holds the program folder, when it exists (null else).
    const Reached* holder() const;
    // The program folder, when it exists (null else).
    const Reached* folder() const;
};

// The longest path a program folder may have, in bytes: the program opens its
// files by their whole path, which the system takes up to PATH_MAX - 1 bytes,
// and the longest it names is an attachment's, "/Documenti_Allegati/" and a
// name of up to NAME_MAX bytes below the folder.
constexpr size_t kLongestFolderPath = PATH_MAX - 1 - (sizeof "/Documenti_Allegati/" - 1) - NAME_MAX;

// Checks `path` (absolute, as the user gave it; "." and ".." are taken as the
// system takes them) as the program folder of the user who runs this process,
// who must be able to read, write and enter it, or, when it does not exist
// yet, write and enter the nearest folder of its path that does. `forbidden`
// lists the folders it may not lie in, checked first. A folder whose path, as
// given or as the system reaches it, is longer than kLongestFolderPath is
// refused: the program could not open all of its files there.
// `othersAtNamesLater`: another user's things at the workshop's names in the
// folder, and those set aside there (others_at_names.h), are left to the
// install, which names them and gives this user's own rename for them; the
// program's start refuses them here.
FolderCheck checkProgramFolder(const std::string& path, const std::vector<Forbidden>& forbidden = {},
                               bool othersAtNamesLater = false);

// Whether a folder (as fstat gave it) may stand on a program folder's path:
// this user's or root's, and written by no one else unless its sticky bit keeps
// each user to their own names. An error when the members of its group cannot
// be read.
Answer trustedOnPath(const struct stat& st);

// Whether the permission bits of a file or folder (as fstat gave them) let
// this user use it as `mode` (R_OK, W_OK, X_OK) asks. A refusal they do not
// explain comes from elsewhere (a network disk that decides for itself, a
// security module such as AppArmor or SELinux), and no chmod lifts it.
bool bitsGrant(const struct stat& st, int mode);

// The path a program folder named `given` (relative to the current folder, or
// absolute) stands for, made absolute and with "." and ".." taken away as
// written, its links kept, as `realpath -m -s` makes it. Empty, with the error
// in `error`, when the current folder cannot be told.
std::string absolutePath(const std::string& given, int* error = nullptr);

// The source folder that the build folder `build` was configured from, as its
// CMakeCache.txt says; empty when that file is not there or names none. When
// it cannot be read (an error, something that is no file at its place, never
// opened in a way that could wait), empty, and why in `refusal`.
std::string sourceOfBuild(const std::string& build, std::string* refusal = nullptr);

// The texts the checks share with the installer.
std::string exampleFolder();              // "per esempio KAVELTO_HOME=/srv/officina (...)"
std::string trustedOwners(bool folders);  // "dell'utente mario o dell'amministratore (root)"

}  // namespace kv::install
