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
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "app/startup.h"
#include "install/sys.h"
#include "install/words.h"
#include "support/install_calls.h"
#include "support/test_files.h"
#include "support/hang_guard.h"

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

namespace sys = kv::install::sys;

// A disk that takes no flock(): flock() fails with `error`. The call still goes
// through the system's calls as the lock makes them (as a LOCK_UN, which changes
// nothing here), so that a test that fails a call there fails this one too.
int flockOfADiskWithout(int fd, int error) {
    if (sys::flock(fd, LOCK_UN) != 0) return -1;
    errno = error;
    return -1;
}

// While it lives, the lock's flock() fails with `error`: by default ENOLCK, as
// a network disk without a lock service answers; EOPNOTSUPP, ENOSYS and EINVAL
// are the other answers of a disk that takes none.
class FileSystemWithoutFlock {
public:
    explicit FileSystemWithoutFlock(int error = ENOLCK) {
        answer = error;
        ProgramLock::flockCall = [](int fd, int) { return flockOfADiskWithout(fd, answer); };
    }
    ~FileSystemWithoutFlock() { ProgramLock::flockCall = &sys::flock; }
    FileSystemWithoutFlock(const FileSystemWithoutFlock&) = delete;
    FileSystemWithoutFlock& operator=(const FileSystemWithoutFlock&) = delete;

private:
    static inline int answer = ENOLCK;
};

// The answers of flock() on a disk that takes none.
const int kNoFlockAnswers[] = {ENOLCK, EOPNOTSUPP, ENOSYS, EINVAL};

// `content` as a copy writes it where the disk takes no flock(): a last line
// that says so, after the five that QLockFile writes.
QByteArray madeWithoutFlock(QByteArray content) {
    while (content.count('\n') < 5) content += '\n';
    return content + "senza-flock\n";
}

// The cause of the system's error `error`, as the program's messages name it.
QString causeOf(int error) { return QString::fromStdString(install::causeOf(error)); }

// How the program's refusal begins where no flock() tells whether the copy a
// lock file names runs.
const char* const kMayRun = "Attenzione: Kavelto potrebbe essere gi\u00e0 in esecuzione da questa cartella.";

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

namespace {

// A process of this program that lives (a copy of it started from another
// folder, say) until the object ends.
class LivingCopy {
public:
    LivingCopy() {
        int ends[2];
        if (::pipe(ends) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::alarm(kvtest::kHangSeconds);
            ::close(ends[1]);
            char byte = 0;
            while (::read(ends[0], &byte, 1) < 0 && errno == EINTR) {}
            ::_exit(0);
        }
        ::close(ends[0]);
        gate_ = ends[1];
    }
    ~LivingCopy() {
        if (gate_ >= 0) ::close(gate_);
        int status = 0;
        if (pid_ > 0) ::waitpid(pid_, &status, 0);
    }
    LivingCopy(const LivingCopy&) = delete;
    LivingCopy& operator=(const LivingCopy&) = delete;
    qint64 pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    int gate_ = -1;
};

}  // namespace

// A lock file whose flock() no one holds is held by no copy, whatever other
// names it has: it is removed and taken. The temporary name of the copy that
// made it, ended between giving it the lock's name and removing its own, whose
// number a process now uses (a copy of the program from another folder; a
// process of the system, another user's to a user), goes with it; a name in a
// copy of the folder made with hard links (cp -al) keeps its file there. Where
// the disk takes no flock(), the file's names are what keeps two copies from
// removing it at once: another name, in the folder or out of it, keeps the
// program from removing it safely, and it says so, and what to do.
TEST_F(ProgramLockTest, ALockNoCopyHoldsIsTakenWhateverOtherNamesItHas) {
    LivingCopy living;
    ASSERT_GT(living.pid(), 0);
    QTemporaryDir elsewhere;  // beside the program folder, on the same disk
    ASSERT_TRUE(elsewhere.isValid());
    const QString copy = elsewhere.filePath(QStringLiteral("Kavelto.lock"));
    const QString ofALivingCopy = dir.filePath(QStringLiteral(".Kavelto.lock.%1.abc").arg(living.pid()));
    const QString ofTheSystem = dir.filePath(QStringLiteral(".Kavelto.lock.1.abc"));
    const qint64 self = QCoreApplication::applicationPid();
    const QByteArray ended = copysLockBytes(numberOfAnEndedProcess(), testProgramName());
    const struct {
        const char* what;
        QStringList names;
    } cases[] = {
        {"a name in a copy of the folder made with hard links", {copy}},
        {"its copy's temporary name, whose number a copy of the program uses now", {ofALivingCopy}},
        {"its copy's temporary name, whose number a process of the system uses now", {ofTheSystem}},
        {"both", {copy, ofALivingCopy}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(path(), ended));
        for (const QString& other : c.names)
            ASSERT_EQ(::link(name().constData(), QFile::encodeName(other).constData()), 0) << other.toStdString();
        ProgramLock lock(dir.path());
        QString refusal;
        EXPECT_TRUE(takeProgramLock(lock, &refusal)) << refusal.toStdString();
        EXPECT_TRUE(namesHeldFile(lock));
        EXPECT_FALSE(flockIsFree());
        EXPECT_EQ(kvtest::readFile(path()), copysLockBytes(self, testProgramName()));
        EXPECT_TRUE(othersInFolder().isEmpty()) << othersInFolder().join(QLatin1Char(' ')).toStdString();
        if (c.names.contains(copy)) {
            EXPECT_EQ(kvtest::readFile(copy), ended);
            QFile::remove(copy);
        }
        lock.unlock();
        EXPECT_FALSE(QFile::exists(path()));
        if (HasFailure()) return;
    }
    // Where the disk takes no flock(), the refusal says the file has another
    // name, and never that it lies outside the folder when it is in it: the
    // count of the file's names does not tell where the other one is.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("copia")));
    const struct {
        const char* what;
        QString other;
    } otherNames[] = {
        {"a name in a copy of the folder", copy},
        {"a second name in the folder, made by hand", dir.filePath(QStringLiteral("Kavelto.lock.vecchio"))},
        {"a name in a copy of the folder inside it", dir.filePath(QStringLiteral("copia/Kavelto.lock"))},
    };
    for (const auto& c : otherNames) {
        SCOPED_TRACE(std::string("a disk that takes no flock(), ") + c.what);
        ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(path(), ended));
        ASSERT_EQ(::link(name().constData(), QFile::encodeName(c.other).constData()), 0);
        const FileSystemWithoutFlock noFlock;
        ProgramLock lock(dir.path());
        QString refusal;
        EXPECT_FALSE(takeProgramLock(lock, &refusal));
        for (const QString& part :
             {QString::fromUtf8("Attenzione: Kavelto non si pu\u00f2 avviare da questa cartella."),
              QString::fromUtf8("Nella cartella \u00e8 rimasto il file\n%1\nche impedisce").arg(path()),
              QString::fromUtf8("il file ha anche un altro nome, in questa cartella o fuori (un collegamento fisso"),
              QString::fromUtf8("Chiudere le copie del programma aperte da questa cartella"),
              QString::fromUtf8("  rm -- '%1'\n").arg(path())})
            EXPECT_TRUE(refusal.contains(part)) << "does not say: " << part.toStdString() << "\n"
                                                << refusal.toStdString();
        EXPECT_FALSE(refusal.contains(QString::fromUtf8("fuori da questa cartella"))) << refusal.toStdString();
        EXPECT_EQ(kvtest::readFile(path()), ended);
        EXPECT_EQ(kvtest::readFile(c.other), ended);
        QFile::remove(c.other);
        EXPECT_EQ(othersInFolder(), QStringList{QStringLiteral("copia")});
        QFile::remove(path());
    }
}

