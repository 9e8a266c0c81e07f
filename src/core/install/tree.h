#pragma once
#include <sys/stat.h>
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "install/removal.h"

// A tree of files and folders as it was listed, and its copy: listed from a
// descriptor to its end, compared by names, kinds and sizes, and copied as
// listed, whole or not at all (nothing of a copy that fails is left).
namespace kv::install {

// `name` below the path `top` of a tree (its top: empty).
inline std::string below(const std::string& top, const std::string& name) {
    return top.empty() ? name : top + "/" + name;
}

// One file or folder of a tree to copy, as it was listed: a folder with what
// it holds, sorted by name.
struct Entry {
    std::string name;
    struct stat st {};
    std::vector<Entry> inside;
    // Of a file, as a list of what an install brought records it: the digest
    // of its bytes (file_digest.h); empty where not known (a list of an
    // earlier form, or a tree as listed from a disk).
    std::string digest{};
};

// Why a tree cannot be listed or copied: the system's error, something that
// is neither a file nor a folder, or a file changed since it was listed; and
// where (a path below the tree's top).
struct Problem {
    int error = 0;
    mode_t kind = 0;       // what stands there: no file and no folder; or, when changed, what is there now
    bool changed = false;  // the file is not the one listed
    std::string at;
    explicit operator bool() const { return error || kind || changed; }
};

// The entry `name` of the tree `tree` (none given: no entry); null where it
// has none.
const Entry* entryNamed(const std::vector<Entry>* tree, const std::string& name);

// A listed entry `e` of the folder `from` that could not be opened as what it
// was listed as (ELOOP: a link stands there, opened without following it;
// ENOTDIR: no folder stands there now): what stands there now makes it a
// changed entry; any other error, or one that the look cannot explain, is
// the error.
Problem notAsListed(int from, const Entry& e, int error, const std::string& at);

// The entries of the folder open on `dir`, every folder in it listed too, each
// listing read to its end; `keep` chooses among the first level's.
Problem listTree(int dir, const std::string& at, std::vector<Entry>* out, int depth,
                 const std::function<bool(const std::string&, const struct stat&)>& keep = {});

// Whether two trees hold the same names, of the same kinds, and files of the
// same sizes; the first difference in `at`.
bool sameTree(const std::vector<Entry>& a, const std::vector<Entry>& b, const std::string& at, std::string* where);

// Adds `more` to the tree `into`, each entry where `into` has none of its
// name, a folder's entries into the folder of the same name.
void mergeTree(std::vector<Entry>* into, const std::vector<Entry>& more);

// Copies the file or folder `e` (as listed) of the folder `from` into the
// folder `to` as `as`, which must not exist, keeping permissions and dates
// (as cp -a does); on failure nothing of it is left. Only what was listed is
// copied: a file is opened so that nothing can make the read wait, and must
// be the very file listed, whole.
Problem copyEntry(Removal& removal, int from, const Entry& e, int to, const std::string& as, const std::string& at);

// The tree `tree` with its file numbers forgotten, as a list of the form
// without numbers has it.
void forgetNumbers(std::vector<Entry>* tree);

// Whether the tree `got` holds every name of the tree `whole`, in every folder.
bool holdsAllNames(const std::vector<Entry>& got, const std::vector<Entry>& whole);

}  // namespace kv::install
