#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "app/startup.h"
#include "support/test_files.h"

using namespace kv;

namespace {

// The bytes of a lock file of a copy numbered `pid` of this machine, running the
// program file `program`, since the start `boot` of the machine: the lines
// QLockFile wrote, which earlier versions of the program read.
QByteArray copysLockBytes(qint64 pid, const QByteArray& program, const QByteArray& boot = QSysInfo::bootUniqueId()) {
    return QByteArray::number(pid) + '\n' + program + '\n' + QSysInfo::machineHostName().toUtf8() + '\n' +
           QSysInfo::machineUniqueId() + '\n' + boot + '\n';
}

// The name of the test's program file, as a lock file of it names it.
QByteArray testProgramName() { return QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8(); }

// The number of a process that has ended.
qint64 numberOfAnEndedProcess() {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(0);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return pid;
}

// While it lives, the lock's flock() answers as on a file system that takes
// none (ENOLCK, as some network disks answer).
class FileSystemWithoutFlock {
public:
    FileSystemWithoutFlock() {
        ProgramLock::flockCall = [](int, int) {
            errno = ENOLCK;
            return -1;
        };
    }
    ~FileSystemWithoutFlock() { ProgramLock::flockCall = ::flock; }
    FileSystemWithoutFlock(const FileSystemWithoutFlock&) = delete;
    FileSystemWithoutFlock& operator=(const FileSystemWithoutFlock&) = delete;
};

class ProgramLockTest : public ::testing::Test {
protected:
    QString path() const { return dir.filePath(QStringLiteral("Kavelto.lock")); }
    QByteArray name() const { return QFile::encodeName(path()); }
    // The lock file as a copy of this program, running now in this process, writes it.
    QByteArray runningCopysLock() {
        ProgramLock other(dir.path());
        return takeProgramLock(other) ? kvtest::readFile(path()) : QByteArray();
    }
    // The number the lock file names.
    qint64 ownerPid() const { return kvtest::readFile(path()).split('\n').value(0).toLongLong(); }
    // True when the lock's name names the file `lock` holds.
    bool namesHeldFile(const ProgramLock& lock) const {
        struct ::stat held {};
        struct ::stat named {};
        return lock.descriptor() >= 0 && ::fstat(lock.descriptor(), &held) == 0 &&
               ::lstat(name().constData(), &named) == 0 && held.st_dev == named.st_dev && held.st_ino == named.st_ino;
    }
    // True when a process (this one, through a file of its own) can take the
    // lock file's flock() now.
    bool flockIsFree() const {
        const int fd = ::open(name().constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        ::close(fd);
        return free;
    }
    // What the folder holds besides the lock file.
    QStringList othersInFolder() const {
        QStringList names =
            QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        names.removeAll(QStringLiteral("Kavelto.lock"));
        return names;
    }
    QTemporaryDir dir;
};

}  // namespace

TEST_F(ProgramLockTest, ALockNoRunningCopyHoldsIsTaken) {
    const QByteArray ourId = QSysInfo::machineUniqueId();
    QByteArray otherId = ourId.isEmpty() ? QByteArray("0123456789abcdef") : ourId;
    otherId[0] = otherId[0] == '0' ? '1' : '0';
    const QByteArray here = QSysInfo::machineHostName().toUtf8();
    const qint64 self = QCoreApplication::applicationPid();
    const struct {
        const char* what;
        QByteArray content;
    } cases[] = {
        {"empty", QByteArray()},
        {"blank lines", "\n\n\n"},
        {"not a number", "abc\nkavelto\n" + here + "\n"},
        {"binary", QByteArray("\xff\xfe\x00\x01", 4)},
        {"no such process", "2147483600\nkavelto\n" + here + "\n" + ourId + "\n"},
        {"another machine", "4242\nkavelto\nofficina-pc\n" + otherId + "\nboot\n"},
        {"another machine, names only", "4242\nkavelto\nofficina-pc\n"},
        // No one holds the file: whatever process its number names now is not
        // the copy that wrote it, this very program's included.
        {"a process of this program that lives", copysLockBytes(self, testProgramName())},
        {"a process of the system that lives, another user's to a user", copysLockBytes(1, "kavelto")},
        {"more than a lock file holds", QByteArray(1 << 20, '7')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(path(), c.content));
        ProgramLock lock(dir.path());
        QString refusal;
        EXPECT_TRUE(takeProgramLock(lock, &refusal)) << refusal.toStdString();
        EXPECT_TRUE(lock.isLocked());
        EXPECT_TRUE(namesHeldFile(lock));
        EXPECT_EQ(kvtest::readFile(path()), copysLockBytes(self, testProgramName()));
        EXPECT_TRUE(othersInFolder().isEmpty()) << othersInFolder().join(QLatin1Char(' ')).toStdString();
        lock.unlock();
        EXPECT_FALSE(QFile::exists(path()));
    }
}

TEST_F(ProgramLockTest, ARunningCopysLockIsKept) {
    {
        SCOPED_TRACE("a copy holding the lock now");
        ProgramLock running(dir.path());
        ASSERT_TRUE(takeProgramLock(running));
        const QByteArray content = kvtest::readFile(path());
        ProgramLock lock(dir.path());
        QString refusal;
        EXPECT_FALSE(takeProgramLock(lock, &refusal));
        EXPECT_EQ(refusal, runningCopyText());
        EXPECT_FALSE(lock.isLocked());
        EXPECT_TRUE(namesHeldFile(running));
        EXPECT_EQ(kvtest::readFile(path()), content);
    }
    EXPECT_FALSE(QFile::exists(path()));
    {
        // As an earlier version of the program (QLockFile) holds its file while
        // it is still empty: under flock(), whatever it holds.
        SCOPED_TRACE("a copy of an earlier version making its file now");
        const int fd = ::open(name().constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
        ProgramLock lock(dir.path());
        EXPECT_FALSE(takeProgramLock(lock));
        EXPECT_TRUE(QFile::exists(path()));
        EXPECT_TRUE(kvtest::readFile(path()).isEmpty());
        ::close(fd);
    }
}

TEST_F(ProgramLockTest, AFreeFolderIsLockedAtOnce) {
    ProgramLock lock(dir.path());
    ASSERT_TRUE(takeProgramLock(lock));
    EXPECT_TRUE(lock.isLocked());
    EXPECT_EQ(ownerPid(), QCoreApplication::applicationPid());
    EXPECT_EQ(kvtest::readFile(path()), copysLockBytes(QCoreApplication::applicationPid(), testProgramName()));
    EXPECT_TRUE(namesHeldFile(lock));
    EXPECT_FALSE(flockIsFree());
    struct ::stat st {};
    ASSERT_EQ(::lstat(name().constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
    EXPECT_EQ(st.st_nlink, 1u);  // the temporary name is gone
    EXPECT_TRUE(othersInFolder().isEmpty()) << othersInFolder().join(QLatin1Char(' ')).toStdString();
    lock.unlock();
    EXPECT_FALSE(QFile::exists(path()));
}

// A copy that ends removes its lock file, never a file that took its place.
TEST_F(ProgramLockTest, ALockLetGoRemovesOnlyTheFileItHolds) {
    ProgramLock lock(dir.path());
    ASSERT_TRUE(takeProgramLock(lock));
    ASSERT_EQ(::rename(name().constData(), QFile::encodeName(dir.filePath(QStringLiteral("spostato"))).constData()), 0);
    ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(path(), "altro\n"));
    lock.unlock();
    EXPECT_EQ(kvtest::readFile(path()), QByteArray("altro\n"));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("spostato"))));
}

