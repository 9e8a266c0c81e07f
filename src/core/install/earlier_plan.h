#pragma once
#include <sys/stat.h>
#include <sys/types.h>
#include <time.h>

#include <string>
#include <vector>

#include "install/folder_entries.h"
#include "install/install_names.h"
#include "install/left_judging.h"
#include "install/set_aside_name.h"
#include "install/tree.h"

// What the earlier version's folder (the build folder, where earlier versions
// kept the archives) gives a program folder: one answer, made by one function
// from what the program folder holds, what an interrupted install left in it
// (a copy to move in, the list of what it brought) and what the build folder
// holds. The check before the build, the install and the by-hand advice all
// read that answer: none of them judges the earlier version's files by a rule
// of its own. Only looks: nothing here changes a disk or words a message.
namespace kv::install {

// What the program folder holds, as the plan needs it.
struct Holdings {
    int folder = -1;         // the program folder, or the prepared folder that takes its place; -1: none yet
    std::string folderPath;  // its path, in errors and advice
    bool hasProgram = false;
    // Copies an interrupted install left, whose files go into the folder
    // before the plan's: what they hold counts as held.
    std::vector<int> left;
    std::vector<std::string> leftPaths;  // their paths, in errors
    // The lists of what an interrupted install brought or is bringing (a
    // prepared folder's, the one at the folder's top, a left copy's). One
    // that names an earlier version's file shows a series of runs that an
    // install began and has not ended: its earlier files are looked at
    // whatever the folder holds, so that what the earlier program added
    // meanwhile comes in too.
    std::vector<const std::vector<Entry>*> lists;
    // The earliest of those lists' times (listedAt, run_series.h): a file of
    // the folder changed after it is the workshop's own, saved since, never
    // taken for what the install brought.
    struct timespec listed {};
};

// The holdings of a program folder not made yet, at `path`.
inline Holdings newFolderHoldings(const std::string& path) {
    Holdings h;
    h.folderPath = path;
    return h;
}

// What the program folder holds at the name of an earlier version's entry.
enum class Held {
    Absent,   // nothing
    Same,     // a file of this user's with the same bytes (those a link leads to)
    Other,    // a file of this user's with other bytes
    NotFile,  // something of this user's that is no regular file (a link, a FIFO, a folder)
    Others,   // another user's thing
};

// An entry among the earlier version's files that is no file nor folder (a
// link, a FIFO): the install copies neither.
struct NotAFile {
    std::string at;            // below the build folder
    mode_t kind = 0;           // what it is (S_IFLNK, S_IFIFO, ...)
    bool leadsToFile = false;  // a link to a regular file of this user's that it can read
    // What the program folder holds at its name: what the by-hand commands
    // do is decided by this alone (nothing is copied over what stands
    // there, and nothing that is no regular file is opened).
    Held there = Held::Absent;
    struct stat thereSt {};  // what stands there, where something does
};

// Another user's thing among the earlier version's files that was set aside
// under a name of setAsideName: the install goes on without it.
struct LeftAside {
    std::string at;  // below the build folder
    uid_t owner = 0;
};

// Another user's thing among the earlier version's files: one the install
// would bring (a folder of theirs whole, the first on its path), one that is
// no file (a link, a FIFO), or the file a link of the build folder leads to.
// Whatever stops the install, each is named with its owner, and no command
// copies, moves in or opens it.
struct Theirs {
    std::string at;  // below the build folder
    uid_t owner = 0;
    bool linkedTo = false;  // `at` is a link, and the thing its owner's is the file it leads to
    mode_t kind = 0;        // what stands at `at` (S_IFREG, S_IFDIR, S_IFLNK, ...)
};

struct EarlierPlan {
    // The earlier version's files are looked at: the folder is not yet a
    // workshop's (there is none, it never held the program, it holds no
    // archive), or an interrupted install's series of runs is under way.
    bool looked = false;
    // The earlier version's files and folders, as listed (only where looked).
    std::vector<Entry> earlier;
    // Another user's things set aside among them, left out of `earlier`.
    std::vector<LeftAside> leftAside;
    // What comes in: those the folder does not hold already, nor the copies
    // left in it, with the same bytes; never over anything.
    std::vector<Entry> bring;

    // What stops the install before anything is copied, the first kind found
    // in this order, with every entry of that kind.
    enum class Stop {
        None,
        Error,       // a look failed: `error` at `errorAt` (a whole path)
        Unreadable,  // a file of this user's that cannot be read: `unread` (the first), `error`
        NotFiles,    // links, FIFOs among the earlier files: `notFiles`
        Others,      // another user's files among those to bring: `othersAt` (the first), `owner`
        InTheWay,    // the folder holds something of another kind at an earlier file's name: `inTheWay`
        Differs,     // the folder holds earlier files with other bytes: `differs`, all of them
    } stop = Stop::None;
    int error = 0;
    std::string errorAt;
    mode_t changed = 0;  // Error: the entry at `errorAt` changed since it was listed, into this
    std::vector<NotAFile> notFiles;
    // Every other user's thing found among the earlier version's files, by
    // path: looked for on every name before the stop is decided.
    std::vector<Theirs> theirs;
    // Another user's files among those to bring that this user cannot read
    // (below the build folder).
    std::vector<std::string> othersUnreadable;
    Unread unread;
    std::string othersAt;  // below the build folder
    uid_t owner = 0;
    struct Odd {
        std::string at;       // below the folder
        struct stat st {};    // what the folder has there
        bool folder = false;  // the earlier version's is a folder
    };
    std::vector<Odd> inTheWay;
    struct Differ {
        std::string at;        // below the folder (or the left copy) that holds it
        int in = 0;            // 0: the folder; k: the left copy Holdings::left[k - 1]
        bool shipped = false;  // the shipped password file, which gives way to the workshop's own
    };
    std::vector<Differ> differs;

    bool brings() const { return !bring.empty(); }
};

// Whether the earlier version's files are looked at for the program folder
// as `h` describes it: there is none yet, it never held the program, an
// interrupted install's series of runs is under way (a list of what it
// brought names earlier files), or it holds no archive. Where a look fails, the error, and where in `errorAt`.
Answer looksAtEarlier(const Holdings& h, std::string* errorAt);

// The plan for the program folder as `h` describes it.
EarlierPlan planEarlier(const Originals& o, const Holdings& h);

// Whether the file of the folder open on `file`, as `st` shows it, at `path`
// below its top, is the workshop's own since the lists of `h` were made, by
// the one rule of savedSince (run_series.h) against each of them. No where
// there is no list; the error of a read that failed.
Answer savedSince(const Holdings& h, const std::string& path, int file, const struct stat& st);

// Whether the regular file open on `file`, at `path` below a folder's top, is
// a password file that stays where it is whatever the earlier version's says:
// one other than the shipped one (`data`, the shipped files' folder), the
// workshop's own. Yes, no, or the error (`inShipped`: of the shipped file).
Answer ownPassword(int file, const std::string& path, int data, bool* inShipped = nullptr);

}  // namespace kv::install
