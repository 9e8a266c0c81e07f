#pragma once
#include <sys/stat.h>
#include <time.h>

#include <vector>

#include "install/folder_entries.h"
#include "install/tree.h"

// The series of runs that an install began and has not ended, as the lists
// of what it brought show it, and what the program folder saved since those
// lists: the one rule by which the plan, the judging of what an interrupted
// install left and the install itself tell the workshop's own files from
// the install's. Only looks at what it is given.
namespace kv::install {

// Whether the list `list` (of what an install brought or is bringing) shows
// a series of runs under way: it names an earlier version's file, so the
// earlier version's files are looked at again until the series ends. An
// update that brings them writes such a list before it tries its disk or
// copies anything (writeSeriesList, tree_list.h): a run cut off at any point
// after it leaves the next one bringing what it would have brought, whatever
// the folder holds by then (an archive the earlier program saved there
// meanwhile does not make the folder a workshop's that needs nothing).
bool namesEarlierFiles(const std::vector<Entry>& list);

// A run that told the user the program is installed has ended its series,
// even where it could not remove its list: what the workshop did since (a
// file deleted, put back from a backup) is its own, and no later run brings
// anything back because of that list. The run marks the list as ended before
// it removes it, by taking away the list's write permission (lists are
// written 0600 and never written again): the list's text, which earlier
// versions read too, stays as it was, and the mark is a change of the very
// file, which nothing that fails later can undo. A list left without the
// mark (by a run cut off, or by an earlier version) shows a series under way
// as before. (The time of the list, or of the program files, could not tell
// it: a run cut off after the program files were put in place and before
// its list went leaves the very same folder.) The mark is made only once
// everything the plan brings and the program files are in place, so a run
// cut off between the mark and its last word has ended its series too, with
// all of it in place.
//
// Marks the list `name` of the folder open on `dir` as ended, and syncs it:
// 0, or the error (kPermissionsRefused on a disk that keeps no permissions,
// where no mark can be made).
int markEnded(int dir, const char* name);

// Whether the list, as `st` shows its file, is marked as ended.
bool seriesEnded(const struct stat& st);

// From when a file of the program folder that a list names counts as
// changed by someone other than the install: the last change the install
// made to what the list names. The list's own change (`list`, as it was
// read: written, or moved to the folder's top after the files it names);
// for a list inside a copy (`copy`, that copy's folder as it was first
// seen, else null), the copy folder's last change too, which every move of
// a file out of it into the program folder makes. A move changes the moved
// file's change time as well, so the list's write alone is too early.
struct timespec listedAt(const struct stat& list, const struct stat* copy);

// Whether the file of the program folder open on `file`, as `now` shows it,
// is the workshop's own since a list that names it as `listed` (null: the
// list names nothing there) was made, `at` as listedAt gives it (null: no
// time counts): where the list records the bytes the install placed there
// (its digest), other bytes than those, whatever the times say or whichever
// file holds them (a move by a copy places a new file with the same bytes;
// the file is read only where its size is the one listed); where it records
// no bytes, another file than the one the list names (by its number, where
// the list has numbers: a file saved anew under the same name, even at the
// same time); else, as lists of the earlier forms tell it, changed after
// `at`. A
// change, not a write: a write may carry any time (a file put back from a
// backup with its old time, over the same file), but its change time is
// the system's own clock, which no user can set back; yet anything that
// changes a file's permissions (chmod -R over the folder) changes it too,
// the list's as much as a save's, which only the bytes cannot mistake.
// Yes, no, or the error of the read that failed.
Answer savedSince(int file, const struct stat& now, const Entry* listed, const struct timespec* at);

}  // namespace kv::install