namespace {

// The flock() calls the lock makes, each cut short by a signal (EINTR) until
// `limit` of them have been: then flock() answers as the system does.
struct CutShortBySignals {
    static inline sys::Faults plan;
    static inline long flocks = 0;
    static inline long limit = 0;
    static void arm(long cutShort) {
        flocks = 0;
        limit = cutShort;
        plan = sys::Faults();
        plan.every = "flock";
        plan.error = EINTR;
        sys::beforeCall = [](const char* call, const char*) {
            if (std::strcmp(call, "flock") == 0 && ++flocks > limit) plan.every.clear();
        };
        sys::faults = &plan;
    }
    static void disarm() {
        sys::faults = nullptr;
        sys::beforeCall = nullptr;
    }
};

}  // namespace

// A flock() that a signal cuts short is asked again. One cut short every time
// (a program that sends this one signals without end) is asked a few hundred
// times, no more: then the program does not start, and says why and what to do.
// A lock left behind stays as it was, and nothing else is left.
TEST_F(ProgramLockTest, AFlockThatSignalsKeepCuttingShortIsNamed) {
    const QByteArray ended = copysLockBytes(numberOfAnEndedProcess(), testProgramName());
    // Cut short every time: still asked when the test gives up on the lock's
    // asking, and lets flock() answer.
    const long always = 100000;
    const struct {
        const char* what;
        bool found;  // on a lock left behind, or on the lock being made
        long cutShort;
    } cases[] = {
        {"on the lock being made, a few times", false, 5},
        {"on a lock left behind, a few times", true, 5},
        {"on the lock being made, every time", false, always},
        {"on a lock left behind, every time", true, always},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.found) ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(path(), ended));
        ProgramLock lock(dir.path());
        QString refusal;
        CutShortBySignals::arm(c.cutShort);
        const bool taken = takeProgramLock(lock, &refusal);
        CutShortBySignals::disarm();
        if (c.cutShort != always) {
            EXPECT_TRUE(taken) << refusal.toStdString();
            EXPECT_TRUE(namesHeldFile(lock));
            EXPECT_FALSE(flockIsFree());
        } else {
            EXPECT_FALSE(taken);
            EXPECT_GT(CutShortBySignals::flocks, 1) << "flock() was not asked again";
            EXPECT_LE(CutShortBySignals::flocks, 1000) << "flock() was asked without end";
            for (const QString& part :
                 {QString::fromUtf8("Attenzione: Kavelto non si pu\u00f2 avviare da questa cartella."),
                  QString::fromUtf8(c.found ? "Il programma non riesce a sapere se un'altra copia del programma tiene "
                                              "il file\n%1\n"
                                            : "Il programma non riesce a bloccare il file\n%1\n")
                      .arg(path()),
                  QStringLiteral("(flock)"),
                  QString::fromUtf8("la richiesta al sistema viene interrotta di continuo da un segnale"),
                  QString::fromUtf8("Chiudere il programma che manda i segnali (o riavviare il computer), poi avviare "
                                    "di nuovo il programma.")})
                EXPECT_TRUE(refusal.contains(part)) << "does not say: " << part.toStdString() << "\n"
                                                    << refusal.toStdString();
            if (c.found)
                EXPECT_EQ(kvtest::readFile(path()), ended);
            else
                EXPECT_FALSE(QFile::exists(path()));
        }
        EXPECT_TRUE(othersInFolder().isEmpty()) << othersInFolder().join(QLatin1Char(' ')).toStdString();
        lock.unlock();
        QFile::remove(path());
    }
}

