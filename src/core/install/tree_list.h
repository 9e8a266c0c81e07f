#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

#include "install/folder_entries.h"
#include "install/install_names.h"
#include "install/removal.h"
#include "install/tree.h"

// The list of what a whole copy holds: its format, written once the copy was
// checked, and read back by the next run. Nothing here judges a copy by its
// list; that is left_judging.
//
// The list a whole copy holds (kWhole): a first line; each file and folder of
// the copy, a folder before what it holds, as "<f|d> <size> <length> <path>"
// (the path's bytes counted, as a name may hold a line break); and a last
// line with the number of entries and a checksum of everything before it, so
// that a list cut short, garbled or edited is known for damage. (Lists that
// earlier versions wrote at the list's name itself are read as they are; one
// of them that cannot be read as whole is damage too: it cannot be told from a
// list damaged after the moves began.)
// Each entry's line holds its file number (inode) too, after its size: a file
// moved into the program folder keeps it, so the next run knows the very file
// there. The second line holds the number of the copy's own folder: a copy
// whose folder has another number now (copied elsewhere and back with the
// program folder) has files of other numbers too, and is judged by names,
// kinds and sizes alone, as a list of the earlier form, which has no numbers.
// Each file's line holds the digest of its bytes too, after its number: a
// file at its name in the program folder is the one the install placed only
// while it holds those bytes, whatever its times say. Lists of the earlier
// forms (without digests, or without numbers either) are read as they are.
namespace kv::install {

// The text of the list of the tree `tree` (each file with its digest), for
// the copy whose folder has the number `folder`.
std::string wholeListText(const std::vector<Entry>& tree, ino_t folder);

// The tree the list `text` names; false when it is no whole list.
bool parseWholeList(const std::string& text, std::vector<Entry>* tree, ino_t* folder);

// Writes the list of the tree `tree` into the copy open on `copy`, with the
// digest of each file of the copy read from it: under its writing name,
// synced, then given its name, and the copy's folder synced after it; 0 or
// the error (nothing of the list left then).
int writeWholeList(Removal& removal, int copy, const std::vector<Entry>& tree);

// Writes the list of the earlier version's files `tree` that an update is
// about to bring from the build folder open on `build` into the program
// folder open on `folder`, before it tries or copies anything: the record
// that a series of runs began (run_series.h). Each file with the digest of
// its bytes in the build folder, those the install places; the numbers are
// the build folder's, under a folder number that is neither the program
// folder's nor the copy's, so that the next run judges the files it names by
// their bytes alone (none of them is in the program folder yet). Written
// into the install's copy open on `copy` under the list's writing name,
// synced, then moved to the program folder's top under the list's name by a
// move that never replaces, and the folder synced. No problem; or what
// kept it from being made, nothing of it left: a file of the build folder
// that could not be read or is no longer as it was listed (the problem's
// place below the build folder), or the error of its writing (no place).
Problem writeSeriesList(Removal& removal, int copy, int folder, int build, const std::vector<Entry>& tree);

// The list the copy open on `copy` holds at `name` (the list's name, or its
// writing name, where a run cut off may have left a whole one): yes (in
// `tree`); no, none at that name; no with `damaged`, something at that name
// that is no whole list (cut short, garbled, emptied, no file: then what is
// there in `kind`); or the error that kept it from being read. The list's
// file as it was read, in `listSt` when given (its time tells what the
// folder saved since).
Answer readWholeList(int copy, std::vector<Entry>* tree, bool* damaged, mode_t* kind, struct stat* listSt = nullptr,
                     const char* name = kWhole);

}  // namespace kv::install
