#pragma once
#include <sys/stat.h>

#include <string>

#include "install/fd.h"
#include "install/folder_entries.h"

// Whether a file holds the bytes of an original: the earlier version's file in
// the build folder, or the shipped one. A file is compared through what was
// opened, and a read that fails is an error, never a difference nor a match:
// one that tells which of the two files it struck.
namespace kv::install {

// Whether a file holds the bytes of its original; where that cannot be told,
// the error, and which of the two files the call that failed was about: the
// file compared, or the original (then what was seen of it in `original`,
// st_mode 0 where nothing could be seen).
struct Comparison {
    bool yes = false;
    int error = 0;
    bool inOriginal = false;
    struct stat original {};
};

// Whether the regular file open on `part` holds the first bytes of the file
// `name` of the folder open on `whole` (all of them, or, unless `all`, those a
// copy cut off had written). No when nothing, or no regular file, is there.
Comparison startsOf(int part, int whole, const std::string& name, bool all = false);

// Whether the file `name` of the folder open on `part` holds the first bytes
// of the file `name` of the folder open on `whole` (all of them, or those a
// copy cut off had written), both regular files.
Comparison startsLike(int part, int whole, const std::string& name);

// Whether the regular files open on `a` and `b` hold the same bytes, all of
// them, or, unless `all`, whether `a` holds the first bytes of `b` (as a copy
// cut off had written them); `inOriginal`: the call that failed was about `b`.
Comparison sameContent(int a, int b, bool all = true);

// Opens into `out` the folder `name` of the folder open on `dir` (-1: none),
// where a folder of that name is there: the same path among the originals,
// as a copy's folder is looked at. Nothing open where there is none; false,
// with the error, when that cannot be known.
bool openOriginFolder(int dir, const std::string& name, Fd* out, int* error);

}  // namespace kv::install
