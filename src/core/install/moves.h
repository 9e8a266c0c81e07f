#pragma once
#include <memory>
#include <string>
#include <vector>

#include "install/fd.h"
#include "install/folder_entries.h"
#include "install/removal.h"
#include "install/tree.h"

// Moves that never replace what stands at their new name, on any disk: by a
// rename that refuses to replace, or, where the disk has none, by a link
// and an unlink, or, where it takes no links either, by a copy made at the
// new name and compared before the old name goes; and the trial that tells
// whether a disk takes them. The moves that put a copy and the new program
// files into the program folder, and how they are taken back.
namespace kv::install {

// The moves that put a copy into the program folder, in order, each with the
// folders it was made between: so that a move that fails can take back the
// ones before it.
struct Move {
    enum Kind {
        Moved,           // from the folder `from` to the folder `to`, under its name
        Swapped,         // a program file swapped with the older one, now at its temporary name
        Added,           // a program file from its temporary name where none was
        Kept,            // a program file over the older one, kept under a second name (a disk with no swap)
        AddedUnderBoth,  // (putProgram only) Added, but its temporary name could not go
    };
    std::shared_ptr<Fd> from;
    std::shared_ptr<Fd> to;
    std::string name;
    Kind kind = Moved;
};

// Whether `name` of the folder `from` and `as` of the folder `to` are one file
// under two names: a move by a link and an unlink cut off between the two.
Answer sameFile(int from, const std::string& name, int to, const std::string& as);

// Renames `name` of the folder `from` to `as` in the folder `to`, never over
// anything there (EEXIST when something is). Where the disk has no rename
// that refuses to replace, a file is linked to its new name (which fails the
// same way) and then unlinked from the old one; a folder, which cannot be
// linked, is renamed once nothing is at its new name. A rename puts a folder
// over an empty folder alone (over one that holds anything, or over a file,
// it fails): at worst an empty folder that appeared at that name just then
// is replaced, and nothing is lost. No empty folder is made at the new name
// in advance: a run cut off there would leave an empty folder that the next
// run could not tell from the one it was to receive. On a disk that takes
// neither the rename nor links, a file moves by a copy (moveByCopy), or,
// without `byCopy`, does not move: EOPNOTSUPP.
//
// A file that is there already under both names is a move cut off between
// its link and its unlink: the old name goes, and the move is done. When the
// old name cannot go, nor the new one be taken back, the file is left under
// both names, and `bothNames` (when given) says so: it is in `to` as well.
int renameNoReplace(Removal& removal, int from, const std::string& name, int to, const std::string& as,
                    bool* bothNames = nullptr, bool byCopy = true);

// Moves the regular file `name` of the folder `from` to `as` in the folder
// `to` on a disk that takes neither a rename that refuses to replace nor
// links: a copy is made at `as`, created there so that it never replaces
// anything, with the original's bytes, permissions and dates; it is synced
// and compared with the original byte for byte, and only then does the
// original's name go. What a run cut off while copying left at `as` (this
// user's regular file of one name holding the first bytes of the original,
// or all of them) is that copy: it is written on to its end, and the move
// ends as if uncut. Anything else at `as` gives EEXIST, untouched. A copy
// made by this run is noted in `removal` as its own, and goes again where the
// move fails before the original's name went (`bothNames`, when given, is
// false: the file is never left under both names).
int moveByCopy(Removal& removal, int from, const std::string& name, int to, const std::string& as,
               bool* bothNames = nullptr);

// Whether a file can be moved in the folder open on `dir` (the copy, on the
// program folder's disk) never over anything: an empty file is made there and
// moved to a second name as the copy's files will be, then removed. 0, or
// the error.
int triedMove(Removal& removal, int dir);

// renameNoReplace to the same name in the folder `to`.
int moveNoReplace(Removal& removal, int from, const std::string& name, int to, bool* bothNames = nullptr);

// Moves everything in the folder `from` (but a copy's list, with `skipLists`)
// into the folder `to`, each by a rename that never replaces, into the folder
// of the same name where there is one; each move is noted in `moves`. 0, or
// the error and where.
Problem moveTree(Removal& removal, const std::shared_ptr<Fd>& from, const std::shared_ptr<Fd>& to,
                 const std::string& at, std::vector<Move>* moves, bool skipLists = false);

// Puts the new program file `name` of the program folder open on `folder`, at
// its temporary name, in place: swapped with the older one, or moved in where
// there is none. On a disk that cannot swap two names, it goes over the older
// one by a rename, which replaces it whole at once, the older one kept
// meanwhile under a second name (by a link, or a copy on a disk without
// links) for a move taken back. 0, with how in `kind`, or the error.
int putProgram(Removal& removal, int folder, const std::string& name, Move::Kind* kind);

// What could not be taken back: some of a copy's files are in the program
// folder (`copyIn`), the program files `programsIn` are the new ones.
struct NotTakenBack {
    bool copyIn = false;
    std::vector<std::string> programsIn;
};

// Takes back the moves `moves`, the last first, each as far as it can be (a
// program file put over the older one with nothing kept cannot be).
NotTakenBack takeBack(Removal& removal, std::vector<Move>* moves);

}  // namespace kv::install
