#pragma once
// What the installer's tests share: a workshop's folders made under /tmp (the
// user nobody must reach them when the tests run as root, and the clone may lie
// in a folder no other user can enter), and the install run in a child process,
// as this user, as the user nobody, under a file size limit, or killed at a
// step of its own.
#include <gtest/gtest.h>
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "install/folder_check.h"
#include "install/installer.h"
#include "install/words.h"

namespace kvinstall {

constexpr uid_t kNobody = 65534;
// A second user besides nobody (a lock two users share, another user's
// workshop): daemon's number (a user of its own needs no entry of the
// system's).
constexpr uid_t kOther = 1;
// The group each of them runs with, and gives what it makes: numbers unlike
// their own, so that a user's number taken for a group's, or a group's for a
// user's, is never right by chance. Groups of the system's list ("man" and
// "lp"), nobody's one that holds other users (the user man's own), as most
// users' groups do; neither the group of the other test user.
constexpr gid_t kNobodyGroup = 12;
constexpr gid_t kOtherGroup = 7;

// The group the test user `user` runs with (kNobodyGroup, kOtherGroup; the
// number of any other user).
gid_t groupOf(uid_t user);

// What a run said of its failure: the text, and the advice of each of its
// refusals as the value it reported (InstallTalk::advised), in order. None
// reported: a refusal that came whole from the folder check or the lock, told
// as text alone (and the folder check's own runs, runCheck).
struct Refusals {
    std::string failed;
    std::vector<kv::install::Advice> advised;
};

// What an install (or a check) in a child process did.
struct Outcome : Refusals {
    int rc = -1;                     // its status; -1 when it did not end by itself
    int signal = 0;                  // the signal that ended it
    std::string said;                // what it said of its work
    std::vector<std::string> steps;  // the steps it reported
};

// How a child runs.
struct Child {
    bool asNobody = false;           // becomes the user nobody first (the tests run as root)
    long long fileLimit = -1;        // a file size limit in bytes (ulimit -f), the signal ignored as the installer does
    std::string killAt;              // the step at which it kills itself (SIGKILL), as a power cut would end it
    std::function<void()> before;    // anything more the child does first
    std::function<void()> inParent;  // what the test does once the child is started
    std::function<void(const std::string&)> atStep;  // what the child does at each step of the install
};

// Runs `work` as the user nobody in a child of its own, and waits for it.
void asNobody(const std::function<void()>& work);

// Runs the install in a child. Every wait has its own limit: a child that
// reports nothing for kvtest::kHangSeconds is killed, and the outcome says so.
Outcome runInstall(const kv::install::InstallRequest& request, const Child& child = {});

// The refusal of the folder check of `path`, run in a child ("" when taken).
Outcome runCheck(const std::string& path, const std::vector<kv::install::Forbidden>& forbidden = {},
                 const Child& child = {});

// Makes the children of a test from a small process forked when the maker is
// made, early in the test: a fork copies the page tables of all the memory
// the forking process holds, and a test process grows (under the sanitizers,
// memory freed is held back, by hundreds of megabytes), so that a test that
// forks hundreds of children from itself spends its time, and its share of a
// busy machine, copying them. Each child runs `work` with the order run()
// gives it, in memory as it was when the maker was made, and ends with what
// `work` returns, or earlier (_exit, a signal).
class ChildMaker {
public:
    explicit ChildMaker(std::function<int(const std::string& order)> work);
    ~ChildMaker();
    ChildMaker(const ChildMaker&) = delete;
    ChildMaker& operator=(const ChildMaker&) = delete;
    // The wait status of the child made for `order`, once it has ended; -1,
    // with a failure added, when none could be made.
    int run(const std::string& order);

private:
    std::function<int(const std::string&)> work_;
    pid_t pid_ = -1;
    int orders_ = -1;
    int answers_ = -1;
};

// A process that holds the lock of flock on the folder `dir` until release():
// `program` run with `args` (its file descriptor 4 a pipe it may read until
// released, 5 one it writes "held" on once it holds the lock). With `takeFirst`
// the lock is taken before the program starts, on its descriptor 3; else the
// program takes it itself (flock(1)). With `user` (not 0) it runs as that user,
// with its group (groupOf; the tests run as root).
class Holder {
public:
    Holder(const std::string& dir, const std::vector<std::string>& args, bool asNobody, bool takeFirst, uid_t user = 0);
    ~Holder();
    pid_t pid() const { return pid_; }
    int releaseFd() const { return release_; }
    void release();  // closes the pipe it reads, and waits for it to end
    void forget();   // the test closed the pipe elsewhere: only waits

private:
    pid_t pid_ = -1;
    int release_ = -1;
};

// Runs `line` with bash, as a user types the advice's commands (as the user
// nobody with `asNobody`), what it writes on its output added to `out` when
// given: its wait status, -1 when it could not be started.
int inBash(const std::string& line, bool asNobody = false, std::string* out = nullptr);

// Runs `line` with bash as inBash does, in a process group of its own, for
// `seconds` at most (a guard against a hang only: a command that waits for
// ever, as one that opens a FIFO does): where it is still running then, it is
// killed with everything it started, and the answer is -2.
int inBashWithin(const std::string& line, unsigned seconds);

// How long a command of an advice may run before it is taken for hung:
// kvtest::kHangSeconds, or the seconds that KAVELTO_COMMAND_SECONDS gives (a
// long exploring run, which reports a hang and goes on with its next case).
unsigned commandSeconds();

// The words bash makes of the command `command`, its quotes and escapes taken
// (as printf gets them in its place).
std::vector<std::string> shellWords(const std::string& command);

// Types `command` as a message gives it, in bash: with "sudo" as root, the
// rest as the user who got the message (with `asNobody`, the user nobody).
// True when it ended with status 0.
bool typeCommand(const std::string& command, bool asNobody);

// A copy of bash named `name` in `dir` (a program file of that name for /proc).
std::string bashNamed(const std::string& dir, const std::string& name);

// The user nobody becomes the owner of everything under `path` (and of it).
void giveAllToNobody(const std::string& path);

// True when the tests run as root, who can make the user nobody's files.
bool root();

// Where root makes the folders of a test that meets administrators' commands:
// a folder of root's that only root writes, and every folder above it too
// (/run, a memory disk), since such a command is printed only through folders
// of root's alone; /tmp, whose sticky bit does not make it one, where there is
// none or the tests do not run as root.
std::string rootsOwnPlace();

// `text` with each run of blanks and line breaks made one blank.
std::string flat(const std::string& text);

// A folder under /tmp (or under `under`), 0755, removed with the object (as
// root, whatever it holds).
class TempFolder {
public:
    explicit TempFolder(const std::string& under = "/tmp");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Files and folders, each failure fatal to the test (wrap in ASSERT_NO_FATAL_FAILURE).
void writeText(const std::string& path, const std::string& text);  // makes its folders
std::string readText(const std::string& path);                     // "<missing>" when it cannot be read
using Files = std::vector<std::pair<std::string, std::string>>;    // names below a folder, and their texts
void writeFiles(const std::string& dir, const Files& files);
void makeFolder(const std::string& path, mode_t mode = 0755);  // and its parents
void makeLink(const std::string& target, const std::string& path);
void makeSocket(const std::string& path);                    // an AF_UNIX socket bound there (its file stays)
void giveTo(const std::string& path, uid_t uid, gid_t gid);  // lchown
void setMode(const std::string& path, mode_t mode);
void removeAll(const std::string& path);

// The names in the folder open as `dir` (a descriptor not yet read from), "."
// and ".." left out, in the order the system lists them; none when it cannot
// be read.
std::vector<std::string> namesIn(int dir);

// Everything under `dir`, one line a file, folder or link ("f name", "d name",
// "l name -> target"), sorted, hidden ones included; "<missing>" when none.
std::string listing(const std::string& dir);

// A built program and what a new installation ships, in `base`: build/ with the
// program files (and a CMakeCache.txt naming `base`/clone as its source), data/
// with the shipped files, clone/ standing for the source folder.
struct Workshop {
    explicit Workshop(const std::string& base);
    std::string base, build, data, clone;
    kv::install::InstallRequest request(const std::string& target, bool checkOnly = false) const;
};

// Every command of the way `way`, its parts' with it, in the order they are
// typed, as printed.
std::vector<std::string> commandsOf(const kv::install::Way& way);

// The commands of the advice a refusal gives, as it prints them: the lines,
// each indented by two blanks, after a line that ends in "il comando" or "i
// comandi". A block of them that "oppure" comes before is another way to do
// the same; any other block goes on with the way before it. The commands of
// the way `way` (0: the first); none where the advice has no such way.
std::vector<std::string> adviceCommands(const std::string& refusal, size_t way = 0);

// How many ways the advice of `refusal` offers (0: it gives no commands).
size_t adviceWays(const std::string& refusal);

// The same, of a run's refusal, read from the advice it reported: each way's
// commands as the value has them. The text it printed is read as well (as
// above), and a value that does not agree with it fails the test, the refusal
// named: a message that prints commands it does not report, or reports
// commands it does not print. Where the run reported no advice (a refusal of
// the folder check or of the lock), from the text alone.
std::vector<std::string> adviceCommands(const Refusals& run, size_t way = 0);
size_t adviceWays(const Refusals& run);

// The first command of `commands` (one way of an advice) that breaks the form
// every advice keeps, with why; empty where none does. Nothing deletes a folder
// with what it holds: a folder goes by "rmdir -- FOLDER" alone, which removes
// it only when empty. A file goes by "rm -- FILE" alone, and only once the same
// way gave it a second name ("ln -- FILE OTHER") or found its bytes in another
// file ("cmp" naming FILE and another), or where it is one of the install's
// records (a list, ".copia-completa" or ".copia-completa.nuova", or a trial's
// empty file, ".prova" or ".prova-spostata").
std::string adviceFault(const std::vector<std::string>& commands);

// Follows the advice of `refusal` to the letter, as a user at the shell would:
// each command of the way `way` run by bash as printed, one after the other, the first
// that fails failing the test (as root, an administrator's "sudo " is typed by
// root itself). Every way is first checked for its form (adviceFault): one
// that breaks it fails the test, and nothing is run. A file put back with "cp
// -p" keeps its original's permissions and modification time. False, the test
// failed, on advice it cannot follow.
bool followCommands(const std::string& refusal, size_t way = 0);

// The same, of a run's refusal: the commands of its advice as adviceCommands
// reads them.
bool followCommands(const Refusals& run, size_t way = 0);

// The ways of commands of `run`'s advice, as adviceCommands reads them.
std::vector<std::vector<std::string>> adviceOf(const Refusals& run);

// An advice as a child sends it to the test through a pipe, and back.
std::string packed(const kv::install::Advice& advice);
kv::install::Advice unpacked(const std::string& bytes);

}  // namespace kvinstall