// A lock file that processes of other users could have opened (an earlier
// version's, readable by all) and that a process holds under flock(): who holds
// it is asked of the system, and where the system does not answer, that is
// named with its cause, never taken for a copy of the program that runs.
TEST_F(ProgramLockTest, WhoHoldsALockOthersCouldOpenIsAskedAndAFailureNamed) {
    const int fd = ::open(name().constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::fchmod(fd, 0644), 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    {
        SCOPED_TRACE("the system answers: this process holds it");
        ProgramLock lock(dir.path());
        QString refusal;
        EXPECT_FALSE(takeProgramLock(lock, &refusal));
        EXPECT_EQ(refusal, runningCopyText());
    }
    {
        SCOPED_TRACE("the system's lists cannot be read");
        sys::Faults plan;
        plan.every = "open";  // the lock opens nothing by its path: only the lists are
        plan.error = EIO;
        sys::faults = &plan;
        ProgramLock lock(dir.path());
        QString refusal;
        const bool taken = takeProgramLock(lock, &refusal);
        sys::faults = nullptr;
        EXPECT_FALSE(taken);
        EXPECT_NE(plan.failed, "");
        for (const QString& part :
             {QString::fromUtf8("Attenzione: Kavelto non si pu\u00f2 avviare da questa cartella."),
              QString::fromUtf8("Un altro processo tiene bloccato il file\n%1\nche impedisce").arg(path()),
              QString::fromUtf8("ma il programma non riesce a sapere quale: %1.").arg(causeOf(EIO)),
              QString::fromUtf8("Se un'altra copia del programma \u00e8 aperta da questa cartella, chiuderla")})
            EXPECT_TRUE(refusal.contains(part)) << "does not say: " << part.toStdString() << "\n"
                                                << refusal.toStdString();
    }
    EXPECT_TRUE(kvtest::readFile(path()).isEmpty());
    ::close(fd);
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
    // Only its owner's: no other user can open it and hold it.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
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
// program of this machine, since it last started, that lives. So they do for
// every copy, also for one that can take the flock() of a file that a copy made
// where it could take none (the file says so). The copy it names is named, with
// its process and computer, and what to do, safely: close it, or remove the
// file once no copy runs there. A file whose lines name no copy (empty, or
// damaged) is named, with what to do: there the program cannot tell whether
// another copy runs.
TEST_F(ProgramLockTest, WithoutFlockTheLockFilesLinesDecide) {
    const QByteArray boot = QSysInfo::bootUniqueId();
    ASSERT_FALSE(boot.isEmpty()) << "the system gives no boot id";
    QByteArray otherBoot = boot;
    otherBoot[0] = otherBoot[0] == '0' ? '1' : '0';
    const qint64 self = QCoreApplication::applicationPid();
    const QByteArray otherMachine = "4242\nkavelto\nofficina-pc\n0000ffff0000ffff\nboot\n";
    enum Outcome { Taken, Running, Damaged };
    const QString here = QSysInfo::machineHostName();
    const struct {
        const char* what;
        QByteArray content;
        Outcome outcome;
        QString names = {};  // Running: how the copy is named
    } cases[] = {
        {"this program, running now", copysLockBytes(self, testProgramName()), Running,
         QString::fromUtf8("Lo ha creato il programma \"%1\", processo %2, su questo computer (\"%3\"), dove un "
                           "processo con quel numero \u00e8 in esecuzione.")
             .arg(QString::fromUtf8(testProgramName()), QString::number(self), here)},
        // Every process of then has ended, whatever lives under its number now.
        {"this program's number, written before the machine last started",
         copysLockBytes(self, testProgramName(), otherBoot), Taken},
        {"a process that has ended", copysLockBytes(numberOfAnEndedProcess(), testProgramName()), Taken},
        {"a number another program took since", copysLockBytes(self, "altro-programma"), Taken},
        {"another machine, from a shared disk", otherMachine, Running,
         QString::fromUtf8(
             "Lo ha creato il programma \"kavelto\", processo 4242, sul computer \"officina-pc\", che usa lo stesso "
             "disco.")},
        {"empty", QByteArray(), Damaged},
        {"damaged", QByteArray("\xff\xfe\x00\x01garbage", 11), Damaged},
    };
    const QByteArray quoted = "'" + name() + "'";
    // 0: a disk whose flock() this copy takes, and a file made where it could not.
    std::vector<int> answers(std::begin(kNoFlockAnswers), std::end(kNoFlockAnswers));
    answers.push_back(0);
    for (const int answer : answers) {
        std::unique_ptr<FileSystemWithoutFlock> noFlock;
        if (answer != 0) noFlock = std::make_unique<FileSystemWithoutFlock>(answer);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (answer ? ", flock() fails with " + std::string(std::strerror(answer))
                                                       : std::string(", flock() taken, the file made without")));
            const QByteArray content = answer ? c.content : madeWithoutFlock(c.content);
            ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(path(), content));
            ProgramLock lock(dir.path());
            QString refusal;
            EXPECT_EQ(takeProgramLock(lock, &refusal), c.outcome == Taken) << refusal.toStdString();
            if (c.outcome == Taken) {
                EXPECT_TRUE(namesHeldFile(lock));
                EXPECT_EQ(kvtest::readFile(path()), answer ? madeWithoutFlock(copysLockBytes(self, testProgramName()))
                                                           : copysLockBytes(self, testProgramName()));
                lock.unlock();
                EXPECT_FALSE(QFile::exists(path()));
            } else {
                if (c.outcome == Running) {
                    const QString there = c.content == otherMachine ? QString::fromUtf8("sul computer \"officina-pc\"")
                                                                    : QString::fromUtf8("su questo computer");
                    for (const QString& part :
                         {QString::fromUtf8(kMayRun), QString::fromUtf8("il file\n%1\nche impedisce").arg(path()),
                          c.names,
                          QString::fromUtf8("il programma non pu\u00f2 sapere se quella copia \u00e8 ancora in "
                                            "esecuzione"),
                          QString::fromUtf8("Se quella copia \u00e8 aperta, chiuderla prima di avviarne una nuova. Se "
                                            "%1 nessuna copia del programma \u00e8 aperta da questa cartella, togliere "
                                            "il file con il comando\n  rm -- %2\n")
                              .arg(there, QFile::decodeName(quoted)),
                          QString::fromUtf8("Il file non contiene dati dell'officina.")})
                        EXPECT_TRUE(refusal.contains(part)) << "does not say: " << part.toStdString() << "\n"
                                                            << refusal.toStdString();
                } else {
                    // What the file is, why it matters, and what to do, safely:
                    // close every copy, then remove it.
                    const char* const state =
                        content.isEmpty() ? "ma \u00e8 vuoto" : "ma \u00e8 danneggiato: non dice quale copia";
                    for (const QString& part :
                         {QString::fromUtf8("Attenzione: Kavelto non si pu\u00f2 avviare da questa cartella."),
                          QString::fromUtf8("il file\n%1\nche impedisce").arg(path()), QString::fromUtf8(state),
                          QString::fromUtf8("il programma non pu\u00f2 sapere se un'altra copia \u00e8 in esecuzione"),
                          QString::fromUtf8("Chiudere le copie del programma aperte da questa cartella, anche su altri "
                                            "computer"),
                          QString::fromUtf8("  rm -- ") + QFile::decodeName(quoted) + QLatin1Char('\n')})
                        EXPECT_TRUE(refusal.contains(part)) << "does not say: " << part.toStdString() << "\n"
                                                            << refusal.toStdString();
                }
                EXPECT_EQ(kvtest::readFile(path()), content);
            }
            EXPECT_TRUE(othersInFolder().isEmpty()) << othersInFolder().join(QLatin1Char(' ')).toStdString();
            QFile::remove(path());
        }
    }
}

