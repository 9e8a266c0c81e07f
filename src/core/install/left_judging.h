#pragma once
#include <sys/stat.h>
#include <sys/types.h>

#include <string>
#include <vector>

#include "install/tree.h"

// How what an install cut off left (a copy inside the program folder, a
// folder prepared beside it) is judged against its list and against the
// originals its files were copied from. Only looks: nothing here changes a
// disk or words a message.
namespace kv::install {

// The originals: the build folder (the earlier version's files) and the
// folder of the files a new installation ships, open and by path, and the
// shipped files as listed.
struct Originals {
    int build = -1;
    int data = -1;
    std::string buildPath;
    std::string dataPath;
    const std::vector<Entry>* shipped = nullptr;
};

// A file that could not be read, as a message names it: its path, what
// was seen of it (st_mode 0: nothing), and, for an original, the entry of
// a copy it was to be compared with (empty for any other file).
struct Unread {
    std::string path;
    struct stat seen {};
    std::string comparedWith;
};

// How a left copy with its list differs from it: the first entry that is
// not what the list names.
struct Mismatch {
    // Differs: the very file copied (moved in already, with `inFolder`),
    // and the earlier version's file in the build folder differ.
    enum Kind { None, Changed, Extra, Missing, Differs } kind = None;
    std::string at;       // below the copy
    bool folder = false;  // the list names a folder there
    mode_t inFolder = 0;  // (Missing) what the program folder has at its name, of another kind
};

// Where the original of the entry `path` of a copy is (a file; with
// `folder`, a folder): the earlier version's in the build folder, or the
// shipped one, as a path; empty where neither is there. False, with the
// error, when that cannot be known.
bool originalOf(const Originals& o, const std::string& path, bool folder, std::string* out, int* error);

// The first entry of a tree (`got`, as listed below `at`) that is another
// user's, in `where`; false where there is none.
bool othersIn(const std::vector<Entry>& got, const std::string& at, std::string* where, uid_t* owner);

// Whether every entry of the copy's tree `got` (the folder open on `dir`)
// is what the list `whole` names (none: the list names nothing there): of
// its kind, and, for a file, the very file (its number, where the list
// has it; else its size) or one whose bytes are the original's, the
// earlier version's in the build folder or the shipped one, whole: the file
// the copy held, put back. Where the build folder still holds the earlier
// version's file, the very file is compared with it too: one that differs
// is told (Differs). The first that is not, in `m`; 0 or the error, with
// what could not be read in `unread` (the copy at `shown`).
int copyAgrees(const Originals& o, int dir, const std::vector<Entry>& got, const std::vector<Entry>* whole,
               const std::string& shown, Mismatch* m, Unread* unread);

// Whether every entry that the list `whole` names is still in the copy
// (`got`, as it is now) or in the program folder open on `folder` (-1
// where the folder has no such folder) at its name, of its kind: moved in,
// or the folder's own since (the earlier program, still started on the
// folder, saved it anew), which is the workshop's now, and of which the
// copy no longer holds anything. The first that is neither, in `m`; 0, or
// the error and where it struck (`errorAt`: below the folder, or a whole
// path for an original).
// A file of the list moved into the program folder untouched (the very
// file the list names, not changed since the list was written at `listed`,
// when given) is compared with the earlier version's file of the build
// folder, where it is still there: one that differs is told (Differs). One
// the folder saved since is the workshop's own.
int accountedFor(const Originals& o, const std::vector<Entry>& whole, const std::vector<Entry>& got, int folder,
                 const struct timespec* listed, Mismatch* m, std::string* errorAt);

// The first entry of the tree `entries` (below `at`) that the folder open on
// `folder` has at its path too (a folder in a folder is looked into; with
// `sameFileIsNone`, a file that is the very file there is not one), in
// `where`; or the error that kept the folder from being read. With `copy`,
// the folder the tree is (-1: none), a move by a copy cut off is not one
// either: this user's regular file of one name in the folder that holds the
// first bytes of the tree's file, or all of them (moves.h, moveByCopy).
int foundInFolder(const std::vector<Entry>& entries, int folder, const std::string& at, std::string* where,
                  bool sameFileIsNone = false, int copy = -1);

// Whether the tree `entries` of the folder open on `dir` holds a file that
// is not the shipped file of the same path, whole or as far as a copy cut
// off had written it: a file of the workshop's, or of anyone's. The first in
// `where`; or the error that kept it from being read, with what could not be
// read in `unread` (the tree at `shown`).
int holdsOwnFiles(const Originals& o, int dir, const std::vector<Entry>& entries, const std::string& shown, bool* own,
                  std::string* where, Unread* unread);

// Whether what a copy without its list holds (`got`, the copy open on
// `copy`) and what the program folder open on `folder` (at `folderPath`)
// holds show that moves of the copy began; where, as a path in the program
// folder, in `where` (empty when nothing shows it), or the error that kept it
// from being seen, with what could not be read in `unreadable`. A copy is
// made only of names the folder lacks, and one that brings the earlier
// version's files only into a folder that holds none of them: so a file of
// the copy that the folder has too shows it, and so does, beside a copy that
// holds any file other than the shipped ones (which an install can always
// bring again), an archive in the folder or any file the earlier version's
// build folder holds.
int movesShown(const Originals& o, int folder, const std::string& folderPath, int copy, const std::vector<Entry>& got,
               std::string* where, Unread* unreadable);

// What the judging of a folder a new folder's install prepared found.
struct StageJudged {
    // It holds its list, written last and synced, and agrees with it: all
    // of it this user's files and folders, what the list names and nothing
    // more, every file the one copied.
    bool whole = false;
    // Differs: whole, but for a file whose earlier version in the build
    // folder has other bytes now.
    Mismatch m;
    // It could not be read: where, in `listing` (when its error is set) or in
    // `unread` (when its path is); else only the cause is known.
    int error = 0;
    Problem listing;
    Unread unread;
};

// Judges the prepared folder open on `stage` (at `shown`).
StageJudged judgeStage(const Originals& o, int stage, const std::string& shown);

}  // namespace kv::install
