#pragma once
#include <sys/types.h>

#include <string>
#include <type_traits>
#include <vector>

#include "install/folder_entries.h"

// What the installer and the program's folder check say of users, groups,
// paths and the system's errors, in Italian, and how an advice (what the user
// is told to type) is printed. Plain C++: the installer is built before the
// program and links nothing of Qt.
namespace kv::install {

// `path` as one word of a command the user types in bash, which takes it back
// as the same bytes: between single quotes; or, where it holds a control
// character (below 0x20, 0x7f, or U+0080..U+009F) or a byte that makes no
// letter of UTF-8, in bash's $'...' form, a control character written as an
// escape (\n, \r, \t, \e, \ooo) and such a byte as \xNN, so that the command
// is printed on one line and what the screen shows, and copies, is what the
// shell runs. The letters of UTF-8 stay as they are.
std::string shellQuoted(const std::string& path);

// One word of a command, and what it stands for: how it is printed (a path
// always quoted by shellQuoted) and, for a path, what the command does with
// it, which the check of an administrator's command walks (command_check.h).
struct Word {
    enum class Kind {
        Plain,  // printed as it is: the program, an option, a number ("chmod", "-R", "a+rx", "--")
        Value,  // a user's or group's name, a script: as it is where bash takes it back unchanged, else quoted
        Path,   // a path the command follows to its end, a link at its end included (chmod, chown, mkdir -p)
        Entry,  // a path whose last name the command takes as it stands, a link as a link (rm)
        Tree,   // a folder the command changes with all it holds, its last name taken as it stands (chown -R)
        Next,   // the end of a command: the next one follows on the same line, after "; ", typed the same way
    };
    Kind kind = Kind::Plain;
    std::string text;

    static Word plain(std::string t) { return {Kind::Plain, std::move(t)}; }
    static Word value(std::string t) { return {Kind::Value, std::move(t)}; }
    static Word path(std::string t) { return {Kind::Path, std::move(t)}; }
    static Word entry(std::string t) { return {Kind::Entry, std::move(t)}; }
    static Word tree(std::string t) { return {Kind::Tree, std::move(t)}; }
    static Word next() { return {Kind::Next, ""}; }
};

// One line the user types: its words, and whether it runs with an
// administrator's rights, typed after "sudo" (and after each "; " of it).
// A line made whole elsewhere (its paths already quoted by shellQuoted) is a
// command of this user's own, one plain word.
struct Command {
    bool admin = false;
    std::vector<Word> words;

    Command() = default;
    Command(bool admin, std::vector<Word> words) : admin(admin), words(std::move(words)) {}
    Command(std::string line) : words{Word::plain(std::move(line))} {}
    Command(const char* line) : Command(std::string(line)) {}
};

// A command this user types with its own rights; one an administrator types.
inline Command ownCommand(std::vector<Word> words) { return Command(false, std::move(words)); }
inline Command adminCommand(std::vector<Word> words) { return Command(true, std::move(words)); }

// The line `command` as it is printed: "sudo " first for an administrator's,
// then its words one blank apart, a path quoted by shellQuoted.
std::string commandText(const Command& command);

// What a message tells the user to type, as one value: the ways it offers
// to do what it asks, each with its words and its commands, and the words
// around them. A message with no commands is words alone (`end`).
//
// One way: what it does, in words, the commands that do it, typed one after
// the other, and what follows them. Where its words go on between its
// commands (one part for this user, one for another user or an
// administrator), the parts after the first are in `goesOn`: their commands
// are typed after these, in the same way.
struct Way {
    std::string words;              // what leads to its commands
    std::vector<Command> commands;  // one a line
    std::string then;               // what follows them, before what comes next
    std::vector<Way> goesOn;        // more words and commands of the same way
};

// The ways an advice offers (none: a message with no commands), each
// after the first another way to do the same; then its last words.
struct Advice {
    std::vector<Way> ways;
    std::string end;
    bool empty() const { return ways.empty() && end.empty(); }
};

// An advice as it is printed: each way's words, then " con il comando" for
// one command; for more, that they run one after the other, stopping at the
// first that fails, which leaves the rest undone where the disk is not as it
// was seen (a comma at the end of the words is left to these words, which
// begin with one); its commands, one a line, each indented by two blanks; and
// what follows them. A way after the first is introduced by "oppure": after
// a command, "oppure, "; after a sentence, "\nOppure, "; after words that go
// on, "; oppure, ". Then the advice's last words. The one place that prints
// commands.
//
// Every administrator's command is first checked (adminRisk, command_check.h):
// where one of a part of a way names a path through a folder that is not
// root's alone (which someone else could change before the administrator
// types it), none of that part's commands is printed, and its words say why
// and that an administrator must check the path first.
// `shown`, when given, gets the advice as printed: such parts with no command.
std::string adviceText(const Advice& advice, Advice* shown = nullptr);

// Commands said within a sentence, one after the other ("A e B"), checked as
// adviceText checks them: empty where an administrator's one is not to be
// printed.
std::string commandsInline(const std::vector<Command>& commands);

// An advice of one way: `words`, `commands`, `then`; the words alone where
// there is no command.
Advice oneWay(std::string words, std::vector<Command> commands, std::string then = "");
// The same of lines made whole elsewhere, each this user's own.
template <class Lines, std::enable_if_t<std::is_same_v<Lines, std::vector<std::string>>, int> = 0>
Advice oneWay(std::string words, const Lines& lines, std::string then = "") {
    return oneWay(std::move(words), std::vector<Command>(lines.begin(), lines.end()), std::move(then));
}

// Words, and an advice, one after the other: the words go before the first
// way's (or before the end, where there is none); after the last way's
// commands, into the end. Two advices one after the other are one: the
// second's first way goes on with the first's last (a part of it), its other
// ways are other ways to do the same.
Advice operator+(const std::string& words, Advice advice);
Advice operator+(Advice advice, const std::string& words);
Advice operator+(Advice first, const Advice& second);

// The ways of `other` after those of `first`, other ways to do the same
// (their words follow "oppure"); `first`'s last words go before them. Where
// `first` has no way, the two one after the other.
Advice orElse(Advice first, const Advice& other);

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
