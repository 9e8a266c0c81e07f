#pragma once
// The one way the install removes anything, and what it keeps. Nothing
// else in the install unlinks or removes a folder.
#include <sys/stat.h>
#include <sys/types.h>

#include <set>
#include <string>
#include <utility>

namespace kv::install {

// Everything the install removes goes through here, and goes only where it
// can never be the only copy of a file that is not the install's own:
//   - a file whose other copy, byte for byte, stays on the disk where the
//     install saw it: the earlier version's original in the build folder, or
//     the shipped file (a file cut short while it was copied, as far as it
//     was written);
//   - a file this install made itself, in this run;
//   - the install's own records at their names: a copy's list, the empty
//     files by which it tries a disk;
//   - a program file, which an update replaces whole anyway;
//   - a folder, once everything in it has gone.
// Whatever else it meets (a file seen nowhere else, another user's file or
// folder, a link, a FIFO, something that changed while it was looked at)
// stays, and so does every folder that holds it: it is named, never removed.
// A tree is looked at whole before anything of it goes, and each thing is
// looked at again as it goes, on what was opened; a file, once more just
// before its unlink: one written since it was judged (another size, other
// times of its last write or change) stays.
class Removal {
public:
    // What a tree to remove is: where the other copies of its files are.
    enum class Holds {
        Made,     // made by this install: its own files alone
        Copy,     // a copy of what an update brings into an existing folder
        Stage,    // a new program folder being filled: as a copy (its list too), and the program files
        Trial,    // the folder in which a check tries a disk: the trial's empty files
        Program,  // a program file at a temporary name
        Record,   // the install's own record at its name, a list its caller has read as whole
    };
    enum class Why { None, Error, OtherUser, Kind, NowhereElse, Changed };
    // Where an entry's original is: the build folder, or the shipped files.
    enum class Origin { None, Build, Data };

    // What stays, and why; nothing (false) when everything may go.
    struct Kept {
        Why why = Why::None;
        int error = 0;   // the call that failed, for Why::Error
        std::string at;  // where, below the tree's top (empty: the top itself)
        mode_t kind = 0;
        uid_t owner = 0;
        bool began = false;  // something of the tree may have gone before it was met
        // For Why::Error: the call that failed was about the original of the
        // entry at `at` (of the same path in the build folder or among the
        // shipped files), not about the entry; what was seen of that original
        // (st_mode 0: nothing).
        Origin origin = Origin::None;
        struct stat seen {};
        explicit operator bool() const { return why != Why::None; }
    };

    // The build folder and the folder of the shipped files, where the
    // originals are.
    void setOrigins(int build, int data) {
        build_ = build;
        data_ = data;
    }

    // Notes the file open on `fd` as made by this install: 0, or the error.
    int noteMade(int fd);

    // Whether everything of `name` in the folder `dir` may go; nothing changed.
    Kept look(int dir, const std::string& name, Holds holds) { return top(dir, name, holds, false); }

    // Removes `name` of the folder `dir`, whole, where everything of it may go;
    // else nothing of it goes, or (when what stays appeared meanwhile) what went
    // before it was met. Nothing there is nothing to remove.
    Kept remove(int dir, const std::string& name, Holds holds);

    // Removes the name `name` of the folder `dir` where it is a second name of
    // the very file that `other` of the folder `otherDir` names (a move by a
    // link, before its unlink): 0, ESTALE where it is not, or the error.
    int removeSecondName(int dir, const std::string& name, int otherDir, const std::string& other);

private:
    static Kept failed(int error, const std::string& at);
    static Kept failedOriginal(int error, const std::string& at, Origin origin, const struct stat& seen);
    static Kept keep(Why why, const std::string& at, const struct stat& st);
    static Kept changed(const std::string& at);
    bool made(const struct stat& st) const { return made_.count({st.st_dev, st.st_ino}) > 0; }
    Kept top(int dir, const std::string& name, Holds holds, bool remove);

    // What the folder open on `fd` (at `at` below the top) holds, each judged;
    // `build` and `data` are the folders of the same path in the build folder
    // and among the shipped files (-1: none). A copy's list goes first, and
    // the copy is synced after it: a copy that lost files while it went, and
    // still held its list, would be taken for whole.
    Kept inside(int fd, const std::string& at, Holds holds, bool top, int build, int data, bool remove, int depth);
    Kept entry(int dir, const std::string& name, const std::string& path, Holds holds, bool top, int build, int data,
               bool remove, int depth);
    int build_ = -1;
    int data_ = -1;
    std::set<std::pair<dev_t, ino_t>> made_;
};

}  // namespace kv::install
