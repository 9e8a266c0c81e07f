#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/password.h"
#include "app/startup.h"
#include "common/record_file.h"
#include "common/save_file.h"
#include "support/test_files.h"
#include "support/test_support.h"
#include "ui/forms.h"
#include "support/hang_guard.h"

using namespace kv;

namespace {

// Who owns the lock file a case leaves in the program folder.
enum class LockOwner { None, User, Root };
// What is at the lock file's place once the program has tried to start.
enum class LockAfter { Kept, Taken, Removed };
// What stands at the lock file's place that the program never makes there.
enum class InPlace { Nothing, Folder, Pipe, LinkToZero };
// A copy of the program run as root that ended before the user's start.
enum class RootCopy { None, EndedHoldingItsLock, EndedWhileMakingIt };

// A program folder with a lock file left in it, and what the program does and
// says when it starts there.
struct LockCase {
    const char* what;
    LockOwner owner;
    // The lock's bytes, made in the child that starts the program, before it
    // becomes the program's user: `self` is that child's own number, `gone` the
    // number of a process that has ended.
    std::function<QByteArray(qint64 self, qint64 gone)> content = {};
    mode_t lockMode = 0644;
    mode_t folderMode = 0755;
    bool folderOfRoot = false;  // the folder is root's
    bool runningCopy = false;   // a copy of the program holds the lock now
    bool rmlockFolder = false;  // a folder stands where earlier versions (QLockFile) removed a lock from
    InPlace inPlace = InPlace::Nothing;
    bool leftTemporary = false;  // a copy of the owner's ended while making its lock file
    RootCopy rootCopy = RootCopy::None;
    bool heldByAnotherUser = false;  // a process of a third user holds the lock file under flock()
    bool holderStopped = false;      // and that process is stopped (Ctrl+Z, a signal)
    // Other names of the lock left behind ("@" stands for the folder, "%" for
    // the number of a process of root's that lives)
    std::vector<const char*> otherNames = {};
    rlim_t fileSizeLimit = RLIM_INFINITY;
    bool starts = false;
    LockAfter after = LockAfter::Kept;
    // "@" stands for the folder, "$" for the user's name, "#" for the third
    // user's name, "%" for the number of that user's process
    std::vector<const char*> says = {};

