#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

#include "install/folder_entries.h"

// What the installer and the program's folder check say of users, groups,
// paths and the system's errors, in Italian. Plain C++: the installer is
// built before the program and links nothing of Qt.
namespace kv::install {

// `path` as one word of a command the user types in bash, which takes it back
// as it is: between single quotes; or, where it holds a control character
// (below 0x20, or 0x7f), in bash's $'...' form, each of them written as an
// escape (\n, \r, \t, \e, \ooo), so that the command is printed on one line
// and what the screen shows is what the shell runs. Bytes from 0x80 up (the
// letters of UTF-8, or bytes that are none) stay as they are.
std::string shellQuoted(const std::string& path);

// The words that lead to the commands `commands` in an advice, and the
// commands, one a line, each indented by two blanks: " con il comando" for
// one; for more, that they run one after the other, stopping at the first that
// fails, which leaves the rest undone where the disk is not as it was seen.
std::string withCommands(const std::vector<std::string>& commands);

// `head`, a sentence's start that may end in a comma, followed by
// withCommands(commands): the comma is left to the words that lead to more
// than one command, which begin with one.
std::string withCommands(std::string head, const std::vector<std::string>& commands);

// The commands alone, one a line, each indented by two blanks: the one place
// that prints them (withCommands too).
std::string commandLines(const std::vector<std::string>& commands);

// The name of the user `uid`, or its number when the system knows no name.
std::string userName(uid_t uid);

// The name of the group `gid`, or its number when the system knows no name.
std::string groupName(gid_t gid);

// Whether the group `gid` holds a user other than `me` and root: one it lists
// as a member, or one whose own group it is. An error when the user or group
// database cannot be read to its end: the system's error, or one of the two
// below where the system said "none" with no error. Where it reads a database
// through more than one source ("files systemd"), a file it cannot read gives
// no error: the next source answers that the group has no entry, or ends the
// list of users early. So a group with no entry, a user `me` with none, and a
// list of users that ends without `me` and root are never taken for a group
// without other users.
Answer groupHoldsOthers(gid_t gid, uid_t me);
constexpr int kGroupNotListed = -1001;  // the group has no entry in the system's list of groups
constexpr int kUsersNotListed = -1002;  // the system's list of users lacks `me` or root
// The disk answers neither a rename that refuses to replace nor a link: a file
// cannot be put at a name without the risk of replacing what appears there.
constexpr int kNoMoveWithoutReplace = -1003;
// The disk refuses to give a file the install made the permissions it asks
// for (a chmod that fails with EPERM, or that the disk does not know): the
// disk keeps no permissions of its own for each file, as disks made for other
// systems do.
constexpr int kPermissionsRefused = -1004;

// Permissions as chmod writes them ("0755", "1777").
std::string modeText(mode_t mode);

// The cause of a failure the system reported as `error`, in Italian, to follow
// "Causa: " (no full stop at its end). The file size limit (EFBIG) is told with
// its value and how to lift it; kGroupNotListed and kUsersNotListed with
// what to check.
std::string causeOf(int error);

// The file size limit set for this user (ulimit -f) in words, with its value,
// or empty when none is set now.
std::string fileSizeLimitNow();

// How to lift the file size limit: a new terminal, or the administrator.
std::string fileSizeLimitAdvice();

}  // namespace kv::install