// Where the file system takes no flock() at all (some network disks), the lock
// file's lines tell whether the copy that wrote it may run: a process of this
// program of this machine, since it last started, that lives.
TEST_F(ProgramLockTest, WithoutFlockTheLockFilesLinesDecide) {
    const QByteArray boot = QSysInfo::bootUniqueId();
    ASSERT_FALSE(boot.isEmpty()) << "the system gives no boot id";
    QByteArray otherBoot = boot;
    otherBoot[0] = otherBoot[0] == '0' ? '1' : '0';
    const qint64 self = QCoreApplication::applicationPid();
    const QByteArray otherMachine = "4242\nkavelto\nofficina-pc\n0000ffff0000ffff\nboot\n";
    const FileSystemWithoutFlock noFlock;
    const struct {
        const char* what;
        QByteArray content;
        bool taken;
    } cases[] = {
        {"this program, running now", copysLockBytes(self, testProgramName()), false},
        // Every process of then has ended, whatever lives under its number now.
        {"this program's number, written before the machine last started",
         copysLockBytes(self, testProgramName(), otherBoot), true},
        {"a process that has ended", copysLockBytes(numberOfAnEndedProcess(), testProgramName()), true},
        {"a number another program took since", copysLockBytes(self, "altro-programma"), true},
        {"another machine, from a shared disk", otherMachine, false},
        {"empty: an earlier version making its file now", QByteArray(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(path(), c.content));
        ProgramLock lock(dir.path());
        QString refusal;
        EXPECT_EQ(takeProgramLock(lock, &refusal), c.taken) << refusal.toStdString();
        if (c.taken) {
            EXPECT_TRUE(namesHeldFile(lock));
            EXPECT_EQ(kvtest::readFile(path()), copysLockBytes(self, testProgramName()));
            lock.unlock();
            EXPECT_FALSE(QFile::exists(path()));
        } else {
            EXPECT_EQ(refusal, runningCopyText());
            EXPECT_EQ(kvtest::readFile(path()), c.content);
        }
        EXPECT_TRUE(othersInFolder().isEmpty()) << othersInFolder().join(QLatin1Char(' ')).toStdString();
        QFile::remove(path());
    }
}

// A copy ended between writing its lock file under a temporary name and giving
// it the lock's name leaves that file: the next start removes it, once it holds
// the lock. What another copy holds now, and what the program never makes there,
// stays, and nothing at such a name is opened in a way that could wait.
TEST_F(ProgramLockTest, TemporaryFilesOfCopiesEndedMidwayAreRemoved) {
    enum Kind { File, HeldFile, Pipe, Link, Folder };
    const QByteArray ended = copysLockBytes(numberOfAnEndedProcess(), testProgramName());
    const QByteArray running = copysLockBytes(QCoreApplication::applicationPid(), testProgramName());
    const struct {
        const char* what;
        Kind kind;
        QByteArray content;
        bool withFlock;
        bool removed;
    } cases[] = {
        {"a copy's that ended", File, ended, true, true},
        {"a copy's that ended before writing it", File, QByteArray(), true, true},
        {"a copy's that makes its lock now", HeldFile, running, true, false},
        {"a pipe", Pipe, {}, true, false},
        {"a link", Link, {}, true, false},
        {"a folder", Folder, {}, true, false},
        {"without flock, a copy's that ended", File, ended, false, true},
        {"without flock, a copy's that may run", File, running, false, false},
    };
    const QByteArray folder = QFile::encodeName(dir.path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray entry = folder + "/.Kavelto.lock.4242.abc";
        int held = -1;
        switch (c.kind) {
        case File:
        case HeldFile:
            ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(QFile::decodeName(entry), c.content));
            if (c.kind == HeldFile) {
                held = ::open(entry.constData(), O_RDONLY | O_CLOEXEC);
                ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
            }
            break;
        case Pipe:
            ASSERT_EQ(::mkfifo(entry.constData(), 0644), 0);
            break;
        case Link:
            ASSERT_EQ(::symlink((folder + "/altrove").constData(), entry.constData()), 0);
            break;
        case Folder:
            ASSERT_EQ(::mkdir(entry.constData(), 0755), 0);
            break;
        }
        {
            std::unique_ptr<FileSystemWithoutFlock> noFlock;
            if (!c.withFlock) noFlock = std::make_unique<FileSystemWithoutFlock>();
            ProgramLock lock(dir.path());
            ASSERT_TRUE(takeProgramLock(lock));
            struct ::stat st {};
            EXPECT_EQ(::lstat(entry.constData(), &st) != 0, c.removed);
            EXPECT_TRUE(namesHeldFile(lock));
        }
        if (held >= 0) ::close(held);
        // The next case begins in an empty folder.
        ASSERT_TRUE(QDir(dir.path()).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(dir.path()));
    }
}