// flock() that fails, on the file found at the lock's name or on the one being
// made. With an answer of a disk that takes no flock(), the copy makes its lock
// all the same, and says so in the file: a copy that can take the file's
// flock() still leaves it to the file's lines, and so finds the first copy
// running, and names it. Any other failure is named, with its cause, and the program does not
// start: no lock is made that no flock() holds, and the lock found is kept.
TEST_F(ProgramLockTest, AFlockThatFailsIsNamedOrLeftToTheLines) {
    const qint64 self = QCoreApplication::applicationPid();
    for (const int answer : kNoFlockAnswers) {
        SCOPED_TRACE(std::string("a disk without flock(), answering ") + std::strerror(answer));
        ProgramLock first(dir.path());
        {
            const FileSystemWithoutFlock noFlock(answer);
            ASSERT_TRUE(takeProgramLock(first));
        }
        const QByteArray made = kvtest::readFile(path());
        EXPECT_EQ(made, madeWithoutFlock(copysLockBytes(self, testProgramName())));
        for (const bool withFlock : {true, false}) {
            SCOPED_TRACE(withFlock ? "a second copy that takes flock()" : "a second copy that takes none");
            std::unique_ptr<FileSystemWithoutFlock> noFlock;
            if (!withFlock) noFlock = std::make_unique<FileSystemWithoutFlock>(answer);
            ProgramLock second(dir.path());
            QString refusal;
            EXPECT_FALSE(takeProgramLock(second, &refusal));
            EXPECT_TRUE(refusal.startsWith(QString::fromUtf8(kMayRun))) << refusal.toStdString();
            EXPECT_TRUE(refusal.contains(QStringLiteral(", processo %1, su questo computer").arg(self)))
                << refusal.toStdString();
            EXPECT_TRUE(namesHeldFile(first));
            EXPECT_EQ(kvtest::readFile(path()), made);
        }
        first.unlock();
        EXPECT_FALSE(QFile::exists(path()));
        EXPECT_TRUE(othersInFolder().isEmpty()) << othersInFolder().join(QLatin1Char(' ')).toStdString();
    }
    const QByteArray ended = copysLockBytes(numberOfAnEndedProcess(), testProgramName());
    for (const int error : {EIO, ENOMEM, EBADF}) {
        for (const bool found : {false, true}) {
            SCOPED_TRACE(std::string(found ? "on a lock left behind, " : "on the lock being made, ") +
                         "flock() fails with " + std::strerror(error));
            if (found) ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(path(), ended));
            const FileSystemWithoutFlock failing(error);
            ProgramLock lock(dir.path());
            QString refusal;
            EXPECT_FALSE(takeProgramLock(lock, &refusal));
            EXPECT_FALSE(lock.isLocked());
            for (const QString& part :
                 {QString::fromUtf8("Attenzione: Kavelto non si pu\u00f2 avviare da questa cartella."),
                  QString::fromUtf8(found ? "Il programma non riesce a sapere se un'altra copia del programma tiene "
                                            "il file\n%1\n"
                                          : "Il programma non riesce a bloccare il file\n%1\n")
                      .arg(path()),
                  QStringLiteral("(flock)"), causeOf(error)})
                EXPECT_TRUE(refusal.contains(part)) << "does not say: " << part.toStdString() << "\n"
                                                    << refusal.toStdString();
            if (found)
                EXPECT_EQ(kvtest::readFile(path()), ended);
            else
                EXPECT_FALSE(QFile::exists(path()));
            EXPECT_TRUE(othersInFolder().isEmpty()) << othersInFolder().join(QLatin1Char(' ')).toStdString();
            QFile::remove(path());
        }
    }
}

