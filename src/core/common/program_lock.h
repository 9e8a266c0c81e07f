#pragma once
#include <QString>

namespace kv {

// The lock of a program folder, the file "Kavelto.lock" in it: one copy of the
// program per folder, as two copies appending to one archive would lose records.
//
// A copy holds its lock file open under flock() for as long as it runs, and the
// system lets that go with the process, however it ends; the flock is seen
// whoever asks, also from another PID namespace (a copy started in a container
// on the same folder). The lock file gets its name only once it is whole and
// under flock(): it is written under a temporary name of its own in the folder
// (".Kavelto.lock.<pid>.<random>"), locked, then linked to "Kavelto.lock", which
// fails when a lock is there already. So a file at the lock's place that no one
// holds under flock() is one that no copy holds, whatever process the number in
// it names now and whatever other names it has (the temporary name of a copy
// ended between its two steps, a copy of the folder made with hard links), and
// it is removed and the lock taken. A flock() that a signal cuts short is asked
// again, a few hundred times at most: then the program says so and does not
// start.
//
// Only where the disk takes no flock() at all (some network disks: flock()
// answers "not supported", ENOLCK, EOPNOTSUPP, ENOSYS or EINVAL) do the file's
// lines decide, for every copy: the copy that makes its lock there says so in
// the file (a last line "senza-flock"), and a copy that meets such a file decides
// by its lines even where it can take its flock(). A file whose lines name a
// process of this machine that may be that copy, or a copy of another machine,
// keeps the program from starting: the user is told which copy, on which
// computer, and how to remove the file once that copy is known not to run. Any
// other failure of flock() is named, and the program does not start.
//
// The lock file is only its owner's (0600): no other user can open it and hold
// it. Root makes its lock in the folder of a user as that user, so the user's
// next start can take it once root's copy has ended.
//
// A lock file left behind is removed by one copy alone: where the disk takes
// flock(), the copy that holds the file's flock(), which keeps every other copy
// from removing it or linking a lock over it, removes the lock's name if it still
// names the file. Where the disk takes no flock(), the copy gives it a second
// name of its own (".Kavelto.lock.<pid>.<random>"), and removes the lock's name
// only when that second name names the file it examined, the file has no other
// name (another copy removing it would have given it one), and the lock's name
// still names it; one that has a name outside the folder (a copy of the folder
// made with hard links) cannot be removed safely there, and the user is told how.
//
// Every call it makes to the system goes through the installer's (install/sys.h),
// where a test can make any one of them fail.
//
// The file holds what QLockFile, used by earlier versions of the program, wrote:
// the pid of the copy, the name of its program file, the host name, the machine
// id and the boot id, one a line.
class ProgramLock {
public:
    // The points of the taking of a lock where a test may stop a copy.
    enum class Step {
        Found,   // a lock file found at the lock's name is open, not yet under flock()
        Judged,  // a lock file found is left behind and this copy alone removes it: the
                 // lock's name was just seen to name it, not yet removed
        Made,    // the lock file is written under its temporary name, not yet under flock()
        Locked,  // it is under flock() (or the disk takes none), not yet under its own name
    };

    // The lock of the program folder `folder`; nothing is opened yet.
    explicit ProgramLock(const QString& folder);
    // Lets the lock go (unlock).
    ~ProgramLock();
    ProgramLock(const ProgramLock&) = delete;
    ProgramLock& operator=(const ProgramLock&) = delete;

    // The lock file by its full path, as the messages name it.
    QString path() const;
    bool isLocked() const { return fd_ >= 0; }
    // The lock file this copy holds, open (under flock(), where the file system
    // takes it); -1 when it holds none.
    int descriptor() const { return fd_; }
    // Lets the lock go: the lock file is removed if its name still names the file
    // held (never another copy's), then closed.
    void unlock();

    // flock() as the lock calls it: the system's own through the installer's
    // calls (install::sys::flock), or a test's (a file system that takes no flock).
    using FlockCall = int (*)(int fd, int operation);
    static FlockCall flockCall;
    // Called at each Step while a lock is taken, when set (tests only).
    using StepHook = void (*)(Step step);
    static StepHook stepHook;

private:
    friend bool takeProgramLock(ProgramLock& lock, QString* refusal);
    QString folder_;
    int dirFd_ = -1;  // the program folder, opened once; every name is taken in it
    int fd_ = -1;
};

// Takes the program folder's lock. A lock that no copy that runs holds is
// removed and taken, whoever owns it (the folder's write permission lets it go):
// that of a copy whose process has ended (or whose number another process has
// taken since, another user's included), one whose owner cannot be read (an
// empty or damaged file, where flock() tells that no copy holds it) and one
// written on another machine. The temporary files of copies ended while they
// made their lock (".Kavelto.lock.*", this user's or root's, that no one holds)
// are removed once the lock is taken. Returns false, with what the program says
// in `refusal`, when a running copy holds the lock (a process of another user
// that holds it is named, with the command that ends it), and when no lock can
// be had: a lock that cannot be read or removed, an empty or damaged one where
// the disk takes no flock(), something else at its place (a folder, a link, a
// pipe: named, never opened in a way that could wait or read without end), a
// question to the system that fails (named with its cause), or a folder where no
// lock can be written (no permission, a full disk, a read-only disk, the file
// size limit); the program does not start without one. Where the disk takes no
// flock(), the temporary files that copies ended before writing them whole
// (empty, or cut short) are removed once the number in their names is that of no
// process of this machine that runs the program.
bool takeProgramLock(ProgramLock& lock, QString* refusal = nullptr);

// What the program says when a copy that runs holds the folder's lock.
QString runningCopyText();

}  // namespace kv