namespace {

// The steps of a copy's attempt, as it reports them: the three where it may stop
// (ProgramLock::Step, in that order), and its end.
constexpr int kFound = 1, kMade = 2, kLocked = 3, kDone = 4;

int stepNumber(ProgramLock::Step step) {
    switch (step) {
    case ProgramLock::Step::Found:
        return kFound;
    case ProgramLock::Step::Made:
        return kMade;
    case ProgramLock::Step::Locked:
        return kLocked;
    }
    return 0;
}

// One copy's report of its progress to the test, written whole to a pipe in one
// write (shorter than PIPE_BUF, so never mixed with another copy's).
struct CopyReport {
    qint32 copy = 0;
    qint32 step = 0;
    qint32 locked = 0;
    qint32 refusedAsRunning = 0;
    quint64 device = 0;
    quint64 inode = 0;  // the lock file it holds
};

// A copy's side, in its own process: its number, where it reports, the steps it
// stops at, and the gates it waits at there (each opens, for every copy at once,
// when the test closes its end).
struct RacingCopy {
    static inline int copy = 0;
    static inline int reports = -1;
    static inline int gates[kDone] = {};  // by step number; kDone's: the end of the test
    static inline unsigned stops = 0;     // a bit for each step number

    static void report(const CopyReport& r) {
        while (::write(reports, &r, sizeof r) < 0 && errno == EINTR) {}
    }
    static void waitAt(int gate) {
        char byte = 0;
        for (;;) {
            const ssize_t n = ::read(gate, &byte, 1);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return;
        }
    }
    static void pause(ProgramLock::Step step) {
        const int number = stepNumber(step);
        if (!(stops & (1u << number))) return;
        CopyReport r;
        r.copy = copy;
        r.step = number;
        report(r);
        waitAt(gates[number]);
    }
};

// Copies of the program, each in a process of its own, that try to take the lock
// of one folder, and stop where the test says until it lets them go on. Each
// copy keeps what it took until the test ends them all (finish).
class Copies {
public:
    explicit Copies(QString folder) : folder_(std::move(folder)) {
        bool made = ::pipe(reports_) == 0;
        for (auto& gate : gates_) made = made && ::pipe(gate) == 0;
        if (!made) failure_ = "no pipe";
    }
    ~Copies() { finish(); }
    Copies(const Copies&) = delete;
    Copies& operator=(const Copies&) = delete;

