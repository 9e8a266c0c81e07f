#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

#include "install/folder_entries.h"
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

// The list the copy open on `copy` holds: yes (in `tree`); no, none at its
// name; no with `damaged`, something at its name that is no whole list (cut
// short, garbled, emptied, no file: then what is there in `kind`); or the
// error that kept it from being read. The list's file as it was read, in
// `listSt` when given (its time tells what the folder saved since).
Answer readWholeList(int copy, std::vector<Entry>* tree, bool* damaged, mode_t* kind, struct stat* listSt = nullptr);

}  // namespace kv::install
