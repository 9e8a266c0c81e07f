#pragma once
#include <string>

#include "install/fd.h"
#include "install/folder_entries.h"

// Whether a file holds the bytes of an original: the earlier version's file in
// the build folder, or the shipped one. A file is compared through what was
// opened, and a read that fails is an error, never a difference nor a match.
namespace kv::install {

// Whether the regular file open on `part` holds the first bytes of the file
// `name` of the folder open on `whole` (all of them, or, unless `all`, those a
// copy cut off had written). No when nothing, or no regular file, is there.
Answer startsOf(int part, int whole, const std::string& name, bool all = false);

// Whether the file `name` of the folder open on `part` holds the first bytes
// of the file `name` of the folder open on `whole` (all of them, or those a
// copy cut off had written), both regular files.
Answer startsLike(int part, int whole, const std::string& name);

// Opens into `out` the folder `name` of the folder open on `dir` (-1: none),
// where a folder of that name is there: the same path among the originals,
// as a copy's folder is looked at. Nothing open where there is none; false,
// with the error, when that cannot be known.
bool openOriginFolder(int dir, const std::string& name, Fd* out, int* error);

}  // namespace kv::install