    // Starts the next copy, which stops at each step of `stops` until that step's
    // gate opens (open).
    bool start(std::initializer_list<ProgramLock::Step> stops) {
        if (!failure_.empty()) return false;
        const int copy = int(children_.size());
        const pid_t pid = ::fork();
        if (pid < 0) {
            failure_ = "fork failed";
            return false;
        }
        if (pid == 0) {
            // A copy that hangs ends here, and the test fails on its missing report.
            ::alarm(120);
            ::close(reports_[0]);
            for (auto& gate : gates_)
                if (gate[1] >= 0) ::close(gate[1]);
            RacingCopy::copy = copy;
            RacingCopy::reports = reports_[1];
            for (int step = 1; step < kDone; ++step) RacingCopy::gates[step] = gates_[step][0];
            for (const ProgramLock::Step step : stops) RacingCopy::stops |= 1u << stepNumber(step);
            ProgramLock::stepHook = &RacingCopy::pause;
            ProgramLock lock(folder_);
            QString refusal;
            CopyReport r;
            r.copy = copy;
            r.step = kDone;
            r.locked = takeProgramLock(lock, &refusal);
            r.refusedAsRunning = refusal == runningCopyText();
            struct ::stat st {};
            if (r.locked && ::fstat(lock.descriptor(), &st) == 0) {
                r.device = st.st_dev;
                r.inode = st.st_ino;
            }
            RacingCopy::report(r);
            RacingCopy::waitAt(gates_[0][0]);
            // The lock stays as a copy killed now leaves it.
            ::_exit(0);
        }
        children_.push_back(pid);
        reached_.push_back(0);
        return true;
    }