    LockCase& inFolder(mode_t mode, bool ofRoot = false) {
        folderMode = mode;
        folderOfRoot = ofRoot;
        return *this;
    }
    LockCase& readableByItsOwnerAlone() {
        lockMode = 0600;
        return *this;
    }
    LockCase& heldByACopyThatRuns() {
        runningCopy = true;
        return *this;
    }
    LockCase& withAFolderWhereEarlierVersionsRemovedLocksFrom() {
        rmlockFolder = true;
        return *this;
    }
    LockCase& with(InPlace what) {
        inPlace = what;
        return *this;
    }
    LockCase& withATemporaryFileLeftBehind() {
        leftTemporary = true;
        return *this;
    }
    LockCase& afterARootCopy(RootCopy copy) {
        rootCopy = copy;
        return *this;
    }
    LockCase& heldByAProcessOfAnotherUser(bool stopped = false) {
        heldByAnotherUser = true;
        holderStopped = stopped;
        return *this;
    }
    LockCase& alsoNamed(std::vector<const char*> names) {
        otherNames = std::move(names);
        return *this;
    }
    LockCase& underFileSizeLimit(rlim_t limit) {
        fileSizeLimit = limit;
        return *this;
    }
    LockCase& isTaken() {
        starts = true;
        after = LockAfter::Taken;
        return *this;
    }
    LockCase& isRefused(LockAfter then, std::vector<const char*> parts) {
        after = then;
        says = std::move(parts);
        return *this;
    }
};

// What a start from a folder did in a child process.
struct ChildStart {
    bool reported = false;
    int status = 0;
    qint64 pid = 0;
    bool started = false;
    bool loginShown = false;
    std::vector<std::pair<int, QString>> shown;  // each message's kind and text
    std::string describe() const {
        std::string out = reported ? "" : "the child did not report; ";
        if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
            out += "ended with status " + std::to_string(WEXITSTATUS(status)) + "; ";
        if (WIFSIGNALED(status)) out += "ended by signal " + std::to_string(WTERMSIG(status)) + "; ";
        for (const auto& m : shown) out += "[" + std::to_string(m.first) + "] " + m.second.toStdString() + "\n";
        return out;
    }
};

// The start of the program from its folder, as the workshop's user makes it:
// the user the tests run as, or, when they run as root (who may write in any
// folder), a user of no privilege. Each start runs in a child process, so that it
// may become that user and run under a file size limit.
class LockedStartTest : public kvtest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        asRoot = ::geteuid() == 0;
        user = ::geteuid();
        group = ::getegid();
        if (asRoot) {
            const passwd* pw = ::getpwnam("nobody");
            user = pw ? pw->pw_uid : 65534;
            group = pw ? pw->pw_gid : 65534;
            const passwd* third = ::getpwnam("daemon");
            thirdUser = third ? third->pw_uid : 1;
            thirdGroup = third ? third->pw_gid : 1;
            // That user must reach the folders: not under a home of root's; and
            // an administrator's command is printed only through folders of
            // root's alone, which /tmp, written by every user, is not.
            struct ::stat runSt {};
            const bool runIsRoots = ::lstat("/run", &runSt) == 0 && S_ISDIR(runSt.st_mode) && runSt.st_uid == 0 &&
                                    !(runSt.st_mode & (S_IWGRP | S_IWOTH));
            base = std::make_unique<QTemporaryDir>(runIsRoots ? QStringLiteral("/run/kavelto-blocco-XXXXXX")
                                                              : QStringLiteral("/tmp/kavelto-blocco-XXXXXX"));
        } else {
            base = std::make_unique<QTemporaryDir>();
        }
        ASSERT_TRUE(base->isValid());
        ASSERT_EQ(::chmod(QFile::encodeName(base->path()).constData(), 0755), 0);
    }
    void TearDown() override {
        // Every folder writable again, so that the test's folder goes.
        for (const QString& made : folders) ::chmod(QFile::encodeName(made).constData(), 0755);
        UiTest::TearDown();
    }

    // A folder for a case, the user's own (or root's).
    QString folder(const QString& name, bool ofRoot) {
        const QString path = base->path() + QLatin1Char('/') + name;
        EXPECT_TRUE(QDir().mkpath(path)) << path.toStdString();
        if (asRoot && !ofRoot) EXPECT_EQ(::chown(QFile::encodeName(path).constData(), user, group), 0);
        folders << path;
        return path;
    }

    // The bytes of a lock file of a copy numbered `pid` of this machine, running
    // the program file `program`, since the start `boot` of the machine.
    static QByteArray lockOf(qint64 pid, const QByteArray& program = "kavelto",
                             const QByteArray& boot = QSysInfo::bootUniqueId()) {
        return QByteArray::number(pid) + '\n' + program + '\n' + QSysInfo::machineHostName().toUtf8() + '\n' +
               QSysInfo::machineUniqueId() + '\n' + boot + '\n';
    }
    // The number a lock file names (its first line); 0 when none.
    static qint64 pidIn(const QString& path) { return kvtest::readFile(path).split('\n').value(0).toLongLong(); }
    // The name of the test's program file, as a lock file of it names it.
    static QByteArray thisProgram() { return QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8(); }
    // The number of a process that has ended, as the copy killed during a save.
    static qint64 endedPid() {
        const pid_t pid = ::fork();
        if (pid == 0) ::_exit(0);
        int status = 0;
        ::waitpid(pid, &status, 0);
        return pid;
    }

    // Starts the program from `dir` in a child process, as the workshop's user,
    // after `prepare` (run there as the test's user), under `limit`.
    ChildStart startInChild(const QString& dir, const std::function<void()>& prepare, rlim_t limit = RLIM_INFINITY) {
        ChildStart out;
        int ends[2];
        if (::pipe(ends) != 0) return out;
        const pid_t pid = ::fork();
        if (pid < 0) return out;
        if (pid == 0) {
            // A start that hangs (a pipe opened at the lock's place) ends here,
            // and the test fails on its missing report instead of waiting.
            ::alarm(kvtest::kHangSeconds);
            ::close(ends[0]);
            if (prepare) prepare();
            if (asRoot && (::setgroups(0, nullptr) != 0 || ::setgid(group) != 0 || ::setuid(user) != 0)) ::_exit(2);
            // As the program does at its start.
            failWritesPastTheFileSizeLimit();
            const struct rlimit rl = {limit, limit};
            if (limit != RLIM_INFINITY && ::setrlimit(RLIMIT_FSIZE, &rl) != 0) ::_exit(3);
            messages.clear();
            std::unique_ptr<ProgramLock> lock;
            const bool started = startIn(dir, lock);
            auto* login = Forms::existing<TfrmPassword>();
            QByteArray said;
            QDataStream stream(&said, QIODevice::WriteOnly);
            stream << started << bool(login && login->isVisible()) << quint32(messages.shown.size());
            for (const auto& m : messages.shown) stream << qint32(m.kind) << m.text;
            qsizetype done = 0;
            while (done < said.size()) {
                const ssize_t n = ::write(ends[1], said.constData() + done, size_t(said.size() - done));
                if (n <= 0) ::_exit(4);
                done += n;
            }
            // The lock stays as a copy killed now leaves it.
            ::_exit(0);
        }
        ::close(ends[1]);
        out.pid = pid;
        const QByteArray said = kvtest::readChildPipe(ends[0], pid);
        ::close(ends[0]);
        ::waitpid(pid, &out.status, 0);
        if (!WIFEXITED(out.status) || WEXITSTATUS(out.status) != 0) return out;
        QDataStream stream(said);
        quint32 count = 0;
        stream >> out.started >> out.loginShown >> count;
        for (quint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
            qint32 kind = 0;
            QString text;
            stream >> kind >> text;
            out.shown.emplace_back(kind, text);
        }
        out.reported = stream.status() == QDataStream::Ok;
        return out;
    }

    // Runs each case in a folder of its own; a case that fails does not stop the others.
    void runCases(const std::vector<LockCase>& cases) {
        int n = 0;
        for (const LockCase& c : cases) {
            SCOPED_TRACE(c.what);
            runCase(c, QStringLiteral("caso%1").arg(++n));
        }
    }
    void runCase(const LockCase& c, const QString& name) {
        const QString dir = folder(name, c.folderOfRoot);
        const QString lockPath = dir + QStringLiteral("/Kavelto.lock");
        const QByteArray lockName = QFile::encodeName(lockPath);
        // A copy that runs holds its lock in this process, as long as the case lasts.
        ProgramLock running(dir);
        if (c.runningCopy) {
            ASSERT_TRUE(takeProgramLock(running));
            if (asRoot && c.owner == LockOwner::User) ASSERT_EQ(::chown(lockName.constData(), user, group), 0);
        }
        if (c.rmlockFolder) ASSERT_TRUE(QDir().mkdir(lockPath + QStringLiteral(".rmlock")));
        switch (c.inPlace) {
        case InPlace::Nothing:
            break;
        case InPlace::Folder:
            ASSERT_TRUE(QDir().mkdir(lockPath));
            break;
        case InPlace::Pipe:
            ASSERT_EQ(::mkfifo(lockName.constData(), 0644), 0);
            break;
        case InPlace::LinkToZero:
            ASSERT_EQ(::symlink("/dev/zero", lockName.constData()), 0);
            break;
        }
        const QByteArray temporary = QFile::encodeName(dir) + "/.Kavelto.lock.4242.abc";
        const qint64 gone = endedPid();
        // A lock file of the user's, as earlier versions made it (0644), that a
        // process of a third user opened and holds under flock().
        QByteArray planted;
        pid_t holder = -1;
        int release = -1;
        // The holder lets the file go, and ends, with the case.
        struct Release {
            pid_t& holder;
            int& release;
            ~Release() {
                // A stopped holder reads its end only once resumed.
                if (holder > 0) ::kill(holder, SIGCONT);
                if (release >= 0) ::close(release);
                int status = 0;
                if (holder > 0) ::waitpid(holder, &status, 0);
            }
        } releaseHolder{holder, release};
        if (c.heldByAnotherUser) {
            planted = lockOf(gone);
            ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(lockPath, planted));
            ASSERT_EQ(::chmod(lockName.constData(), 0644), 0);
            if (asRoot) ASSERT_EQ(::chown(lockName.constData(), user, group), 0);
            ASSERT_NO_FATAL_FAILURE(holdAsThirdUser(lockName, &holder, &release));
            if (c.holderStopped) {
                ASSERT_EQ(::kill(holder, SIGSTOP), 0);
                int status = 0;
                ASSERT_EQ(::waitpid(holder, &status, WUNTRACED), holder);
                ASSERT_TRUE(WIFSTOPPED(status));
            }
        }
        // The lock left behind, then the folder's permissions: a folder the
        // user cannot write is closed once the lock is in it.
        const auto prepare = [&] {
            if (c.content) {
                const int fd = ::open(lockName.constData(), O_WRONLY | O_CREAT | O_EXCL, c.lockMode);
                const QByteArray bytes = c.content(::getpid(), gone);
                if (fd < 0 || ::write(fd, bytes.constData(), size_t(bytes.size())) != bytes.size()) ::_exit(5);
                ::close(fd);
                if (asRoot && c.owner == LockOwner::User && ::chown(lockName.constData(), user, group) != 0) ::_exit(6);
                for (const char* other : c.otherNames) {
                    const QString otherPath = QString::fromUtf8(other)
                                                  .replace(QLatin1Char('@'), dir)
                                                  .replace(QLatin1Char('%'), QStringLiteral("1"));
                    if (!QDir().mkpath(QFileInfo(otherPath).absolutePath()) ||
                        ::link(lockName.constData(), QFile::encodeName(otherPath).constData()) != 0)
                        ::_exit(12);
                }
            }
            if (c.leftTemporary) {
                const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
                const QByteArray bytes = lockOf(gone);
                if (fd < 0 || ::write(fd, bytes.constData(), size_t(bytes.size())) != bytes.size()) ::_exit(8);
                ::close(fd);
                if (asRoot && c.owner == LockOwner::User && ::chown(temporary.constData(), user, group) != 0)
                    ::_exit(9);
            }
            if (c.rootCopy != RootCopy::None) {
                // Root's copy (this process is still root here) ends holding its
                // lock, or while it makes it, as a kill leaves it.
                const pid_t copy = ::fork();
                if (copy == 0) {
                    if (c.rootCopy == RootCopy::EndedWhileMakingIt)
                        ProgramLock::stepHook = [](ProgramLock::Step step) {
                            if (step == ProgramLock::Step::Made) ::_exit(0);
                        };
                    ProgramLock lock(dir);
                    ::_exit(takeProgramLock(lock) && c.rootCopy == RootCopy::EndedHoldingItsLock ? 0 : 11);
                }
                int status = 0;
                if (copy < 0 || ::waitpid(copy, &status, 0) != copy || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
                    ::_exit(10);
            }
            if (::chmod(QFile::encodeName(dir).constData(), c.folderMode) != 0) ::_exit(7);
        };
        const ChildStart run = startInChild(dir, prepare, c.fileSizeLimit);
        ASSERT_TRUE(run.reported) << run.describe();
        // The bytes the child wrote as the lock left behind.
        const QByteArray made = c.content ? c.content(run.pid, gone) : QByteArray();
        EXPECT_EQ(run.started, c.starts) << run.describe();
        EXPECT_EQ(run.loginShown, c.starts) << run.describe();
        if (c.starts) {
            EXPECT_TRUE(run.shown.empty()) << run.describe();
        } else {
            ASSERT_EQ(run.shown.size(), 1u) << run.describe();
            EXPECT_EQ(run.shown[0].first, int(Messages::Kind::Refusal));
            const QString text = run.shown[0].second;
            for (const char* part : c.says) {
                const QString said = QString::fromUtf8(part)
                                         .replace(QLatin1Char('@'), dir)
                                         .replace(QLatin1Char('$'), accountName(user))
                                         .replace(QLatin1Char('#'), accountName(thirdUser))
                                         .replace(QLatin1Char('%'), QString::number(holder));
                EXPECT_TRUE(text.contains(said)) << "does not say: " << said.toStdString() << "\n"
                                                 << text.toStdString();
            }
        }
        ::chmod(QFile::encodeName(dir).constData(), 0755);
        struct ::stat st {};
        const bool there = ::lstat(lockName.constData(), &st) == 0;
        switch (c.after) {
        case LockAfter::Kept:
            ASSERT_TRUE(there);
            switch (c.inPlace) {
            case InPlace::Folder:
                EXPECT_TRUE(S_ISDIR(st.st_mode));
                break;
            case InPlace::Pipe:
                EXPECT_TRUE(S_ISFIFO(st.st_mode));
                break;
            case InPlace::LinkToZero:
                EXPECT_TRUE(S_ISLNK(st.st_mode));
                EXPECT_EQ(QFile::symLinkTarget(lockPath), QStringLiteral("/dev/zero"));
                break;
            case InPlace::Nothing:
                if (c.heldByAnotherUser)
                    EXPECT_EQ(kvtest::readFile(lockPath), planted);
                else if (!c.runningCopy)
                    EXPECT_EQ(kvtest::readFile(lockPath), made);
                break;
            }
            break;
        case LockAfter::Taken:
            // The child's own lock, as a copy killed now leaves it.
            ASSERT_TRUE(there);
            EXPECT_EQ(st.st_uid, user);
            EXPECT_EQ(pidIn(lockPath), run.pid);
            break;
        case LockAfter::Removed:
            EXPECT_FALSE(there);
            break;
        }
        // Nothing else was made or left in the folder.
        QStringList left = QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        left.removeAll(QStringLiteral("Kavelto.lock"));
        left.removeAll(QStringLiteral("Kavelto.lock.rmlock"));
        EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char(' ')).toStdString();
    }

    // Makes a process of a third user (neither the tests' user nor the
    // workshop's) that opens the file `name` and holds it under flock(), until
    // `release` is closed.
    void holdAsThirdUser(const QByteArray& name, pid_t* holder, int* release) {
        int ready[2];
        int gate[2];
        ASSERT_EQ(::pipe(ready), 0);
        ASSERT_EQ(::pipe(gate), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::alarm(kvtest::kHangSeconds);
            ::close(ready[0]);
            ::close(gate[1]);
            if (::setgroups(0, nullptr) != 0 || ::setgid(thirdGroup) != 0 || ::setuid(thirdUser) != 0) ::_exit(2);
            const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
            if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) ::_exit(3);
            if (::write(ready[1], "x", 1) != 1) ::_exit(4);
            char byte = 0;
            while (::read(gate[0], &byte, 1) != 0 && errno == EINTR) {}
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(gate[0]);
        *holder = pid;
        *release = gate[1];
        pollfd p = {ready[0], POLLIN, 0};
        char byte = 0;
        const bool held = ::poll(&p, 1, kvtest::kHangMilliseconds) == 1 && ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
        ASSERT_TRUE(held) << "the third user's process did not report that it holds the lock file";
    }

    bool asRoot = false;
    uid_t user = 0;
    gid_t group = 0;
    uid_t thirdUser = 1;  // "daemon", when the tests run as root
    gid_t thirdGroup = 1;
    std::unique_ptr<QTemporaryDir> base;
    QStringList folders;
};

