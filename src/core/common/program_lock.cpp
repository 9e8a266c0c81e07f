// The program folder's lock at work (program_lock.h says how it is taken,
// held and let go): what stands at the lock's place, judged on what was
// opened; the lock file made, linked in and removed; the temporary names of
// copies ended meanwhile. Every call to the system goes through the install
// layer's seam (install/sys.h). What the program says when it cannot start is
// made in program_lock_texts.cpp, from what is found here; nothing here is
// worded for the user.
#include "common/program_lock.h"

#include "common/program_lock_texts.h"
#include "install/fd.h"
#include "install/folder_lock.h"
#include "install/set_aside_name.h"
#include "install/sys.h"
#include "install/write_all.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSysInfo>

#include <cerrno>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kv {

ProgramLock::FlockCall ProgramLock::flockCall = &install::sys::flock;
ProgramLock::StepHook ProgramLock::stepHook = nullptr;

namespace {

const char kLockName[] = "Kavelto.lock";
// The beginning of the temporary names lock files are written under, and of the
// second names a copy gives a lock left behind that it removes.
const char kTemporaryPrefix[] = ".Kavelto.lock.";
// The last line of a lock file made where the disk takes no flock(): every copy
// then decides by the file's lines, also one that can take its flock().
const char kWithoutFlock[] = "senza-flock";
// Attempts at the lock: each one after the first follows a lock removed, or one
// made or being removed by another copy meanwhile. A lock made anew at every
// attempt is that of a copy starting now.
constexpr int kAttempts = 16;
// makeLock, removeLeft: the file went, or another copy's start works on it; the
// lock is looked at again.
constexpr int kAgain = -1;
// removeLeft: the lock left behind cannot be removed without the risk of
// removing another copy's (the disk takes neither flock() nor a second name).
constexpr int kNotSafely = -2;
// removeLeft: the same, where the disk takes no flock() and the file has a name
// other than the lock's and those copies of the program give it: a hard link,
// in the folder or out of it (a copy of the folder made with hard links).
constexpr int kOtherName = -3;

// The lock's calls to the system, each through the installer's seam, where a
// test can fail any one of them.
namespace sys = install::sys;

// What stands at `name` in the folder `dir`, never followed if a link.
int statAt(int dir, const char* name, struct ::stat* st) { return sys::fstatat(dir, name, st, AT_SYMLINK_NOFOLLOW); }

// flock() through the lock's own call (the system's, which asks again a call
// that a signal cuts short, a bounded number of times, as every call of the
// lock's does).
int flockOf(int fd, int operation) { return ProgramLock::flockCall(fd, operation); }

// What flock() answers, asked for the file at `fd` without waiting.
enum class Flock {
    Held,      // taken, by this process
    Busy,      // another process holds it
    NotTaken,  // the disk takes no flock() at all
    Failed,    // any other failure: errno tells it
};

Flock flockFile(int fd) {
    if (flockOf(fd, LOCK_EX | LOCK_NB) == 0) return Flock::Held;
    switch (errno) {
    case EWOULDBLOCK:
        return Flock::Busy;
    // What a disk without flock() answers: some network disks (no lock service:
    // ENOLCK), file systems of their own (EOPNOTSUPP, ENOSYS, EINVAL).
    case ENOLCK:
    case EOPNOTSUPP:
    case ENOSYS:
    case EINVAL:
        return Flock::NotTaken;
    default:
        return Flock::Failed;
    }
}

// Tells the test's hook, if any, that the taking of the lock is at `step`.
void reached(ProgramLock::Step step) {
    if (ProgramLock::stepHook) ProgramLock::stepHook(step);
}

bool sameFile(const struct ::stat& a, const struct ::stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Removes `name` from the folder `dir` if it names the file open at `fd`. 0, or
// the system's error; ENOENT when another file, or none, is there now.
int removeIfHeld(int dir, const char* name, int fd) {
    struct ::stat held {};
    struct ::stat now {};
    if (sys::fstat(fd, &held) != 0 || statAt(dir, name, &now) != 0) return errno;
    if (!sameFile(held, now)) return ENOENT;
    return sys::unlinkat(dir, name, 0) == 0 ? 0 : errno;
}

// The first bytes of the regular file open at `fd`, 4096 at most (a lock file
// holds six short lines); false, with errno, when it cannot be read.
bool readHead(int fd, QByteArray* content) {
    content->resize(4096);
    qsizetype got = 0;
    while (got < content->size()) {
        const ssize_t n = sys::pread(fd, content->data() + got, size_t(content->size() - got), got);
        if (n < 0) return false;
        if (n == 0) break;
        got += n;
    }
    content->truncate(got);
    return true;
}

// True when the lock file's lines (`content`) say that it was made where the
// disk takes no flock().
bool madeWithoutFlock(const QByteArray& content) { return content.split('\n').value(5).trimmed() == kWithoutFlock; }

// What is known of a copy of the program, from a lock file's lines or the
// number in a name.
enum class Writer {
    Lives,      // a process of this machine that may be that copy
    Gone,       // a copy of this machine that no longer runs
    Elsewhere,  // a copy of another machine (a folder carried on a USB stick)
    Unnamed,    // no owner can be read (an empty or damaged file)
    Unknown,    // the system did not answer (error)
};

// The file name of this program's own program file, as a lock file names it.
QByteArray ownProgramName() { return QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8(); }

// Whether the process numbered `pid` of this machine may be a copy of the
// program whose program file is named `program` (empty: any program): Lives,
// Gone, or Unknown with the system's error in `error`.
Writer processOf(qint64 pid, const QByteArray& program, int* error) {
    // A process of another user answers "not permitted": it lives.
    if (sys::kill(pid_t(pid), 0) != 0) {
        if (errno == ESRCH) return Writer::Gone;
        if (errno == EPERM) return Writer::Lives;
        *error = errno;
        return Writer::Unknown;
    }
    // The number may have gone to another program since that copy ended: the
    // program file the process runs tells them apart, where the system shows it
    // (for a process of this user; for any, to root). Where it does not (no
    // /proc, or one that hides other users' processes), the process is taken
    // for the copy.
    const QByteArray proc = "/proc/" + QByteArray::number(pid);
    struct ::stat st {};
    if (sys::fstatat(AT_FDCWD, proc.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT || errno == EACCES) return Writer::Lives;
        *error = errno;
        return Writer::Unknown;
    }
    QByteArray exe(PATH_MAX, '\0');
    const ssize_t n = sys::readlinkat(AT_FDCWD, (proc + "/exe").constData(), exe.data(), size_t(exe.size()));
    if (n < 0) {
        // A process without a program file has ended (a zombie) or is the kernel's own.
        if (errno == ENOENT) return Writer::Gone;
        if (errno == EACCES || errno == EPERM) return Writer::Lives;
        *error = errno;
        return Writer::Unknown;
    }
    exe.truncate(n);
    // A program file replaced while it runs (an update) is shown so.
    if (exe.endsWith(" (deleted)")) exe.chop(10);
    return program.isEmpty() || exe.mid(exe.lastIndexOf('/') + 1) == program ? Writer::Lives : Writer::Gone;
}

// What a lock file's lines (`content`) say of the copy that wrote it; Unknown,
// with the system's error in `error`, when a question about it failed.
Writer writerOf(const QByteArray& content, int* error) {
    const QList<QByteArray> lines = content.split('\n');
    bool ok = false;
    const qint64 pid = lines.value(0).trimmed().toLongLong(&ok);
    if (!ok || pid <= 0 || pid > std::numeric_limits<pid_t>::max()) return Writer::Unnamed;
    const QByteArray hostId = lines.value(3).trimmed();
    const QByteArray ourId = QSysInfo::machineUniqueId();
    const QByteArray host = lines.value(2).trimmed();
    const bool here = !hostId.isEmpty() && !ourId.isEmpty()
                          ? hostId == ourId
                          : host.isEmpty() || host == QSysInfo::machineHostName().toUtf8();
    if (!here) return Writer::Elsewhere;
    // Written before the machine last started: every process of then has ended.
    const QByteArray bootId = lines.value(4).trimmed();
    const QByteArray ourBoot = QSysInfo::bootUniqueId();
    if (!bootId.isEmpty() && !ourBoot.isEmpty() && bootId != ourBoot) return Writer::Gone;
    return processOf(pid, lines.value(1), error);
}

// A new name of this process's own in the folder, for a file being made or a
// second name of a lock left behind: ".Kavelto.lock.<pid>.<random>".
QByteArray privateName() {
    return kTemporaryPrefix + QByteArray::number(QCoreApplication::applicationPid()) + '.' +
           QByteArray::number(QRandomGenerator::system()->generate64(), 36);
}

// The number of the process that made the name `name` (privateName); 0 when
// the name holds none.
qint64 pidInName(const QByteArray& name) {
    const QByteArray rest = name.mid(qsizetype(sizeof kTemporaryPrefix - 1));
    bool ok = false;
    const qint64 pid = rest.left(rest.indexOf('.')).toLongLong(&ok);
    return ok && pid > 0 && pid <= std::numeric_limits<pid_t>::max() ? pid : 0;
}

// The names in the folder `dir` that begin as the temporary names of lock files
// do. 0, or the system's error.
int listPrivateNames(int dir, std::vector<QByteArray>* names) {
    const int listed = sys::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listed < 0) return errno;
    DIR* list = sys::fdopendir(listed);
    if (!list) {
        const int error = errno;
        sys::close(listed);
        return error;
    }
    int error = 0;
    for (;;) {
        errno = 0;
        const struct ::dirent* entry = sys::readdir(list);
        if (!entry) {
            error = errno;
            break;
        }
        const QByteArray name(entry->d_name);
        if (name.size() > qsizetype(sizeof kTemporaryPrefix - 1) && name.startsWith(kTemporaryPrefix))
            names->push_back(name);
    }
    // What was listed stands whatever closedir() answers: it lets the list go.
    sys::closedir(list);
    return error;
}

// What stands at the lock file's place.
struct LockPlace {
    enum Kind {
        Free,          // nothing: the lock is made
        Running,       // a copy that runs holds it under flock()
        MayRun,        // where no flock() decides: its lines name a process that
                       // may be that copy, or a copy of another machine
        HeldByOthers,  // processes of other users hold it under flock()
        Left,          // a lock no copy that runs holds: it is to be removed
        Damaged,       // where no flock() decides, a file whose lines name no copy
        Unreadable,    // a file this user may not read: who holds it is not known
        NotALock,      // a folder, a link, a pipe: nothing the program made
        Unknown,       // the system did not answer a question about it (error)
    } kind = Free;
    // Unknown: the question the system did not answer.
    enum Question {
        Reading,  // what stands there, or what the file holds
        Flock,    // flock(), asked whether a copy holds it
        Holders,  // which processes hold it under flock()
    };
    uid_t owner = 0;                           // the file's owner
    mode_t mode = 0;                           // NotALock: what stands there (its type, as lstat() shows it)
    install::Fd file;                          // Left: the file, open, until removed
    struct ::stat examined {};                 // Left: the file as it was examined
    bool flocked = false;                      // Left: under this process's flock()
    QByteArray content;                        // Left, MayRun, Damaged: the file's first bytes
    bool elsewhere = false;                    // MayRun: its lines name a copy of another machine
    int error = 0;                             // Unknown: the system's error
    Question question = Reading;               // Unknown: what was asked
    std::vector<install::LockHolder> holders;  // HeldByOthers: those processes
};

// `place`, named as what `st` shows stands there.
void nameWhatStands(const struct ::stat& st, LockPlace* place) {
    place->kind = LockPlace::NotALock;
    place->owner = st.st_uid;
    place->mode = st.st_mode;
}

// True when the user `uid` is neither this one nor root.
bool anotherUser(uid_t uid) { return uid != ::geteuid() && uid != 0; }

// The processes of other users (neither this one nor root) that hold the file
// open at `fd` (`st`) under flock(), as far as the system shows them, into
// `others`; 0, or the system's error where its lists of processes and locks
// could not be read. A file of this user's or root's that no one else may open
// (mode 0600, as the program makes its lock files: no permission, nor any
// entry of an access list, reaches another user) can be held by none of theirs:
// the lists are not read then.
int othersHolding(int fd, const struct ::stat& st, std::vector<install::LockHolder>* others) {
    if (!anotherUser(st.st_uid) && (st.st_mode & 077) == 0) return 0;
    const install::LockHolders holders = install::findLockHolders(fd);
    if (holders.error != 0) return holders.error;
    for (const install::LockHolder& holder : holders.seen)
        if (anotherUser(holder.uid) || anotherUser(holder.euid)) others->push_back(holder);
    return 0;
}

// `place` is not known: the system's `error` answered the question `question`
// about it.
void failed(LockPlace* place, int error, LockPlace::Question question = LockPlace::Reading) {
    place->kind = LockPlace::Unknown;
    place->error = error;
    place->question = question;
}

// What stands at the lock file's place in the folder `dir`. Only a regular file
// is opened, and never through a link or in a way that could wait (a pipe put
// there meanwhile): what else stands there is named as it stands.
LockPlace inspectLock(int dir) {
    LockPlace out;
    struct ::stat st {};
    if (statAt(dir, kLockName, &st) != 0) {
        if (errno != ENOENT) failed(&out, errno);
        return out;
    }
    out.owner = st.st_uid;
    if (!S_ISREG(st.st_mode)) {
        nameWhatStands(st, &out);
        return out;
    }
    install::Fd file(sys::openat(dir, kLockName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file) {
        if (errno == ENOENT || errno == ELOOP) return out;  // removed or replaced meanwhile: asked again
        if (errno == EACCES) {
            out.kind = LockPlace::Unreadable;
            out.error = errno;
        } else {
            failed(&out, errno);
        }
        return out;
    }
    if (sys::fstat(file.get(), &st) != 0) {
        failed(&out, errno);
        return out;
    }
    if (!S_ISREG(st.st_mode)) {
        // Put there meanwhile: named, never read.
        nameWhatStands(st, &out);
        return out;
    }
    out.owner = st.st_uid;
    reached(ProgramLock::Step::Found);
    // A copy that runs holds its lock file under flock(), from before the file
    // has its name; only a disk that takes no flock() (some network disks)
    // leaves this to the file's lines.
    switch (flockFile(file.get())) {
    case Flock::Busy:
        if (const int error = othersHolding(file.get(), st, &out.holders)) {
            failed(&out, error, LockPlace::Holders);
            return out;
        }
        out.kind = out.holders.empty() ? LockPlace::Running : LockPlace::HeldByOthers;
        return out;
    case Flock::Failed:
        failed(&out, errno, LockPlace::Flock);
        return out;
    case Flock::Held:
        out.flocked = true;
        break;
    case Flock::NotTaken:
        break;
    }
    if (!readHead(file.get(), &out.content)) {
        failed(&out, errno);
        return out;
    }
    // Under flock() no copy holds it, whatever process its number names now and
    // whatever other names the file has; unless the copy that made it could
    // take no flock(): then, as where this copy can take none, its lines decide.
    if (!out.flocked || madeWithoutFlock(out.content)) {
        int error = 0;
        const Writer writer = writerOf(out.content, &error);
        switch (writer) {
        case Writer::Gone:
            break;
        case Writer::Lives:
        case Writer::Elsewhere:
            // Without flock() a copy that runs cannot be told from a process
            // that took its number, nor one of another machine that runs from a
            // shared disk: the user is told which, and what to do.
            out.kind = LockPlace::MayRun;
            out.elsewhere = writer == Writer::Elsewhere;
            return out;
        case Writer::Unnamed:
            // Nor from an empty or damaged file: the user is told.
            out.kind = LockPlace::Damaged;
            return out;
        case Writer::Unknown:
            failed(&out, error);
            return out;
        }
    }
    out.kind = LockPlace::Left;
    out.examined = st;
    out.file = std::move(file);
    return out;
}

// Removes the names in the folder `dir` that copies of the program gave the
// lock file left behind `examined` (the temporary name of a copy ended right
// after it linked its lock, the second name of a copy ended while it removed
// that lock): with `anyCopy`, every one of them (the file is under this copy's
// flock(), which the copy that gave the name held while it used it); otherwise
// those of copies that no longer run. 0, or the system's error.
int removeNamesOfEnded(int dir, const struct ::stat& examined, bool anyCopy) {
    std::vector<QByteArray> names;
    if (const int error = listPrivateNames(dir, &names)) return error;
    const QByteArray program = ownProgramName();
    for (const QByteArray& name : names) {
        struct ::stat st {};
        if (statAt(dir, name.constData(), &st) != 0) {
            if (errno == ENOENT) continue;
            return errno;
        }
        if (!sameFile(st, examined)) continue;
        const qint64 pid = pidInName(name);
        if (pid == 0) continue;
        if (!anyCopy) {
            if (pid == QCoreApplication::applicationPid()) continue;
            int error = 0;
            const Writer writer = processOf(pid, program, &error);
            if (writer == Writer::Unknown) return error;
            if (writer != Writer::Gone) continue;
        }
        // A name of a copy that no longer uses it: it names no lock that a copy
        // holds, and that copy removes nothing any more.
        if (sys::unlinkat(dir, name.constData(), 0) != 0 && errno != ENOENT) return errno;
    }
    return 0;
}

// How many of the names in the folder `dir` name the file `examined`: the
// lock's and those copies of the program give, into `count`. 0, or the
// system's error.
int countNamesHere(int dir, const struct ::stat& examined, int* count) {
    std::vector<QByteArray> names;
    if (const int error = listPrivateNames(dir, &names)) return error;
    names.push_back(kLockName);
    *count = 0;
    for (const QByteArray& name : names) {
        struct ::stat st {};
        if (statAt(dir, name.constData(), &st) != 0) {
            if (errno == ENOENT) continue;
            return errno;
        }
        if (sameFile(st, examined)) ++*count;
    }
    return 0;
}

// Removes the lock file left behind that `place` found (open at place.file)
// from the lock's name, where the file is under this copy's flock() and was
// made by a copy that took flock() (its lines do not say otherwise). While
// this copy holds the file's flock(), no other copy changes what the lock's
// name names: a copy that removes a lock left behind takes its flock() first
// (this program, and QLockFile of its earlier versions, which removed one only
// under its flock() too), and one that meets it meanwhile is told that a copy
// runs; a copy that makes its lock gives it the lock's name only where that
// name names nothing, by a link or a rename that never replaces. So the lock's
// name, seen to name the file, still names it when it is removed, and never a
// lock another copy made since. Whatever other names the file has, it goes:
// one outside the folder (a copy of the folder made with hard links, `cp -al`)
// keeps the file there and is left alone; those in the folder that copies of
// the program gave it go first, whatever process their numbers name now (the
// copy that gave one held the file's flock() while it used it). Neither the
// number of names nor a second name of this copy's is needed: a disk that
// gives no file a second name (a USB stick's FAT) is no different. 0 when the
// lock went, kAgain when it is to be looked at again, or the system's error.
int removeUnderFlock(int dir, const LockPlace& place, const struct ::stat& now) {
    if (now.st_nlink > 1) {
        if (const int error = removeNamesOfEnded(dir, place.examined, true)) return error;
    }
    struct ::stat named {};
    if (statAt(dir, kLockName, &named) != 0) return errno == ENOENT ? kAgain : errno;
    if (!sameFile(named, place.examined)) return kAgain;
    reached(ProgramLock::Step::Judged);
    if (sys::unlinkat(dir, kLockName, 0) != 0) return errno == ENOENT ? kAgain : errno;
    return 0;
}

// Removes the lock file left behind that `place` found (open at place.file)
// from the lock's name. Under the file's flock(), as removeUnderFlock tells.
// Where no flock() keeps other copies away (the disk takes none, or the copy
// that made the file could take none), only one copy removes it, so that a
// copy slow to remove it never removes the lock another copy has made since:
//  - the copy gives the file a second name of its own, linked from the lock's
//    name, and goes on only if that name names the file it examined;
//  - it goes on only if the file then has two names, the lock's and its own: a
//    second copy removing it at the same time gives it a third, and both look
//    at the lock again; one that comes later finds the file already with a
//    second name, so that its own makes three;
//  - it removes the lock's name only if that name still names the file. No
//    other copy removes it meanwhile (it would need the file to have two names,
//    and this copy's keeps it at three), and no lock is linked over it.
// The names that copies ended meanwhile left on the file go first. Where the
// disk gives no file a second name (a USB stick's FAT; a file of another user,
// which the system keeps from being linked), it cannot be removed safely
// (kNotSafely); nor where the file has another name than those (a hard link,
// in the folder or out of it, as a copy of the folder made with `cp -al` gives
// it), which no count of its names tells from a second copy's (kOtherName). 0
// when the lock went, kAgain when it is to be looked at again, or the system's
// error.
int removeLeft(int dir, const LockPlace& place) {
    const int fd = place.file.get();
    struct ::stat now {};
    if (sys::fstat(fd, &now) != 0) return errno;
    if (now.st_nlink == 0) return kAgain;  // removed meanwhile
    if (place.flocked && !madeWithoutFlock(place.content)) return removeUnderFlock(dir, place, now);
    if (now.st_nlink > 1) {
        if (const int error = removeNamesOfEnded(dir, place.examined, false)) return error;
        // The lock's name and those copies give the file in the folder,
        // counted between two looks at how many names it has: more, the same
        // both times, is another name. Where it is, the count does not tell: in
        // the folder (a link made there by hand, a copy of the folder in it) or
        // out of it.
        // Counted while another copy adds or removes its own, it is looked at
        // again; told wrong, the program only refuses to start.
        struct ::stat before {};
        if (sys::fstat(fd, &before) != 0) return errno;
        int here = 0;
        if (const int error = countNamesHere(dir, place.examined, &here)) return error;
        if (sys::fstat(fd, &now) != 0) return errno;
        if (now.st_nlink != before.st_nlink) return kAgain;
        if (now.st_nlink > nlink_t(here)) return kOtherName;
    }
    const QByteArray claim = privateName();
    if (sys::linkat(dir, kLockName, dir, claim.constData(), 0) != 0) {
        const int error = errno;
        if (error == ENOENT || error == EEXIST) return kAgain;
        if (error != EPERM && error != EOPNOTSUPP && error != ENOSYS && error != EMLINK) return error;
        return kNotSafely;
    }
    // The second name goes whatever the outcome: the file's last name once the
    // lock's is removed. A copy that has taken the lock since may have removed
    // it already, as a name a copy left.
    const auto done = [&](int result) {
        if (sys::unlinkat(dir, claim.constData(), 0) != 0 && errno != ENOENT && (result == 0 || result == kAgain))
            return errno;
        return result;
    };
    struct ::stat claimed {};
    if (statAt(dir, claim.constData(), &claimed) != 0) return done(errno == ENOENT ? kAgain : errno);
    if (!sameFile(claimed, place.examined)) return done(kAgain);
    if (sys::fstat(fd, &now) != 0) return done(errno);
    if (now.st_nlink != 2) return done(kAgain);
    struct ::stat named {};
    if (statAt(dir, kLockName, &named) != 0) return done(errno == ENOENT ? kAgain : errno);
    if (!sameFile(named, place.examined)) return done(kAgain);
    reached(ProgramLock::Step::Judged);
    if (sys::unlinkat(dir, kLockName, 0) != 0) return done(errno == ENOENT ? kAgain : errno);
    return done(0);
}

// The bytes of a lock file of this process, as QLockFile writes them.
QByteArray lockFileContent() {
    return QByteArray::number(QCoreApplication::applicationPid()) + '\n' + ownProgramName() + '\n' +
           QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId() + '\n' + QSysInfo::bootUniqueId() +
           '\n';
}

// A new file at `name` in the folder `dir` (`folder`), only its owner's, open
// for writing; -1 with errno when it cannot be made. Root makes it in another
// user's folder as that user (the folder's owner and group), from its first
// moment: the user's start can then take root's lock once root's copy has
// ended, and remove the file root's copy leaves when it ends while making it.
// Where the system does not let root act as that user, root makes it.
int createLockFile(int dir, const char* name, const struct ::stat& folder) {
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC;
    if (::geteuid() != 0 || folder.st_uid == 0) return sys::openat(dir, name, flags, 0600);
    const int group = sys::setfsgid(folder.st_gid);
    const int user = sys::setfsuid(folder.st_uid);
    // setfsuid() tells no failure: it is asked what holds now.
    const bool asOwner =
        sys::setfsuid(uid_t(-1)) == int(folder.st_uid) && sys::setfsgid(gid_t(-1)) == int(folder.st_gid);
    int fd = -1;
    int error = 0;
    if (asOwner) {
        fd = sys::openat(dir, name, flags, 0600);
        error = errno;
    }
    sys::setfsuid(uid_t(user));
    sys::setfsgid(gid_t(group));
    if (asOwner) {
        errno = error;
        return fd;
    }
    return sys::openat(dir, name, flags, 0600);
}

// Makes the lock file in the folder `dir` (`folder`): written whole under a
// temporary name, put under flock(), then linked to the lock's name, which
// fails when a lock is there; so no copy ever meets a lock file half made, or
// one not held. Where the disk takes no flock(), the file says so before it is
// linked. 0, with the file open at `held`; EEXIST when a lock is there; kAgain
// when it is to be looked at again; or the system's error, with `atFlock` true
// when it was flock()'s.
int makeLock(int dir, const struct ::stat& folder, int* held, bool* atFlock) {
    *atFlock = false;
    const QByteArray temporary = privateName();
    const char* const name = temporary.constData();
    const int fd = createLockFile(dir, name, folder);
    if (fd < 0) return errno == EEXIST ? kAgain : errno;
    const auto fail = [&](int error) {
        removeIfHeld(dir, name, fd);
        sys::close(fd);
        return error;
    };
    const QByteArray content = lockFileContent();
    int error = install::writeAll(sys::write, fd, content.constData(), size_t(content.size()));
    if (error != 0) return fail(error);
    reached(ProgramLock::Step::Made);
    switch (flockFile(fd)) {
    case Flock::Held:
        break;
    case Flock::Busy:
        // Another copy's start examines it for a file left behind, and removes
        // it: a new one is made.
        return fail(kAgain);
    case Flock::NotTaken: {
        // A disk that takes no flock() at all: every copy is to decide by the
        // file's lines, also one that can take its flock().
        const QByteArray last = QByteArray(kWithoutFlock) + '\n';
        error = install::writeAll(sys::write, fd, last.constData(), size_t(last.size()));
        if (error != 0) return fail(error);
        break;
    }
    case Flock::Failed:
        *atFlock = true;
        return fail(errno);
    }
    reached(ProgramLock::Step::Locked);
    if (sys::linkat(dir, name, dir, kLockName, 0) != 0) {
        error = errno;
        // Removed meanwhile, as one left behind: a copy ended while making it.
        if (error == ENOENT) return fail(kAgain);
        if (error == EPERM || error == EOPNOTSUPP || error == ENOSYS || error == EMLINK) {
            // A file system without hard links (a USB stick's FAT): the file is
            // renamed to the lock's name instead, never over a lock there.
            if (sys::renameat2(dir, name, dir, kLockName, RENAME_NOREPLACE) == 0) {
                *held = fd;
                return 0;
            }
            if (errno == EEXIST) return fail(EEXIST);
            if (errno == ENOENT) return fail(kAgain);
            error = errno == EINVAL || errno == ENOSYS ? EOPNOTSUPP : errno;
        }
        return fail(error);
    }
    // The temporary name goes; where it cannot, neither does the lock stay (the
    // temporary name is tried once more once the lock's has gone).
    error = removeIfHeld(dir, name, fd);
    if (error != 0) {
        removeIfHeld(dir, kLockName, fd);
        return fail(error);
    }
    *held = fd;
    return 0;
}

// Removes the temporary files of copies ended between making their lock file
// and linking it, and the second names of copies ended while removing a lock
// left behind: regular files named ".Kavelto.lock.*" in the folder `dir`, this
// user's or root's, that no one holds under flock(). Each is judged as it is
// open, and its name removed only while it names that file. A copy making its
// lock file now holds it, or loses to the lock taken already: this copy holds
// the lock. A file of root's that this user may not open is left (root's start
// removes it). Where the file system takes no flock(), a file goes when its
// lines name a copy that has ended; one whose lines name no copy (empty, or cut
// short: its copy was ended before it wrote them whole) when the number in its
// name is that of no process of this machine that runs the program. A copy that
// writes its file now runs under that number here; and one of another machine
// on a shared disk whose file went would lose nothing: it finds its file gone
// when it gives it the lock's name, and looks at the lock again, which this
// copy holds. 0, or the system's error, with the name it was met at in `at`.
int removeLeftTemporaries(int dir, QByteArray* at) {
    std::vector<QByteArray> names;
    if (const int error = listPrivateNames(dir, &names)) return error;
    const uid_t me = ::geteuid();
    for (const QByteArray& name : names) {
        *at = name;
        struct ::stat st {};
        if (statAt(dir, name.constData(), &st) != 0) {
            if (errno == ENOENT) continue;
            return errno;
        }
        if (!S_ISREG(st.st_mode) || (st.st_uid != me && st.st_uid != 0)) continue;
        const install::Fd file(
            sys::openat(dir, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        if (!file) {
            if (errno == ENOENT || errno == ELOOP || errno == EACCES) continue;
            return errno;
        }
        const int fd = file.get();
        if (sys::fstat(fd, &st) != 0) return errno;
        if (!S_ISREG(st.st_mode) || (st.st_uid != me && st.st_uid != 0)) continue;
        bool left = false;
        switch (flockFile(fd)) {
        case Flock::Held:
            left = true;
            break;
        case Flock::Busy:
            break;
        case Flock::Failed:
            return errno;
        case Flock::NotTaken: {
            QByteArray content;
            if (!readHead(fd, &content)) return errno;
            int error = 0;
            Writer writer = writerOf(content, &error);
            if (writer == Writer::Unnamed) {
                const qint64 pid = pidInName(name);
                writer = pid == 0 ? Writer::Lives : processOf(pid, ownProgramName(), &error);
            }
            if (writer == Writer::Unknown) return error;
            left = writer == Writer::Gone;
            break;
        }
        }
        if (left) {
            const int error = removeIfHeld(dir, name.constData(), fd);
            if (error != 0 && error != ENOENT) return error;
        }
    }
    at->clear();
    return 0;
}

// True when the lock file left behind that `place` found is known to have been
// left by a copy of this machine that no longer runs (its lines say so).
bool writerGone(const LockPlace& place) {
    int error = 0;
    return writerOf(place.content, &error) == Writer::Gone;
}

// The name beside the lock file, in the folder open on `dir`, that the advice
// gives another user's lock file to set it aside (the first of its set-aside
// names that nothing stands at), by its full path; empty where the folder
// cannot be asked.
QString asideOfLock(int dir, const QString& path) {
    std::string name;
    if (install::freeSetAsideName(dir, kLockName, &name) != 0) return QString();
    return QFileInfo(path).absolutePath() + QLatin1Char('/') + QFile::decodeName(QByteArray::fromStdString(name));
}

// What the program says of what stands at the lock file's place, in the
// folder open on `dir` (`folder`, as fstat shows it), which keeps it from
// starting.
QString lockPlaceText(const QString& path, const LockPlace& place, int dir, const struct ::stat& folder) {
    switch (place.kind) {
    case LockPlace::Unreadable:
        return unreadableLockText(path, place.owner, &folder, asideOfLock(dir, path));
    case LockPlace::NotALock:
        return notALockText(path, place.mode);
    case LockPlace::Unknown:
        if (place.question == LockPlace::Holders) return holdersUnknownText(path, place.error);
        if (place.question == LockPlace::Flock) return flockUnansweredText(path, place.error);
        return lockUnreadText(path, place.error);
    case LockPlace::Damaged:
        return damagedLockText(path, place.content);
    case LockPlace::MayRun:
        return mayRunText(path, place.content, place.elsewhere);
    case LockPlace::HeldByOthers:
        return heldByOthersText(path, place.holders);
    default:
        return runningCopyText();
    }
}

}  // namespace

ProgramLock::ProgramLock(const QString& folder) : folder_(folder) {}

ProgramLock::~ProgramLock() {
    unlock();
    if (dirFd_ >= 0) install::sys::close(dirFd_);
}

QString ProgramLock::path() const {
    return (folder_.endsWith(QLatin1Char('/')) ? folder_ : folder_ + QLatin1Char('/')) + QString::fromLatin1(kLockName);
}

void ProgramLock::unlock() {
    if (fd_ < 0) return;
    removeIfHeld(dirFd_, kLockName, fd_);
    install::sys::close(fd_);
    fd_ = -1;
}

bool takeProgramLock(ProgramLock& lock, QString* refusal) {
    if (lock.isLocked()) return true;
    const QString path = lock.path();
    const auto refuse = [refusal](const QString& why) {
        if (refusal) *refusal = why;
        return false;
    };
    // The folder, opened once: every name below is taken in it, never by its
    // path again. A folder this user may write but not list is used all the same.
    if (lock.dirFd_ < 0) {
        const QByteArray folder = QFile::encodeName(lock.folder_);
        lock.dirFd_ = sys::openat(AT_FDCWD, folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (lock.dirFd_ < 0 && errno == EACCES)
            lock.dirFd_ = sys::openat(AT_FDCWD, folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (lock.dirFd_ < 0) return refuse(lockNotMadeText(path, errno, nullptr));
    }
    const int dir = lock.dirFd_;
    struct ::stat folder {};
    if (sys::fstat(dir, &folder) != 0) return refuse(folderUnreadText(lock.folder_, errno));
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        LockPlace place = inspectLock(dir);
        switch (place.kind) {
        case LockPlace::Free: {
            int held = -1;
            bool atFlock = false;
            const int error = makeLock(dir, folder, &held, &atFlock);
            if (error == 0) {
                lock.fd_ = held;
                QByteArray at;
                if (const int failure = removeLeftTemporaries(dir, &at)) {
                    lock.unlock();
                    return refuse(temporariesText(path, at, failure));
                }
                return true;
            }
            if (error == EEXIST || error == kAgain) continue;  // one made meanwhile: looked at again
            // No lock file can be made: the program does not start without one,
            // or a second copy could start beside it.
            return refuse(atFlock ? flockFailedText(path, error) : lockNotMadeText(path, error, &folder));
        }
        case LockPlace::Left: {
            // Left by a copy that no longer runs, of this user or another (root's,
            // after a run with sudo): the folder's write permission lets it go.
            const int error = removeLeft(dir, place);
            place.file.reset();
            if (error == 0 || error == kAgain) continue;
            if (error == kNotSafely || error == kOtherName) return refuse(notSafelyText(path, error == kOtherName));
            return refuse(leftLockText(path, place.owner, writerGone(place), error, &folder, asideOfLock(dir, path)));
        }
        case LockPlace::Running:
            return refuse(runningCopyText());
        default:
            return refuse(lockPlaceText(path, place, dir, folder));
        }
    }
    return refuse(runningCopyText());
}

}  // namespace kv
