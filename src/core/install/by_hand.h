#pragma once
#include <functional>
#include <string>
#include <vector>

#include "install/earlier_plan.h"
#include "install/tree.h"

// What the user types where the install cannot finish by itself: exact shell
// commands, one to a line, computed from what the install saw on the disk.
// Each of them fails, rather than replaces or deletes, where the disk is not
// as it was seen: a file goes into the program folder by a copy that never
// replaces (`cp -n`, which needs no links, so that any disk takes it) and
// leaves its old name only once `cmp` has found its bytes there; a folder goes
// only by `rmdir`, empty; the install's own records (a list that proves a
// folder whole) go last, once what they name is in; what cannot go in is
// moved into a folder of its own, out of the program folder, never deleted.
// Nothing here changes a disk: it only looks, and writes the commands.
namespace kv::install {

// The commands, and whether a look of the disk failed (then no commands:
// the error and the path where it struck).
struct HandWork {
    std::vector<std::string> commands;
    std::string aside;    // the folder what is set aside goes into; empty when nothing is
    bool brings = false;  // some commands copy in the earlier version's files
    // The earlier version's entries that are no file nor folder (a link, a
    // FIFO), which the commands set aside from the build folder; and of them
    // the links whose files' bytes the commands bring in first.
    std::vector<std::string> notFiles;
    std::vector<std::string> linksBrought;
    // Of them the links whose file's bytes do not come in: the program
    // folder holds a file of its own at that name (or another user's thing).
    std::vector<std::string> linksKept;
    // What the program folder holds at an earlier entry's name that is no
    // file nor folder (a FIFO, a link): set aside, unopened, before the
    // earlier entry comes in at that name.
    std::vector<std::string> setAsideHere;
    // Another user's things among the earlier version's files that the
    // commands give another name beside where they stand (by this user's own
    // rename); and those no command of this user's can rename (their folder
    // is not this user's): both stay their owners'.
    std::vector<std::string> othersRenamed;
    // The earlier version's links that lead to another user's file: set
    // aside, and nothing of that file copied.
    std::vector<std::string> linksToTheirs;
    std::vector<std::string> othersStay;
    int error = 0;
    std::string errorAt;
};

// What the files of a folder an interrupted install left (a copy inside the
// program folder, or a new program folder prepared beside its place) need to
// be in the program folder.
struct HandMoveIn {
    int from = -1;  // the left folder, open
    std::string fromPath;
    int to = -1;  // the program folder, open; -1 when it is not there yet (a command makes it)
    std::string toPath;
    int build = -1;  // the build folder: the earlier version's originals
    std::string buildPath;
    int data = -1;  // the shipped files
    std::string dataPath;
    std::string aside;  // a folder that is not there yet, out of the program folder
    // The program folder is to get the earlier version's files it lacks, from
    // the build folder, once the left folder's files are in.
    bool bringEarlier = false;
    // The program folder (one the commands make, `to` -1, or one that exists)
    // is to get the program files and the shipped files it still lacks as
    // well (the program files being those the build folder holds once built):
    // whole, it needs nothing more moved into it, which a disk that takes no
    // links could not take.
    bool wholeNew = false;
    // The plan for the earlier version's files (earlier_plan.h): the commands
    // bring what it brings, set aside from the build folder what it names as
    // no file, and leave another user's files this user cannot read, each as
    // the plan judged both sides; they list and compare nothing of their own.
    // None: no earlier file is brought.
    const EarlierPlan* plan = nullptr;
    // The commands by which this user gives another user's thing at `path`
    // of the left folder another name beside that folder, by its own rights
    // (Installer::othersAsideCommands; none: this user cannot), `as` below
    // an aside folder; none given: this user's own aside folder.
    std::function<std::vector<std::string>(const std::string& path, const std::string& as)> asideOthers;
};

// The commands that put into the program folder every file of the left
// folder that it lacks, leave there what it already has with the same
// bytes, set aside whatever differs (and a copy an install cut short, whose
// original is still there), remove the left folder once empty, and then, as
// asked, copy in the earlier version's files the program folder still lacks.
HandWork moveInByHand(const HandMoveIn& ask);

// A folder, beside the program folder (in the folder `holderPath`, open on
// `holder`, when this user owns it; else in the user's home), named after
// the program folder `name`, that is not there: where the user sets things
// aside. 0, or the error that kept the look from being made.
int asideFolder(int holder, const std::string& holderPath, const std::string& name, std::string* out);

// The commands that set aside `path` into the folder `aside` (made by the
// first of them, unless `asideMade`) as `as`, a path below it: this user's
// own things, into a folder of this user's.
std::vector<std::string> setAside(const std::string& path, const std::string& aside, const std::string& as,
                                  bool asideMade = false);

// The commands that put back at `path`, where nothing stands, the original
// `original` (a file, or with `folder` a folder), with its dates and
// permissions, and then check it.
std::vector<std::string> putBack(const std::string& original, const std::string& path, bool folder);

}  // namespace kv::install