const char* const kRunning = "Attenzione: Kavelto \u00e8 gi\u00e0 in esecuzione da questa cartella.";
const char* const kNoStart = "Attenzione: Kavelto non si pu\u00f2 avviare da questa cartella.";

}  // namespace

// The lock files the workshop's user can meet in a folder of its own: a copy
// that runs keeps the program from starting, one that no longer runs does not;
// where no lock file can be made or removed, the program does not start and says
// why and what to do.
TEST_F(LockedStartTest, ALockLeftBehindIsTakenAndOneThatCannotBeIsNamed) {
    const auto ended = [](qint64, qint64 gone) { return lockOf(gone); };
    const auto self = [](qint64 pid, qint64) { return lockOf(pid); };
    // The number of a process of this program that lives now, in a lock written
    // before the machine last started.
    const auto beforeRestart = [](qint64 pid, qint64) { return lockOf(pid, thisProgram(), "0123-4567"); };
    const std::vector<LockCase> cases = {
        LockCase{"a copy that no longer runs", LockOwner::User, ended}.isTaken(),
        LockCase{"a copy that runs", LockOwner::User}.heldByACopyThatRuns().isRefused(LockAfter::Kept, {kRunning}),
        // The number of a copy that ended, taken since by another program of this user.
        LockCase{"a number another program took since", LockOwner::User, self}.isTaken(),
        LockCase{"written before the machine last started", LockOwner::User, beforeRestart}.isTaken(),
        // Where earlier versions (QLockFile) could not remove a lock left behind.
        LockCase{"a folder where earlier versions removed a lock from", LockOwner::User, ended}
            .withAFolderWhereEarlierVersionsRemovedLocksFrom()
            .isTaken(),
        // A copy of the folder made with hard links (cp -al) names the lock too:
        // no copy holds it, and it goes from the program folder.
        LockCase{"a copy that no longer runs, its lock named in a copy of the folder too", LockOwner::User, ended}
            .alsoNamed({"@.copia/Kavelto.lock"})
            .isTaken(),
        // Killed between giving its lock the lock's name and removing its own,
        // whose number the first process of the system has now.
        LockCase{"a copy that no longer runs, its lock's temporary name with the number of a process that lives",
                 LockOwner::User, ended}
            .alsoNamed({"@/.Kavelto.lock.%.abc"})
            .isTaken(),
        // Killed between writing its lock file and giving it the lock's name.
        LockCase{"the temporary file of a copy ended while making its lock", LockOwner::User}
            .withATemporaryFileLeftBehind()
            .isTaken(),
        LockCase{"a copy that runs, in a folder the user cannot write", LockOwner::User}
            .heldByACopyThatRuns()
            .inFolder(0555)
            .isRefused(LockAfter::Kept, {kRunning}),
        LockCase{"a copy that no longer runs, in a folder the user cannot write", LockOwner::User, ended}
            .inFolder(0555)
            .isRefused(LockAfter::Kept,
                       {kNoStart, "\u00e8 rimasto il file\n@/Kavelto.lock\nche impedisce",
                        "Lo ha lasciato il programma avviato come utente \"$\", che non \u00e8 pi\u00f9 in esecuzione.",
                        "Il programma non pu\u00f2 toglierlo: l'utente \"$\" non ha il permesso di scrivere nella "
                        "cartella @.",
                        // The folder is the user's own: no administrator is needed.
                        "Dare all'utente il permesso di scrivere nella cartella con il comando\n  chmod u+w '@'\n"
                        "poi avviare di nuovo il programma, che toglie da s\u00e9 il file rimasto."}),
        LockCase{"no lock, in a folder the user cannot write", LockOwner::None}.inFolder(0555).isRefused(
            LockAfter::Removed,
            {kNoStart, "Il programma non riesce a creare il file\n@/Kavelto.lock\nche impedisce",
             "l'utente \"$\" non ha il permesso di scrivere nella cartella @.", "  chmod u+w '@'\n"}),
        // ulimit -f 0: not even the few bytes of a lock can be written. The lock
        // left behind goes; the program still does not start.
        LockCase{"a copy that no longer runs, under a file size limit", LockOwner::User, ended}
            .underFileSizeLimit(0)
            .isRefused(LockAfter::Removed, {kNoStart, "Il programma non riesce a creare il file\n@/Kavelto.lock\n",
                                            "il limite impostato con ulimit -f.", "Aprire un nuovo terminale"}),
        LockCase{"no lock, under a file size limit", LockOwner::None}.underFileSizeLimit(0).isRefused(
            LockAfter::Removed, {kNoStart, "il limite impostato con ulimit -f."}),
        LockCase{"a folder in the lock's place", LockOwner::None}
            .with(InPlace::Folder)
            .isRefused(LockAfter::Kept,
                       {kNoStart, "Al posto del file\n@/Kavelto.lock\nche impedisce",
                        "c'\u00e8 una cartella, che il programma non ha creato e lascia com'\u00e8. Spostare altrove "
                        "quella cartella, poi avviare di nuovo il programma."}),
        // Opened to be read, a pipe would keep the start waiting for a writer.
        LockCase{"a pipe in the lock's place", LockOwner::None}
            .with(InPlace::Pipe)
            .isRefused(LockAfter::Kept,
                       {kNoStart, "Al posto del file\n@/Kavelto.lock\nche impedisce",
                        "c'\u00e8 un file speciale (non un file comune), che il programma non ha creato e lascia "
                        "com'\u00e8. Spostare altrove quel file, poi avviare di nuovo il programma."}),
        // Followed, the link would be read without end.
        LockCase{"a link to /dev/zero in the lock's place", LockOwner::None}
            .with(InPlace::LinkToZero)
            .isRefused(LockAfter::Kept,
                       {kNoStart, "Al posto del file\n@/Kavelto.lock\nche impedisce",
                        "c'\u00e8 un collegamento, che il programma non ha creato e lascia com'\u00e8. Spostare "
                        "altrove quel collegamento, poi avviare di nuovo il programma."}),
    };
    runCases(cases);
}

