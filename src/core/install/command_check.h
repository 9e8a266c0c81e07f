#pragma once
#include <string>

#include "install/words.h"

// Whether a command typed with an administrator's rights could be turned by
// this user onto something else than what it names. Between the message and
// the moment an administrator types the command, whoever can change a folder
// of a path it names can put a link of their own at the next name: "sudo
// chmod" or "sudo chown" then follow it, and open or give away whatever it
// leads to. So no path such a command names may pass through a folder this
// user can change; nor, for a command that changes a folder with all it holds
// (chown -R), may this user be able to change that folder itself.
//
// The path is walked as the system walks it, from "/", a name at a time, on
// descriptors (O_PATH, O_NOFOLLOW), each folder judged by what fstat says of
// the folder opened, each link read and its target walked as well. This only
// looks: it never changes a disk, and it never prints anything (adviceText
// says what it found).
namespace kv::install {

// What keeps an administrator's command from being printed: the first path it
// names, and the folder on it that this user can change (the path itself, for
// a folder the command changes with all it holds); or, where the walk could
// not be made, the system's error, at `folder`.
struct PathRisk {
    std::string path;     // as the command names it; empty: nothing keeps the command
    std::string folder;   // the folder this user can change, or where the walk failed
    bool itself = false;  // `folder` is the path itself, a folder the command changes with all it holds
    int error = 0;
    bool none() const { return path.empty(); }
};

// The first path of `command` that this user could turn onto something else
// (none for a command of this user's own, and none for root, whom "sudo"
// gives no more rights). A folder this user can change is one it owns (it
// can give itself any permission there), or one whose permissions, or the
// system asked about them, let it write there; where the sticky bit keeps
// each user to their own names, only a name that is this user's, or that is
// not there yet, can be changed. A name missing in a folder this user cannot
// change can only be made by others, and what they make below it is theirs:
// the walk ends there.
PathRisk adminRisk(const Command& command);

}  // namespace kv::install
