#pragma once
#include <string>

#include "install/words.h"

// Whether a command typed with an administrator's rights could be turned onto
// something else than what it names. Between the message and the moment an
// administrator types the command, whoever can change a folder of a path it
// names can put a link of their own at the next name: "sudo chmod" or "sudo
// chown" then follow it, and open or give away whatever it leads to. Who can
// change a folder is not only what this session's groups say: a user may
// belong to a group in the system's list that this session does not carry,
// and start another that does. So such a command is printed only where every
// folder on every path it names is root's and writable by root alone (no
// write permission for its group or for all users, a sticky bit or not); for
// a command that changes a folder with all it holds (chown -R), that folder
// as well.
//
// The path is walked as the system walks it, from "/", a name at a time, on
// descriptors (O_PATH, O_NOFOLLOW), each folder judged by what fstat says of
// the folder opened, each link read and its target walked as well. This only
// looks: it never changes a disk, and it never prints anything (adviceText
// says what it found).
namespace kv::install {

// What keeps an administrator's command from being printed: the first path it
// names, and the folder on it that is not root's alone (the path itself, for
// a folder the command changes with all it holds), with its owner and
// permissions; or, where the walk could not be made, the system's error, at
// `folder`.
struct PathRisk {
    std::string path;     // as the command names it; empty: nothing keeps the command
    std::string folder;   // the folder not root's alone, or where the walk failed
    bool itself = false;  // `folder` is the path itself, a folder the command changes with all it holds
    int error = 0;
    uid_t owner = 0;  // the folder's owner, group and permissions, as fstat gave them
    gid_t group = 0;
    mode_t mode = 0;
    bool none() const { return path.empty(); }
};

// The first path of `command` that runs through a folder that is not root's
// alone (none for a command of this user's own, and none for root, whom
// "sudo" gives no more rights). Root's alone is a folder root owns, whose
// permissions let neither its group nor all users write there, and that the
// system does not let this user write either (an access list of a disk's
// own). A name missing in a folder of root's alone can only be made by root:
// the walk ends there.
PathRisk adminRisk(const Command& command);

}  // namespace kv::install