// The lock files that a run as root leaves in the user's folder (`sudo
// ./kavelto`, killed during a save): the folder's write permission lets the
// user remove one whose process has ended. One that cannot be read or removed is
// named with its owner and what an administrator types. Making root's files
// needs root: as another user the case cannot be tried.
TEST_F(LockedStartTest, ALockOfRootIsTakenWhenItsCopyEndedAndNamedWhenItCannotBe) {
    if (!asRoot) GTEST_SKIP() << "not run as root: no file of root's can be made for the user to meet";
    const auto ended = [](qint64, qint64 gone) { return lockOf(gone); };
    const std::vector<LockCase> cases = {
        LockCase{"root's copy that no longer runs", LockOwner::Root, ended}.isTaken(),
        LockCase{"root's copy that runs", LockOwner::Root}.heldByACopyThatRuns().isRefused(LockAfter::Kept, {kRunning}),
        // No copy holds it under flock(): whatever process of root's lives now
        // under its number, the user's start takes it.
        LockCase{"the number of a process of root's that lives", LockOwner::Root,
                 [](qint64, qint64) { return lockOf(1); }}
            .isTaken(),
        LockCase{"the number of a process of root's that lives and runs the program the lock names", LockOwner::Root,
                 [](qint64, qint64) {
                     return lockOf(1,
                                   QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/1/exe"))).fileName().toUtf8());
                 }}
            .isTaken(),
        // No one holds it: the folder's write permission lets the user remove it,
        // and the installer finds nothing of root's in the folder.
        LockCase{"root's temporary file of a copy ended while making its lock", LockOwner::Root}
            .withATemporaryFileLeftBehind()
            .isTaken(),
        // Root's copy makes its lock as the folder's owner: the user can take it
        // once that copy has ended, and the file it leaves while making it is
        // the user's to remove.
        LockCase{"the lock root's copy made, left when it ended", LockOwner::Root}
            .afterARootCopy(RootCopy::EndedHoldingItsLock)
            .isTaken(),
        LockCase{"the file root's copy made, left when it ended while making its lock", LockOwner::Root}
            .afterARootCopy(RootCopy::EndedWhileMakingIt)
            .isTaken(),
        LockCase{"root's, whose number a program of the user took since", LockOwner::Root,
                 [](qint64 pid, qint64) { return lockOf(pid); }}
            .isTaken(),
        LockCase{"root's that the user cannot read", LockOwner::Root, ended}.readableByItsOwnerAlone().isRefused(
            LockAfter::Kept,
            {kNoStart, "c'\u00e8 il file\n@/Kavelto.lock\nche impedisce",
             "Il file \u00e8 dell'utente \"root\" e l'utente \"$\" non ha il permesso di leggerlo",
             // The folder is the user's: it could put a link at the file's
             // name before an administrator's rm, which is not printed; the
             // user sets the file aside itself, beside it.
             "Se nessuna copia del programma \u00e8 aperta, metterlo da parte, senza bisogno di un "
             "amministratore, con un altro nome nella stessa cartella (resta dell'utente \"root\") con il "
             "comando\n  mv -n -T -- '@/Kavelto.lock' '@/Kavelto.lock.da-controllare'\n"}),
        LockCase{"root's copy that no longer runs, in a folder of root's", LockOwner::Root, ended}
            .inFolder(0755, true)
            .isRefused(LockAfter::Kept,
                       {kNoStart, "Lo ha lasciato il programma avviato come utente \"root\", che non \u00e8 pi\u00f9",
                        "l'utente \"$\" non ha il permesso di scrivere nella cartella @.", "sudo chown $ '@'\n"}),
        LockCase{"root's copy that no longer runs, in a folder where each removes only its own files", LockOwner::Root,
                 ended}
            .inFolder(01777, true)
            .isRefused(
                LockAfter::Kept,
                {kNoStart, "nella cartella @ ogni utente pu\u00f2 togliere solo i propri file.",
                 "Un amministratore toglie il file; il comando non \u00e8 scritto qui: la cartella @, nel percorso "
                 "di @/Kavelto.lock, \u00e8 dell'amministratore (root), ma vi possono scrivere tutti gli utenti"}),
    };
    runCases(cases);
}

// A lock file that a process of another user (neither the workshop's user nor
// root) holds under flock(): an earlier version made it readable by everyone,
// and that process opened it. It is no copy of the program: it is named, with
// its user and number, and the command that ends it (a stopped one is resumed
// after the signal, which reaches it only then). Making another user's
// process needs root: as another user the case cannot be tried.
TEST_F(LockedStartTest, ALockHeldByAnotherUsersProcessNamesIt) {
    if (!asRoot) GTEST_SKIP() << "not run as root: no process of a third user can be made to hold the lock";
    runCases(
        {LockCase{"a process of another user holds the lock", LockOwner::User}.heldByAProcessOfAnotherUser().isRefused(
             LockAfter::Kept, {kNoStart, "Il file\n@/Kavelto.lock\nche impedisce",
                               "\u00e8 tenuto aperto dal processo % dell'utente \"#\", che non \u00e8 una copia del "
                               "programma di questo utente n\u00e9 dell'amministratore (root):\n  ",
                               "Chiedere all'utente \"#\" di chiudere quel programma, oppure terminarlo come "
                               "amministratore con il comando\n  sudo kill %\npoi avviare di nuovo il programma."}),
         // Stopped, it would never end by kill's signal alone: the command
         // resumes it after the signal, as the folder's lock's does.
         LockCase{"a stopped process of another user holds the lock", LockOwner::User}
             .heldByAProcessOfAnotherUser(true)
             .isRefused(LockAfter::Kept,
                        {kNoStart,
                         "\u00e8 tenuto aperto dal processo % dell'utente \"#\", che non \u00e8 una copia del "
                         "programma di questo utente n\u00e9 dell'amministratore (root):\n  ",
                         "Il processo % \u00e8 fermo: \u00e8 stato sospeso (Ctrl+Z nel suo terminale, o un segnale) e "
                         "non finir\u00e0 da solo; il segnale che lo termina gli arriva solo quando riprende, per "
                         "questo il comando lo fa anche riprendere.\n",
                         "Chiedere all'utente \"#\" di riprendere e chiudere quel programma, oppure terminarlo come "
                         "amministratore con il comando\n  sudo kill -TERM %; sudo kill -CONT %\npoi avviare di nuovo "
                         "il programma."})});
}

// A full disk and a read-only disk: the lock left behind goes where it can, and
// where the program cannot make its own lock, it does not start and says why. Mounting a small disk needs root: elsewhere the case cannot be tried.
TEST_F(LockedStartTest, ADiskThatIsFullOrReadOnlyIsNamed) {
    if (!asRoot) GTEST_SKIP() << "not run as root: no small or read-only disk can be mounted";
    const QString dir = folder(QStringLiteral("disco"), false);
    const QByteArray place = QFile::encodeName(dir);
    const QByteArray options =
        "size=64k,mode=0755,uid=" + QByteArray::number(user) + ",gid=" + QByteArray::number(group);
    if (::mount("tmpfs", place.constData(), "tmpfs", 0, options.constData()) != 0)
        GTEST_SKIP() << "cannot mount a small disk here (" << std::strerror(errno) << "): the case is not tried";
    struct Unmount {
        QByteArray place;
        ~Unmount() { ::umount2(place.constData(), MNT_DETACH); }
    } unmount{place};
    const QString lockPath = dir + QStringLiteral("/Kavelto.lock");
    const QByteArray lockName = QFile::encodeName(lockPath);
    const QByteArray left = lockOf(endedPid());
    const auto leaveLock = [&] {
        ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(lockPath, left));
        ASSERT_EQ(::chown(lockName.constData(), user, group), 0);
    };
    const auto expectRefused = [&](const ChildStart& run, std::vector<QString> parts) {
        ASSERT_TRUE(run.reported) << run.describe();
        EXPECT_FALSE(run.started);
        ASSERT_EQ(run.shown.size(), 1u) << run.describe();
        parts.push_back(QString::fromUtf8(kNoStart));
        for (const QString& part : parts)
            EXPECT_TRUE(run.shown[0].second.contains(part)) << "does not say: " << part.toStdString() << "\n"
                                                            << run.shown[0].second.toStdString();
    };
    QFile filler(dir + QStringLiteral("/pieno"));
    const auto fill = [&filler] {
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Append));
        const QByteArray block(512, 'x');
        while (filler.write(block) == block.size() && filler.flush()) {}
        filler.close();
    };
    {
        // The lock left behind goes, and the room it leaves takes the new one.
        SCOPED_TRACE("a full disk with a lock left behind");
        ASSERT_NO_FATAL_FAILURE(leaveLock());
        ASSERT_NO_FATAL_FAILURE(fill());
        const ChildStart run = startInChild(dir, {});
        ASSERT_TRUE(run.reported) << run.describe();
        EXPECT_TRUE(run.started) << run.describe();
        EXPECT_TRUE(run.shown.empty()) << run.describe();
        EXPECT_EQ(pidIn(lockPath), run.pid);
    }
    {
        SCOPED_TRACE("a full disk");
        ASSERT_TRUE(QFile::remove(lockPath));
        ASSERT_NO_FATAL_FAILURE(fill());
        const ChildStart run = startInChild(dir, {});
        expectRefused(run, {QString::fromUtf8("Il programma non riesce a creare il file\n%1\n").arg(lockPath),
                            QString::fromUtf8(": il disco \u00e8 pieno.\n\r\n\rLiberare spazio sul disco")});
        EXPECT_FALSE(QFileInfo::exists(lockPath));
        ASSERT_TRUE(filler.remove());
    }
    {
        SCOPED_TRACE("a read-only disk with a lock left behind");
        ASSERT_NO_FATAL_FAILURE(leaveLock());
        ASSERT_EQ(::mount(nullptr, place.constData(), nullptr, MS_REMOUNT | MS_RDONLY, options.constData()), 0)
            << std::strerror(errno);
        const ChildStart run = startInChild(dir, {});
        expectRefused(run, {QString::fromUtf8("Il programma non pu\u00f2 toglierlo: il disco \u00e8 in sola lettura."),
                            QString::fromUtf8("collegare il disco in modo che si possa scrivere")});
        EXPECT_EQ(kvtest::readFile(lockPath), left);
    }
    {
        SCOPED_TRACE("a read-only disk");
        ASSERT_EQ(::mount(nullptr, place.constData(), nullptr, MS_REMOUNT, options.constData()), 0);
        ASSERT_TRUE(QFile::remove(lockPath));
        ASSERT_EQ(::mount(nullptr, place.constData(), nullptr, MS_REMOUNT | MS_RDONLY, options.constData()), 0);
        const ChildStart run = startInChild(dir, {});
        expectRefused(run, {QString::fromUtf8("Il programma non riesce a creare il file\n%1\n").arg(lockPath),
                            QString::fromUtf8(": il disco \u00e8 in sola lettura.")});
        EXPECT_FALSE(QFileInfo::exists(lockPath));
    }
}