namespace {

// What the flock() of the lock saw while a lock was made: at the flock() of the
// file made (the one after Step::Made) and at Step::Locked, whether the lock's
// name named a file already.
struct FlockWatch {
    static inline QByteArray lockName;
    static inline int answer = 0;  // 0: the system's flock(); or the error of a disk that takes none
    static inline bool making = false;
    static inline int madeFlocks = 0;
    static inline int namedAtFlock = 0;   // the lock's name named the file being flocked
    static inline int namedAtLocked = 0;  // the lock's name named a file at Step::Locked

    static void step(ProgramLock::Step step) {
        making = step == ProgramLock::Step::Made;
        struct ::stat named {};
        if (step == ProgramLock::Step::Locked && ::lstat(lockName.constData(), &named) != -1) ++namedAtLocked;
    }
    static int flock(int fd, int operation) {
        if (making) {
            ++madeFlocks;
            struct ::stat held {};
            struct ::stat named {};
            if (::fstat(fd, &held) == 0 && ::lstat(lockName.constData(), &named) == 0 && held.st_dev == named.st_dev &&
                held.st_ino == named.st_ino)
                ++namedAtFlock;
        }
        return answer != 0 ? flockOfADiskWithout(fd, answer) : sys::flock(fd, operation);
    }
};

}  // namespace

// The lock file gets its name only once it is under flock() (or, on a disk that
// takes none, once it says so): when it is put under flock(), the lock's name
// names nothing yet.
TEST_F(ProgramLockTest, ALockIsNamedOnlyUnderItsFlock) {
    for (const int answer : {0, ENOLCK}) {
        SCOPED_TRACE(answer ? "a disk that takes no flock()" : "a disk that takes flock()");
        FlockWatch::lockName = name();
        FlockWatch::answer = answer;
        FlockWatch::making = false;
        FlockWatch::madeFlocks = FlockWatch::namedAtFlock = FlockWatch::namedAtLocked = 0;
        ProgramLock::flockCall = &FlockWatch::flock;
        ProgramLock::stepHook = &FlockWatch::step;
        ProgramLock lock(dir.path());
        const bool taken = takeProgramLock(lock);
        ProgramLock::flockCall = &sys::flock;
        ProgramLock::stepHook = nullptr;
        ASSERT_TRUE(taken);
        EXPECT_EQ(FlockWatch::madeFlocks, 1);
        EXPECT_EQ(FlockWatch::namedAtFlock, 0);
        EXPECT_EQ(FlockWatch::namedAtLocked, 0);
        EXPECT_TRUE(namesHeldFile(lock));
        if (!answer) EXPECT_FALSE(flockIsFree());
        lock.unlock();
    }
}