    // Reads the copies' reports until the copy `copy` (-1: every copy) has
    // reached `step`, or ended; a minute without a report fails.
    bool waitFor(int copy, int step) {
        const auto behind = [&] {
            if (copy >= 0) return reached_[size_t(copy)] < step;
            return !reached_.empty() && *std::min_element(reached_.begin(), reached_.end()) < step;
        };
        while (failure_.empty() && behind()) {
            pollfd p = {reports_[0], POLLIN, 0};
            const int ready = ::poll(&p, 1, 60000);
            if (ready < 0 && errno == EINTR) continue;
            CopyReport r;
            if (ready <= 0 || ::read(reports_[0], &r, sizeof r) != ssize_t(sizeof r) || r.copy < 0 ||
                r.copy >= int(reached_.size())) {
                failure_ = "no report from a copy that should have reached step " + std::to_string(step);
                break;
            }
            reached_[size_t(r.copy)] = std::max(reached_[size_t(r.copy)], int(r.step));
            if (r.step == kDone) done_.push_back(r);
        }
        return failure_.empty();
    }

    // Lets every copy stopped at `step`, or to stop there, go on.
    void open(ProgramLock::Step step) { closeEnd(gates_[stepNumber(step)][1]); }

    // Ends every copy (at once, when something failed); what went wrong, or "".
    std::string finish() {
        if (!failure_.empty())
            for (const pid_t pid : children_) ::kill(pid, SIGKILL);
        for (auto& gate : gates_) closeEnd(gate[1]);
        for (const pid_t pid : children_) {
            int status = 0;
            ::waitpid(pid, &status, 0);
            if (failure_.empty() && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
                failure_ = "a copy ended badly (status " + std::to_string(status) + ")";
        }
        children_.clear();
        for (auto& gate : gates_) closeEnd(gate[0]);
        closeEnd(reports_[0]);
        closeEnd(reports_[1]);
        return failure_;
    }

    const std::vector<CopyReport>& done() const { return done_; }
    const CopyReport* winner() const {
        const auto found = std::find_if(done_.begin(), done_.end(), [](const CopyReport& r) { return r.locked; });
        return found == done_.end() ? nullptr : &*found;
    }
    int winners() const {
        return int(std::count_if(done_.begin(), done_.end(), [](const CopyReport& r) { return r.locked != 0; }));
    }

private:
    static void closeEnd(int& fd) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
    QString folder_;
    int reports_[2] = {-1, -1};
    int gates_[kDone][2] = {};  // by step number; [0]: the end of the test
    std::vector<pid_t> children_;
    std::vector<int> reached_;
    std::vector<CopyReport> done_;
    std::string failure_;
};

// What the folder `folder` holds besides the lock file.
QStringList besidesTheLock(const QString& folder) {
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.removeAll(QStringLiteral("Kavelto.lock"));
    return names;
}

// True when the lock's name in `folder` names the lock file the copy of `r` holds.
bool namesFileOf(const QString& folder, const CopyReport& r) {
    struct ::stat named {};
    return ::lstat(QFile::encodeName(folder + QStringLiteral("/Kavelto.lock")).constData(), &named) == 0 &&
           quint64(named.st_dev) == r.device && quint64(named.st_ino) == r.inode;
}

}  // namespace

// Copies started together on one program folder: exactly one takes the lock, the
// others are told that a copy runs, and the lock file at the lock's name is the
// one the copy that took it holds. Each copy is stopped where an earlier order
// of the steps let two copies through, until every copy has got there: between
// making its lock file and its flock(), and between its flock() and the file's
// name. Then, without stops, a run of rounds, each finding the lock the last
// one's copy left.
TEST_F(ProgramLockTest, OfCopiesStartedTogetherOneTakesTheLock) {
    for (const bool paused : {true, false}) {
        for (const int count : {2, 3, 5}) {
            // A folder of its own: the stopped copies all find it free.
            const QString folder = dir.filePath(QStringLiteral("%1-%2").arg(paused ? "ferme" : "libere").arg(count));
            ASSERT_TRUE(QDir().mkpath(folder));
            for (int round = 0; round < (paused ? 1 : 20); ++round) {
                SCOPED_TRACE(std::string(paused ? "stopped at each step, " : "without stops, ") +
                             std::to_string(count) + " copies, round " + std::to_string(round));
                Copies copies(folder);
                for (int i = 0; i < count; ++i) {
                    if (paused)
                        ASSERT_TRUE(copies.start({ProgramLock::Step::Made, ProgramLock::Step::Locked}));
                    else
                        ASSERT_TRUE(copies.start({}));
                }
                if (paused) {
                    ASSERT_TRUE(copies.waitFor(-1, kMade));
                    copies.open(ProgramLock::Step::Made);
                    ASSERT_TRUE(copies.waitFor(-1, kLocked));
                    copies.open(ProgramLock::Step::Locked);
                }
                ASSERT_TRUE(copies.waitFor(-1, kDone));
                // While every copy still holds what it took.
                ASSERT_EQ(copies.winners(), 1);
                EXPECT_TRUE(namesFileOf(folder, *copies.winner()));
                for (const CopyReport& r : copies.done())
                    if (!r.locked) EXPECT_TRUE(r.refusedAsRunning) << "copy " << r.copy;
                const QStringList others = besidesTheLock(folder);
                EXPECT_TRUE(others.isEmpty()) << others.join(QLatin1Char(' ')).toStdString();
                ASSERT_EQ(copies.finish(), "");
                if (HasFailure()) return;
            }
        }
    }
}

// A copy that found a lock left behind, and takes its flock() only once another
// copy has removed it and taken the lock, leaves that copy's lock alone: the one
// copy that runs keeps its lock file in the folder, and no other starts.
TEST_F(ProgramLockTest, ALockRemovedMeanwhileLeavesTheNewOneAlone) {
    ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(path(), copysLockBytes(numberOfAnEndedProcess(), testProgramName())));
    Copies copies(dir.path());
    ASSERT_TRUE(copies.start({ProgramLock::Step::Found}));
    ASSERT_TRUE(copies.waitFor(0, kFound));
    ASSERT_TRUE(copies.start({}));
    ASSERT_TRUE(copies.waitFor(1, kDone));
    copies.open(ProgramLock::Step::Found);
    ASSERT_TRUE(copies.waitFor(0, kDone));
    ASSERT_EQ(copies.winners(), 1);
    EXPECT_EQ(copies.winner()->copy, 1);
    EXPECT_TRUE(namesFileOf(dir.path(), *copies.winner()));
    for (const CopyReport& r : copies.done())
        if (!r.locked) EXPECT_TRUE(r.refusedAsRunning) << "copy " << r.copy;
    EXPECT_TRUE(besidesTheLock(dir.path()).isEmpty());
    EXPECT_EQ(copies.finish(), "");
}
