#pragma once
// The name something gets where it is set aside beside where it stands: one
// spelling, "NAME.da-controllare", then "NAME.da-controllare-2", ... Every
// advice that has a thing renamed in its own folder (another user's file
// among the earlier version's files or in the program folder, a lock file of
// another user's, a folder on the program folder's path, the program folder
// itself, a journal's folder) takes its name from here. Only looks: nothing
// here changes a disk.
#include <string>

namespace kv::install {

// The `n`-th set-aside name of `name` (`n` 1, 2, ...).
std::string setAsideName(const std::string& name, int n);

// Whether `name` is a set-aside name of some name; of `original`.
bool isSetAsideName(const std::string& name);
bool isSetAsideNameOf(const std::string& name, const std::string& original);

// The first set-aside name of `name` (a leading dot left out, so that what is
// set aside is seen) that nothing stands at in the folder open on `dir`,
// looked at through that descriptor, links not followed, in `free`. Answers
// 0, or the error of the look that failed (only ENOENT means a name is free),
// with the name it looked at in `free`.
int freeSetAsideName(int dir, const std::string& name, std::string* free);

}  // namespace kv::install
