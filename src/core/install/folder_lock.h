#pragma once
#include <sys/types.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "install/words.h"

// The lock that keeps two installs out of one program folder: the system's
// flock() on the folder that holds it, taken on the descriptor the folder check
// opened. Any user who can read a folder can take its lock too, and keep it:
// so an install that finds it taken looks for who holds it, waits only for an
// install of Kavelto run by this user or by root, and refuses anything else at
// once, naming the process that holds it. The lock goes with the process,
// however it ends: none is ever left to clear.
namespace kv::install {

// A process that holds the lock, as /proc shows it.
struct LockHolder {
    pid_t pid = 0;
    uid_t uid = 0;         // real user
    uid_t euid = 0;        // effective user
    std::string command;   // its command line, shown (control characters made blanks, cut at 300)
    bool install = false;  // an install of Kavelto (kavelto-installa, or the run command's keeper)
    // For an install: the folder it works in, as its command line says, made
    // absolute from its own working folder; empty for the run command's keeper
    // (which works in the locked folder itself) and where that working folder
    // cannot be read: holdFolderLock() then names the locked folder.
    std::string folder;
    bool stopped = false;  // stopped (Ctrl+Z, a signal): it will not end by itself until resumed
    // Held in its stop by a program that traces it (a debugger such as gdb,
    // strace): it goes on only when that program lets it go, and neither fg
    // nor kill -CONT resumes it.
    bool traced = false;
    pid_t tracer = 0;        // for a traced one: the process that traces it, when known
    std::string tracerName;  // and that process's name ("gdb"), when known
};

struct LockHolders {
    std::vector<LockHolder> seen;  // the processes that hold it, as far as this user can see
    bool listed = false;           // the system lists a lock of flock on the folder
    // The processes listed as its holders (or started by one), none of them
    // among `seen`, that this user could neither look into nor describe: of
    // another user, or ended since the list was read.
    std::set<pid_t> unknown;
    std::string key;  // the folder as the system's list of locks names it ("MAJ:MIN:INODE")
    int error = 0;    // the system's lists could not be read: none of the above is known
};

// Who holds a lock of flock on the folder open on `fd`.
LockHolders findLockHolders(int fd);

// Where an install's waiting and refusals are told.
struct LockTalk {
    std::function<void(const std::string&)> say;  // a line for the terminal
    std::string doing;                            // what cannot be done: "installare nella cartella X"
};

enum class LockOutcome { Held, Refused };

// Takes the lock of the folder open on `fd` (for reading), named `path` in
// messages, for as long as `fd` stays open. While an install of this user or
// of root holds it, says so once and waits, judging the holder again every
// second; anything else is refused at once, with what to do, in `refusal`.
LockOutcome holdFolderLock(int fd, const std::string& path, const LockTalk& talk, std::string* refusal);

// What the stopped processes `pids` (stopped: Ctrl+Z, a signal) are said to
// be, and why a kill alone does not end them: "il processo 12 è fermo: ...",
// with the command (endCommand) that resumes them after its signal.
std::string stoppedText(const std::vector<pid_t>& pids);

// The command that ends the processes `pids`, an administrator's with `admin`:
// those of them that are stopped (`stopped`) are resumed after the signal,
// which reaches them only then ("kill -TERM 12 34; kill -CONT 34"); with none
// stopped, kill's own signal ("kill 12 34"). The folder's lock and the
// program folder's lock end their holders by it alike.
Command endCommand(bool admin, const std::vector<pid_t>& pids, const std::vector<pid_t>& stopped);

// Test seam: called before each new look at the holders while waiting (the
// tests release the holder from here, or count the looks).
extern std::function<void()> lockWaitStep;

}  // namespace kv::install