// A copy ended between writing its lock file under a temporary name and giving
// it the lock's name leaves that file: the next start removes it, once it holds
// the lock. What another copy holds now, and what the program never makes there,
// stays, and nothing at such a name is opened in a way that could wait. Where
// the disk takes no flock(), a file whose lines name no copy (its copy ended
// before it wrote them whole) goes when the number in its name is that of no
// process of this program, and stays while such a process may be writing it.
TEST_F(ProgramLockTest, TemporaryFilesOfCopiesEndedMidwayAreRemoved) {
    enum Kind { File, HeldFile, Pipe, Link, Folder };
    const qint64 gone = numberOfAnEndedProcess();
    const qint64 self = QCoreApplication::applicationPid();
    const QByteArray ended = copysLockBytes(gone, testProgramName());
    const QByteArray running = copysLockBytes(self, testProgramName());
    const struct {
        const char* what;
        Kind kind;
        QByteArray content;
        bool withFlock;
        bool removed;
        qint64 named = 4242;  // the number in the file's name
    } cases[] = {
        {"a copy's that ended", File, ended, true, true},
        {"a copy's that ended before writing it", File, QByteArray(), true, true},
        {"a copy's that makes its lock now", HeldFile, running, true, false},
        {"a pipe", Pipe, {}, true, false},
        {"a link", Link, {}, true, false},
        {"a folder", Folder, {}, true, false},
        {"without flock, a copy's that ended", File, ended, false, true},
        {"without flock, a copy's that may run", File, running, false, false},
        {"without flock, an empty one of a copy that ended", File, QByteArray(), false, true, gone},
        {"without flock, a damaged one of a copy that ended", File, QByteArray("\xff\xfe\x00\x01", 4), false, true,
         gone},
        {"without flock, an empty one whose number a process of this program has", File, QByteArray(), false, false,
         self},
    };
    const QByteArray folder = QFile::encodeName(dir.path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray entry = folder + "/.Kavelto.lock." + QByteArray::number(c.named) + ".abc";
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

// The steps of a copy's attempt, as it reports them: the four where it may stop
// (ProgramLock::Step, in that order), and its end.
constexpr int kFound = 1, kJudged = 2, kMade = 3, kLocked = 4, kDone = 5;

int stepNumber(ProgramLock::Step step) {
    switch (step) {
    case ProgramLock::Step::Found:
        return kFound;
    case ProgramLock::Step::Judged:
        return kJudged;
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
    // gate opens (open); with `withoutFlock`, its flock() answers as on a disk
    // that takes none.
    bool start(std::initializer_list<ProgramLock::Step> stops, bool withoutFlock = false) {
        if (!failure_.empty()) return false;
        const int copy = int(children_.size());
        const pid_t pid = ::fork();
        if (pid < 0) {
            failure_ = "fork failed";
            return false;
        }
        if (pid == 0) {
            // A copy that hangs ends here, and the test fails on its missing report.
            ::alarm(kvtest::kHangSeconds);
            ::close(reports_[0]);
            for (auto& gate : gates_)
                if (gate[1] >= 0) ::close(gate[1]);
            RacingCopy::copy = copy;
            RacingCopy::reports = reports_[1];
            for (int step = 1; step < kDone; ++step) RacingCopy::gates[step] = gates_[step][0];
            for (const ProgramLock::Step step : stops) RacingCopy::stops |= 1u << stepNumber(step);
            ProgramLock::stepHook = &RacingCopy::pause;
            if (withoutFlock) ProgramLock::flockCall = [](int fd, int) { return flockOfADiskWithout(fd, ENOLCK); };
            ProgramLock lock(folder_);
            QString refusal;
            CopyReport r;
            r.copy = copy;
            r.step = kDone;
            r.locked = takeProgramLock(lock, &refusal);
            // Where no flock() decides, the copy the lock names is named.
            r.refusedAsRunning =
                refusal == runningCopyText() || (withoutFlock && refusal.startsWith(QString::fromUtf8(kMayRun)));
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
    // reached `step`, or ended; kvtest::kHangSeconds without a report fail.
    bool waitFor(int copy, int step) {
        const auto behind = [&] {
            if (copy >= 0) return reached_[size_t(copy)] < step;
            return !reached_.empty() && *std::min_element(reached_.begin(), reached_.end()) < step;
        };
        while (failure_.empty() && behind()) {
            pollfd p = {reports_[0], POLLIN, 0};
            const int ready = ::poll(&p, 1, kvtest::kHangMilliseconds);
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

// A lock left behind is removed by one copy alone. A copy stopped between
// seeing that the lock's name names the file it judged left behind and removing
// that name, while another copy comes to the same file, never removes a lock
// that other copy made meanwhile: one of them takes the lock, the other is told
// that a copy runs, and the lock's name names the file the one that took it
// holds. Where the disk takes flock(), the file's flock() keeps the other copy
// away, whatever other names the file has (a copy of the folder made with hard
// links); where it takes none, the second name the first copy gave the file does.
TEST_F(ProgramLockTest, ALockLeftBehindIsRemovedByOneCopyAlone) {
    const struct {
        const char* what;
        bool withoutFlock;
        bool copyOfTheFolder;
    } cases[] = {
        {"a disk that takes no flock()", true, false},
        {"a disk that takes flock()", false, false},
        {"a disk that takes flock(), the file named in a copy of the folder too", false, true},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const bool withoutFlock = c.withoutFlock;
        const QString folder = dir.filePath(QStringLiteral("cartella%1").arg(++n));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString lockPath = folder + QStringLiteral("/Kavelto.lock");
        ASSERT_NO_FATAL_FAILURE(
            kvtest::writeFile(lockPath, copysLockBytes(numberOfAnEndedProcess(), testProgramName())));
        if (c.copyOfTheFolder) {
            ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("copia"))));
            ASSERT_EQ(::link(QFile::encodeName(lockPath).constData(),
                             QFile::encodeName(dir.filePath(QStringLiteral("copia/Kavelto.lock"))).constData()),
                      0);
        }
        Copies copies(folder);
        ASSERT_TRUE(copies.start({ProgramLock::Step::Judged}, withoutFlock));
        ASSERT_TRUE(copies.waitFor(0, kJudged));
        ASSERT_TRUE(copies.start({}, withoutFlock));
        ASSERT_TRUE(copies.waitFor(1, kDone));
        copies.open(ProgramLock::Step::Judged);
        ASSERT_TRUE(copies.waitFor(0, kDone));
        // While both still hold what they took.
        EXPECT_EQ(copies.winners(), 1);
        if (copies.winner()) EXPECT_TRUE(namesFileOf(folder, *copies.winner()));
        for (const CopyReport& r : copies.done())
            if (!r.locked) EXPECT_TRUE(r.refusedAsRunning) << "copy " << r.copy;
        const QStringList others = besidesTheLock(folder);
        EXPECT_TRUE(others.isEmpty()) << others.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(copies.finish(), "");
    }
}

namespace {

// Fails one of the calls the lock makes to the system, counted from the first
// (1), with EIO (a failing disk), and keeps the name of each call made; 0:
// none fails.
struct FailingCall {
    static inline std::vector<std::string> names;
    static inline sys::Faults plan;
    static void arm(long at, int error = EIO) {
        names.clear();
        plan = sys::Faults();
        plan.failAt = at;
        plan.error = error;
        sys::beforeCall = [](const char* call, const char*) { names.emplace_back(call); };
        sys::faults = &plan;
    }
    static void disarm() {
        sys::faults = nullptr;
        sys::beforeCall = nullptr;
    }
};

// A call that lets its descriptor go whatever it answers: failed, it changes
// nothing (the lock never writes through a descriptor it closes).
bool letsGoWhateverItAnswers(const std::string& call) { return call == "close" || call == "closedir"; }

}  // namespace

// Every call that taking the lock makes to the system fails in turn, on each
// way the lock is taken or refused, where the disk takes flock() and where it
// takes none. Each failure keeps the program from starting and is named with
// its cause; no lock of the copy is left at the lock's name, the lock of a copy
// that runs stays, and only a name that could not be removed, of this copy's,
// stays besides what the case put there. A close that fails lets its
// descriptor go all the same, and the start ends as without the failure. A
// start after it, with no call failing, ends as one without the failure would
// have.
TEST_F(ProgramLockTest, EveryCallThatFailsIsNamed) {
    const qint64 gone = numberOfAnEndedProcess();
    const QByteArray ended = copysLockBytes(gone, testProgramName());
    const QString temporaryOfEnded = QStringLiteral(".Kavelto.lock.%1.abc").arg(gone);
    const QString ownPrefix = QStringLiteral(".Kavelto.lock.%1.").arg(QCoreApplication::applicationPid());
    enum Plant { Nothing, LeftLock, LeftLockWithName, LeftTemporary, LeftEmptyTemporary, RunningCopy };
    const struct {
        const char* what;
        Plant plant;
    } cases[] = {
        {"a free folder", Nothing},
        {"a lock left behind", LeftLock},
        {"a lock left behind, with the temporary name its copy gave it", LeftLockWithName},
        {"a temporary file left behind", LeftTemporary},
        {"an empty temporary file left behind", LeftEmptyTemporary},
        {"a copy that runs", RunningCopy},
    };
    for (const bool withoutFlock : {false, true}) {
        std::unique_ptr<FileSystemWithoutFlock> noFlock;
        if (withoutFlock) noFlock = std::make_unique<FileSystemWithoutFlock>();
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (withoutFlock ? ", a disk that takes no flock()" : ""));
            ProgramLock running(dir.path());
            // The case's folder, as it is before each start.
            const auto prepare = [&] {
                for (const QString& entry :
                     QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
                    if (!(c.plant == RunningCopy && entry == QLatin1String("Kavelto.lock")))
                        ASSERT_TRUE(QFile::remove(dir.filePath(entry))) << entry.toStdString();
                switch (c.plant) {
                case Nothing:
                    break;
                case LeftLock:
                case LeftLockWithName:
                    ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(path(), ended));
                    if (c.plant == LeftLockWithName)
                        ASSERT_EQ(
                            ::link(name().constData(), QFile::encodeName(dir.filePath(temporaryOfEnded)).constData()),
                            0);
                    break;
                case LeftTemporary:
                case LeftEmptyTemporary:
                    ASSERT_NO_FATAL_FAILURE(
                        kvtest::writeFile(dir.filePath(temporaryOfEnded), c.plant == LeftTemporary ? ended : ""));
                    break;
                case RunningCopy:
                    if (!running.isLocked()) ASSERT_TRUE(takeProgramLock(running));
                    break;
                }
            };
            const bool starts = c.plant != RunningCopy;
            // The calls of a start where none fails.
            ASSERT_NO_FATAL_FAILURE(prepare());
            std::vector<std::string> calls;
            QString plainRefusal;
            {
                ProgramLock lock(dir.path());
                FailingCall::arm(0);
                const bool started = takeProgramLock(lock, &plainRefusal);
                FailingCall::disarm();
                calls = FailingCall::names;
                ASSERT_EQ(started, starts) << plainRefusal.toStdString();
                // A copy that runs: where no flock() decides, the one its lock names.
                if (!starts)
                    EXPECT_TRUE(withoutFlock ? plainRefusal.startsWith(QString::fromUtf8(kMayRun))
                                             : plainRefusal == runningCopyText())
                        << plainRefusal.toStdString();
                EXPECT_TRUE(othersInFolder().isEmpty()) << othersInFolder().join(QLatin1Char(' ')).toStdString();
            }
            ASSERT_FALSE(calls.empty());
            for (long at = 1; at <= long(calls.size()); ++at) {
                const std::string call = calls[size_t(at - 1)];
                SCOPED_TRACE("call " + std::to_string(at) + " fails: " + call);
                ASSERT_NO_FATAL_FAILURE(prepare());
                struct ::stat before {};
                const bool lockBefore = ::lstat(name().constData(), &before) == 0;
                const bool unnoticed = letsGoWhateverItAnswers(call);
                {
                    ProgramLock lock(dir.path());
                    FailingCall::arm(at);
                    QString refusal;
                    const bool started = takeProgramLock(lock, &refusal);
                    FailingCall::disarm();
                    EXPECT_FALSE(FailingCall::plan.failed.empty()) << "the call was not made";
                    if (unnoticed) {
                        EXPECT_EQ(started, starts) << refusal.toStdString();
                        EXPECT_EQ(refusal, starts ? QString() : plainRefusal);
                        if (started) {
                            EXPECT_TRUE(namesHeldFile(lock));
                            EXPECT_TRUE(othersInFolder().isEmpty())
                                << othersInFolder().join(QLatin1Char(' ')).toStdString();
                        }
                    } else {
                        EXPECT_FALSE(started);
                        EXPECT_FALSE(lock.isLocked());
                        EXPECT_TRUE(refusal.startsWith(
                            QString::fromUtf8("Attenzione: Kavelto non si pu\u00f2 avviare da questa cartella.")))
                            << refusal.toStdString();
                        EXPECT_TRUE(refusal.contains(causeOf(EIO))) << refusal.toStdString();
                    }
                }
                // The lock's name names what it named before, or, where the
                // lock left behind went, nothing.
                struct ::stat after {};
                if (::lstat(name().constData(), &after) == 0) {
                    EXPECT_TRUE(lockBefore && after.st_dev == before.st_dev && after.st_ino == before.st_ino);
                } else {
                    EXPECT_EQ(errno, ENOENT);
                    EXPECT_TRUE(!lockBefore || c.plant == LeftLock || c.plant == LeftLockWithName);
                }
                if (c.plant == RunningCopy) EXPECT_TRUE(namesHeldFile(running));
                for (const QString& entry : othersInFolder()) {
                    if (entry == temporaryOfEnded &&
                        (c.plant == LeftTemporary || c.plant == LeftEmptyTemporary || c.plant == LeftLockWithName))
                        continue;
                    EXPECT_TRUE(entry.startsWith(ownPrefix) && call == "unlinkat")
                        << "left in the folder: " << entry.toStdString();
                }
                // Then a start where no call fails.
                ProgramLock lock(dir.path());
                QString refusal;
                EXPECT_EQ(takeProgramLock(lock, &refusal), starts) << refusal.toStdString();
                if (starts) {
                    EXPECT_TRUE(namesHeldFile(lock));
                    EXPECT_TRUE(othersInFolder().isEmpty()) << othersInFolder().join(QLatin1Char(' ')).toStdString();
                } else {
                    EXPECT_EQ(refusal, plainRefusal);
                }
                lock.unlock();
                // The same call cut short once by a signal is asked again:
                // the start ends as one without it.
                if (kvtest::signalsCanCutShort(call)) {
                    ASSERT_NO_FATAL_FAILURE(prepare());
                    ProgramLock signalled(dir.path());
                    FailingCall::arm(at, EINTR);
                    QString cutShort;
                    const bool started = takeProgramLock(signalled, &cutShort);
                    FailingCall::disarm();
                    EXPECT_EQ(started, starts) << "cut short once by a signal: " << cutShort.toStdString();
                    EXPECT_EQ(cutShort, starts ? QString() : plainRefusal) << "cut short once by a signal";
                    if (started) EXPECT_TRUE(namesHeldFile(signalled));
                }
                if (HasFailure()) return;
            }
        }
    }
}

namespace {

// The owners of the temporary lock files in the folder `folder` at Step::Made.
struct OwnersAtMade {
    static inline QByteArray folder;
    static inline std::vector<uid_t> owners;
    static void step(ProgramLock::Step step) {
        if (step != ProgramLock::Step::Made) return;
        for (const QString& entry : QDir(QFile::decodeName(folder)).entryList(QDir::Files | QDir::Hidden)) {
            struct ::stat st {};
            if (entry.startsWith(QLatin1String(".Kavelto.lock.")) &&
                ::lstat((folder + '/' + QFile::encodeName(entry)).constData(), &st) == 0)
                owners.push_back(st.st_uid);
        }
    }
};

}  // namespace

// Root's copy in the folder of a user (sudo) makes its lock file as that user,
// only that user's (0600), from the file's first moment: once root's copy has
// ended, the user's start can take it, or remove the file it left while making
// it, and no other user can open it. Making a lock as root needs root: as
// another user the case cannot be tried.
TEST_F(ProgramLockTest, RootsLockInAUsersFolderIsThatUsersAlone) {
    if (::geteuid() != 0) GTEST_SKIP() << "not run as root: no lock can be made as root in a user's folder";
    const passwd* pw = ::getpwnam("nobody");
    const uid_t user = pw ? pw->pw_uid : 65534;
    const gid_t group = pw ? pw->pw_gid : 65534;
    ASSERT_EQ(::chown(QFile::encodeName(dir.path()).constData(), user, group), 0);
    OwnersAtMade::folder = QFile::encodeName(dir.path());
    OwnersAtMade::owners.clear();
    ProgramLock::stepHook = &OwnersAtMade::step;
    ProgramLock lock(dir.path());
    const bool taken = takeProgramLock(lock);
    ProgramLock::stepHook = nullptr;
    ASSERT_TRUE(taken);
    EXPECT_EQ(OwnersAtMade::owners, std::vector<uid_t>{user});
    struct ::stat st {};
    ASSERT_EQ(::lstat(name().constData(), &st), 0);
    EXPECT_EQ(st.st_uid, user);
    EXPECT_EQ(st.st_gid, group);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_TRUE(namesHeldFile(lock));
    EXPECT_FALSE(flockIsFree());
    EXPECT_TRUE(othersInFolder().isEmpty()) << othersInFolder().join(QLatin1Char(' ')).toStdString();
    lock.unlock();
    EXPECT_FALSE(QFile::exists(path()));
}

// Where no file can get a second name, a lock left behind is removed under its
// flock(), which keeps every other copy away, and the lock is made by a rename
// that never replaces one. Where the disk takes no flock() either, the program
// cannot remove it without the risk of removing the lock of a copy starting at
// the same time: it says so, and what to do.
TEST_F(ProgramLockTest, WithoutHardLinksALockLeftBehindGoesOnlyUnderFlock) {
    const qint64 self = QCoreApplication::applicationPid();
    const QByteArray ended = copysLockBytes(numberOfAnEndedProcess(), testProgramName());
    for (const bool withFlock : {true, false}) {
        SCOPED_TRACE(withFlock ? "a disk that takes flock()" : "a disk that takes no flock()");
        ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(path(), ended));
        std::unique_ptr<FileSystemWithoutFlock> noFlock;
        if (!withFlock) noFlock = std::make_unique<FileSystemWithoutFlock>();
        // The answer of a disk that gives no file a second name (a USB stick's
        // FAT), or of the system to a link of another user's file.
        sys::Faults noHardLinks;
        noHardLinks.every = "linkat";
        noHardLinks.error = EPERM;
        sys::faults = &noHardLinks;
        ProgramLock lock(dir.path());
        QString refusal;
        const bool taken = takeProgramLock(lock, &refusal);
        sys::faults = nullptr;
        EXPECT_EQ(taken, withFlock) << refusal.toStdString();
        if (withFlock) {
            EXPECT_TRUE(namesHeldFile(lock));
            EXPECT_EQ(kvtest::readFile(path()), copysLockBytes(self, testProgramName()));
            EXPECT_FALSE(flockIsFree());
        } else {
            for (const QString& part :
                 {QString::fromUtf8("Attenzione: Kavelto non si pu\u00f2 avviare da questa cartella."),
                  QString::fromUtf8("Nella cartella \u00e8 rimasto il file\n%1\nche impedisce").arg(path()),
                  QString::fromUtf8("il programma non pu\u00f2 toglierlo senza il rischio di togliere quello di "
                                    "un'altra copia"),
                  QString::fromUtf8("Chiudere le copie del programma aperte da questa cartella"),
                  QString::fromUtf8("  rm -- '%1'\n").arg(path())})
                EXPECT_TRUE(refusal.contains(part)) << "does not say: " << part.toStdString() << "\n"
                                                    << refusal.toStdString();
            EXPECT_EQ(kvtest::readFile(path()), ended);
        }
        EXPECT_TRUE(othersInFolder().isEmpty()) << othersInFolder().join(QLatin1Char(' ')).toStdString();
        lock.unlock();
        QFile::remove(path());
    }
}
