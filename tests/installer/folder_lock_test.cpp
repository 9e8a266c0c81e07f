// One install at a time works in a program folder: the installer holds the lock
// of the folder that holds it. Another install of this user or of root is
// waited for, saying in which folder it works; anything else holding the lock
// is refused at once, naming every process that really holds it; root does not
// wait for a user's install but is told to wait for it.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>

#include "install/fd.h"
#include "install/folder_lock.h"
#include "install/sys.h"
#include "install/words.h"
#include "install_support.h"
#include "support/hang_guard.h"

namespace kvinstall {
namespace {

class FolderLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(tmp.path().empty());
        makeFolder(tmp / "bin");
        makeFolder(tmp / "srv");
    }

    // An install that waits on the lock, and releases `holder` at its first
    // new look at who holds it (a second after it began to wait); started in
    // the working folder `from`, when given.
    Outcome installReleasing(const std::string& target, Holder& holder, bool asNobody = false,
                             const std::string& from = "") {
        Child child;
        child.asNobody = asNobody;
        const int release = holder.releaseFd();
        child.before = [release, from] {
            if (!from.empty() && ::chdir(from.c_str()) != 0) ::_exit(95);
            kv::install::lockWaitStep = [release] { ::close(release); };
        };
        child.inParent = [&holder] { ::close(holder.releaseFd()); };
        Outcome out = runInstall(w.request(target), child);
        holder.forget();
        return out;
    }

    // A folder both users make their program folders in, and share the lock
    // of; the workshop's build and data folders are readable by both.
    std::string sharedFolder() {
        const std::string shared = tmp / "comune";
        makeFolder(shared, 01777);
        ::system(("chmod -R a+rX '" + w.base + "'").c_str());
        return shared;
    }

    TempFolder tmp;
    Workshop w{tmp / "work"};
};

// Another install of this user holds the lock: it is waited for, told with the
// folder it works in (not this one's: two program folders in one folder share
// the lock), and the install then goes on.
TEST_F(FolderLockTest, AnotherInstallOfThisUserIsWaitedFor) {
    const std::string other = tmp / "srv/Altra";
    Holder holder(
        tmp / "srv",
        {bashNamed(tmp / "bin", "kavelto-installa"), "-c", "echo held >&5; read -r _ <&4", "kavelto-installa", other},
        false, true);
    const Outcome out = installReleasing(tmp / "srv/Officina", holder);
    EXPECT_EQ(out.rc, 0) << out.failed;
    EXPECT_NE(
        out.said.find("Kavelto: un'altra installazione è in corso nella cartella " + other + "; attendo che finisca…"),
        std::string::npos)
        << out.said;
    EXPECT_EQ(readText(tmp / "srv/Officina/kavelto"), "new program");
}

// The command line of a holder of the lock in the folder `shared` that runs
// `script` with `bash`, a copy of bash: named kavelto-installa, an install of
// Kavelto working in the folder Altra there; named otherwise, another program.
std::vector<std::string> holderArgs(const std::string& bash, const std::string& script, const std::string& shared) {
    std::vector<std::string> args = {bash, "-c", script};
    if (bash.size() >= 17 && bash.compare(bash.size() - 17, 17, "/kavelto-installa") == 0)
        args.insert(args.end(), {"kavelto-installa", shared + "/Altra"});
    return args;
}

// Whether a row that needs another user (`others`) cannot run here (not
// root): it is noted in `skipped`.
bool notRunHere(bool others, const std::string& what, std::vector<std::string>* skipped) {
    if (!others || root()) return false;
    skipped->push_back(what);
    return true;
}

// The test is told skipped in part, naming the rows in `skipped`, when any.
void skipNotRun(const std::vector<std::string>& skipped) {
    if (skipped.empty()) return;
    std::string list;
    for (const std::string& s : skipped) list += (list.empty() ? "" : "; ") + s;
    GTEST_SKIP() << "Not root: another user's process cannot be started: " << list;
}

bool stopped(pid_t pid);

// An install of this user stopped (Ctrl+Z in its terminal) would never end by
// itself: it is named, with its number, as stopped, with the commands that
// resume it or end it; no wait. Resumed, it ends, and the next install goes on.
TEST_F(FolderLockTest, AStoppedInstallIsNamedWithHowToResumeOrEndIt) {
    const std::string other = tmp / "srv/Altra";
    Holder holder(
        tmp / "srv",
        {bashNamed(tmp / "bin", "kavelto-installa"), "-c", "echo held >&5; read -r _ <&4", "kavelto-installa", other},
        false, true);
    ASSERT_EQ(::kill(holder.pid(), SIGSTOP), 0);
    // Stopped as the system shows it before the install looks (a signal is
    // taken when the process next runs, later on a busy processor).
    ASSERT_TRUE(stopped(holder.pid()));
    // A wait is a failure: the first new look at the holders ends the install.
    Child child;
    child.before = [] { kv::install::lockWaitStep = [] { ::_exit(93); }; };
    const Outcome out = runInstall(w.request(tmp / "srv/Officina"), child);
    EXPECT_EQ(out.rc, 1);
    const std::string pid = std::to_string(holder.pid());
    for (const std::string& text :
         {"Kavelto: impossibile installare nella cartella " + tmp / "srv/Officina" + ": nella cartella " + tmp / "srv" +
              " il blocco è tenuto dall'installazione del processo " + pid,
          "(nella cartella " + other + "), che è ferma",
          std::string("Riprenderla con il comando fg nel suo terminale, oppure con il comando\n  kill -CONT ") + pid,
          "terminarla con il comando\n  kill -TERM " + pid + "; kill -CONT " + pid})
        EXPECT_NE(out.failed.find(text), std::string::npos) << text << "\n" << out.failed;
    EXPECT_EQ(out.said.find("attendo"), std::string::npos) << out.said;
    EXPECT_EQ(listing(tmp / "srv/Officina"), "<missing>");
    ASSERT_EQ(::kill(holder.pid(), SIGCONT), 0);
    holder.release();
    const Outcome next = runInstall(w.request(tmp / "srv/Officina"));
    EXPECT_EQ(next.rc, 0) << next.failed;
}

// Any other program of this user that holds the lock is refused at once, named
// with its number, its user and its command line, with how to end it; with
// flock(1) typed in a terminal, the command it runs holds the lock as well, and
// is named too: ending flock alone would leave it holding.
TEST_F(FolderLockTest, AnyOtherHolderIsRefusedNamingEveryProcessThatHoldsIt) {
    {
        Holder holder(tmp / "srv", {bashNamed(tmp / "bin", "dormiglione"), "-c", "echo held >&5; read -r _ <&4"}, false,
                      true);
        const Outcome out = runInstall(w.request(tmp / "srv/Officina"));
        EXPECT_EQ(out.rc, 1);
        EXPECT_NE(out.failed.find("impossibile installare nella cartella " + tmp / "srv/Officina" +
                                  ": il blocco della cartella " + tmp / "srv" + " è tenuto dal processo " +
                                  std::to_string(holder.pid())),
                  std::string::npos)
            << out.failed;
        EXPECT_NE(out.failed.find("  kill " + std::to_string(holder.pid()) + "\n"), std::string::npos) << out.failed;
        EXPECT_EQ(readText(tmp / "srv/Officina/kavelto"), "<missing>");
    }
    for (bool asNobody : {false, true}) {
        SCOPED_TRACE(asNobody ? "another user's flock" : "this user's flock");
        if (asNobody && !root()) continue;
        Holder holder(tmp / "srv", {"/usr/bin/flock", tmp / "srv", "/bin/bash", "-c", "echo held >&5; read -r _ <&4"},
                      asNobody, false);
        // flock's child, the shell, holds the lock with it.
        const std::string children =
            readText("/proc/" + std::to_string(holder.pid()) + "/task/" + std::to_string(holder.pid()) + "/children");
        const std::string shell = children.substr(0, children.find(' '));
        const Outcome out = runInstall(w.request(tmp / "srv/Officina"));
        EXPECT_EQ(out.rc, 1);
        EXPECT_NE(out.failed.find("processo " + std::to_string(holder.pid()) + " dell'utente"), std::string::npos)
            << out.failed;
        EXPECT_NE(out.failed.find("processo " + shell + " dell'utente"), std::string::npos) << out.failed;
        EXPECT_NE(out.failed.find("kill " + std::to_string(holder.pid()) + " " + shell), std::string::npos)
            << out.failed;
        EXPECT_EQ(out.failed.find("attendo"), std::string::npos);
    }
    if (!root()) GTEST_SKIP() << "Not root: another user's flock cannot be started.";
}

// Root meeting a user's install is told that it is that user's, to wait for it
// and run again; it neither waits nor is told to end it.
TEST_F(FolderLockTest, RootIsToldToWaitForAUsersInstall) {
    if (!root()) GTEST_SKIP() << "Not root: another user's install cannot be started.";
    const std::string theirs = tmp / "srv/Loro";
    Holder holder(
        tmp / "srv",
        {bashNamed(tmp / "bin", "kavelto-installa"), "-c", "echo held >&5; read -r _ <&4", "kavelto-installa", theirs},
        true, true);
    const Outcome out = runInstall(w.request(tmp / "srv/Officina"));
    EXPECT_EQ(out.rc, 1);
    EXPECT_NE(
        flat(out.failed)
            .find(flat("nella cartella " + tmp / "srv" + " è in corso l'installazione dell'utente nobody (processo " +
                       std::to_string(holder.pid()) + ", nella cartella " + theirs +
                       "). Attendere che finisca, poi avviare di nuovo.")),
        std::string::npos)
        << out.failed;
    EXPECT_EQ(out.failed.find("kill"), std::string::npos) << out.failed;
    EXPECT_EQ(out.failed.find("non è un comando di Kavelto"), std::string::npos) << out.failed;
}

// A user meeting root's install waits for it, though the user cannot look into
// root's descriptors: the system lists root's installer as the lock's holder.
TEST_F(FolderLockTest, AUserWaitsForRootsInstall) {
    if (!root()) GTEST_SKIP() << "Not root: root's install and another user's cannot both be started.";
    ::system(("chmod -R a+rX '" + w.base + "'").c_str());
    makeFolder(tmp / "srv/officina");
    giveTo(tmp / "srv/officina", kNobody, kNobodyGroup);
    const std::string roots = tmp / "srv/Radice";
    Holder holder(
        tmp / "srv",
        {bashNamed(tmp / "bin", "kavelto-installa"), "-c", "echo held >&5; read -r _ <&4", "kavelto-installa", roots},
        false, true);
    const Outcome out = installReleasing(tmp / "srv/officina", holder, true);
    EXPECT_EQ(out.rc, 0) << out.failed;
    EXPECT_NE(out.said.find("un'altra installazione è in corso nella cartella " + roots), std::string::npos)
        << out.said;
    EXPECT_EQ(readText(tmp / "srv/officina/kavelto"), "new program");
}

// An install waited for is named by the absolute path of its folder, though its
// command line gives it relative to its own working folder (which may be any
// other than the waiting install's): joined with that working folder, or,
// where it cannot be read (root's install met by the user nobody), the locked
// folder. The run command's keeper works in the locked folder itself.
TEST_F(FolderLockTest, AnInstallWaitedForIsNamedByItsAbsoluteFolder) {
    struct Row {
        const char* what;
        bool keeper;        // the run command's keeper, else an installer
        const char* at;     // its working folder, in tmp ("": the waiting install's, tmp itself)
        const char* dir;    // the folder its command line gives
        bool roots;         // root's, met by the user nobody
        const char* named;  // the folder the wait names, in tmp
    };
    const std::vector<Row> rows = {
        {"a keeper in the waiting install's working folder", true, "", "srv", false, "srv"},
        {"a keeper in another working folder", true, "bin", "../srv", false, "srv"},
        {"an installer in another working folder", false, "srv", "Altra", false, "srv/Altra"},
        {"root's installer met by the user nobody", false, "srv", "Altra", true, "srv"},
    };
    std::vector<std::string> skipped;
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (notRunHere(row.roots, row.what, &skipped)) continue;
        const std::string target = tmp / ("srv/officina" + std::to_string(++n));
        if (row.roots) {
            ::system(("chmod -R a+rX '" + w.base + "'").c_str());
            makeFolder(target);
            giveTo(target, kNobody, kNobodyGroup);
        }
        // The holder's command line, as the system shows it: "flock -c ... keeper
        // kavelto-lock DIR", or "kavelto-installa -c ... kavelto-installa DIR".
        const std::string program =
            row.keeper ? "flock /bin/bash" : "kavelto-installa " + bashNamed(tmp / "bin", "kavelto-installa");
        const std::string mark = row.keeper ? "keeper kavelto-lock" : "kavelto-installa";
        const std::string script = "cd '" + tmp / row.at + "' && exec -a " + program +
                                   " -c 'echo held >&5; read -r _ <&4' " + mark + " " + row.dir;
        Holder holder(tmp / "srv", {"/bin/bash", "-c", script}, false, true);
        const Outcome out = installReleasing(target, holder, row.roots, tmp.path());
        EXPECT_EQ(out.rc, 0) << out.failed;
        EXPECT_NE(out.said.find("Kavelto: un'altra installazione è in corso nella cartella " + tmp / row.named +
                                "; attendo che finisca…"),
                  std::string::npos)
            << out.said;
    }
    skipNotRun(skipped);
}

// The state of the process `pid` as the system shows it ('T': stopped), or
// '?' when it cannot be read.
char stateOf(pid_t pid) {
    const std::string stat = readText("/proc/" + std::to_string(pid) + "/stat");
    const size_t end = stat.rfind(") ");
    return end == std::string::npos || end + 2 >= stat.size() ? '?' : stat[end + 2];
}

// Waits for the child `pid` to stop (for kvtest::kHangSeconds at most).
bool stopped(pid_t pid) {
    for (int i = 0; i < kvtest::kHangMilliseconds / 10; ++i) {
        int status = 0;
        const pid_t r = ::waitpid(pid, &status, WNOHANG | WUNTRACED);
        if (r == pid) return WIFSTOPPED(status);
        if (r < 0 && errno != EINTR) return false;
        ::usleep(10000);
    }
    return false;
}

// The command of `refusal` (on a line of its own, indented by two blanks) that
// resumes a stopped holder (kill -CONT alone), or the one that ends it (any
// other kill); empty when it gives none.
std::string advised(const std::string& refusal, bool resume) {
    std::istringstream lines(refusal);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("  ", 0) != 0) continue;
        const std::string command = line.substr(2);
        if (command.rfind("kill ", 0) != 0 && command.rfind("sudo kill ", 0) != 0) continue;
        const bool resumes = command.find("-CONT") != std::string::npos && command.find("-TERM") == std::string::npos;
        if (resumes == resume) return command;
    }
    return {};
}

// A stopped process that holds the lock will not end by itself, and a kill
// alone does not end it either: the signal reaches it only once it is resumed
// (an install handles it, to leave its work whole). Whoever meets it is told
// that it is stopped, with the command that resumes it where it is the user's
// or root's install, and the one that ends it; each, typed as the message gives
// it, lets the next install go on.
TEST_F(FolderLockTest, AStoppedHolderIsNamedWithCommandsThatWork) {
    enum class As { Me, Nobody, Other };
    struct Row {
        const char* what;
        As holder;     // whose process holds the lock
        bool install;  // an install of Kavelto, or another program
        As meets;      // who meets it: the user the tests run as, or nobody
        bool resume;   // the command followed: the one that resumes it, else the one that ends it
    };
    const std::vector<Row> rows = {
        {"this user's stopped install, resumed", As::Me, true, As::Me, true},
        {"this user's stopped install, ended", As::Me, true, As::Me, false},
        {"this user's stopped program, ended", As::Me, false, As::Me, false},
        {"a user's stopped install met by root, resumed", As::Nobody, true, As::Me, true},
        {"a user's stopped install met by root, ended", As::Nobody, true, As::Me, false},
        {"another user's stopped install met by a user, ended", As::Other, true, As::Nobody, false},
        {"another user's stopped program met by a user, ended", As::Other, false, As::Nobody, false},
        {"root's stopped install met by a user, resumed", As::Me, true, As::Nobody, true},
        {"root's stopped install met by a user, ended", As::Me, true, As::Nobody, false},
    };
    const std::string shared = sharedFolder();
    // It takes the lock and stops, as Ctrl+Z stops an install; resumed, it ends
    // its work, and a signal to end it ends it once it is resumed.
    const std::string script = "trap 'exit 0' TERM; echo held >&5; kill -STOP $$; exit 0";
    const std::string install = bashNamed(tmp / "bin", "kavelto-installa");
    const std::string program = bashNamed(tmp / "bin", "dormiglione");
    std::vector<std::string> skipped;
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (notRunHere(row.holder != As::Me || row.meets != As::Me, row.what, &skipped)) continue;
        const std::string target = shared + "/Officina" + std::to_string(++n);
        const std::vector<std::string> args = holderArgs(row.install ? install : program, script, shared);
        Holder holder(shared, args, row.holder == As::Nobody, true, row.holder == As::Other ? kOther : 0);
        const pid_t pid = holder.pid();
        ASSERT_TRUE(stopped(pid));
        Child meets;
        meets.asNobody = row.meets == As::Nobody;
        const Outcome out = runInstall(w.request(target), meets);
        EXPECT_EQ(out.rc, 1);
        EXPECT_NE(out.failed.find(std::to_string(pid)), std::string::npos) << out.failed;
        EXPECT_NE(out.failed.find("è ferm"), std::string::npos) << out.failed;
        EXPECT_EQ(out.said.find("attendo"), std::string::npos) << out.said;
        EXPECT_EQ(listing(target), "<missing>");
        const std::string command = advised(out.failed, row.resume);
        EXPECT_NE(command, "") << "no command that " << (row.resume ? "resumes" : "ends") << " it:\n" << out.failed;
        if (!command.empty()) {
            EXPECT_TRUE(typeCommand(command, meets.asNobody)) << command;
            // Followed, the command leaves it running to its end.
            EXPECT_NE(stateOf(pid), 'T') << command << ": still stopped\n" << out.failed;
        }
        if (stateOf(pid) == 'T' || command.empty()) ::kill(pid, SIGKILL);
        holder.forget();
        const Outcome next = runInstall(w.request(target), meets);
        EXPECT_EQ(next.rc, 0) << next.failed;
        EXPECT_EQ(readText(target + "/kavelto"), "new program");
    }
    skipNotRun(skipped);
}

// Holds the process `pid` that this one started (its child, or that child's)
// in a tracing stop, as a debugger that attaches to a process does
// (PTRACE_SEIZE, then PTRACE_INTERRUPT), once the system reports the stop (for
// kvtest::kHangSeconds at most); lets it go on at letGo(), or when it goes out
// of scope.
class Tracing {
public:
    explicit Tracing(pid_t pid) {
        if (::ptrace(PTRACE_SEIZE, pid, nullptr, nullptr) != 0) {
            error = errno;
            return;
        }
        pid_ = pid;
        if (::ptrace(PTRACE_INTERRUPT, pid, nullptr, nullptr) != 0) {
            error = errno;
            return;
        }
        for (int i = 0; i < kvtest::kHangMilliseconds / 10; ++i) {
            int status = 0;
            const pid_t r = ::waitpid(pid, &status, WNOHANG | __WALL);
            if (r == pid) {
                held = WIFSTOPPED(status);
                return;
            }
            if (r < 0 && errno != EINTR) return;
            ::usleep(10000);
        }
    }
    ~Tracing() { letGo(); }
    Tracing(const Tracing&) = delete;
    Tracing& operator=(const Tracing&) = delete;
    void letGo() {
        if (pid_ > 0) ::ptrace(PTRACE_DETACH, pid_, nullptr, nullptr);
        pid_ = -1;
    }
    int error = 0;      // the system's refusal to let this process trace it
    bool held = false;  // the stop reported

private:
    pid_t pid_ = -1;
};

// A holder held in its stop by a program that traces it (a debugger such as
// gdb, or strace: the state "t") is not one stopped by Ctrl+Z: neither fg nor
// kill -CONT makes it go on, only the program that traces it, when it lets it
// go. Whoever meets it is told that a program that traces it holds it, with
// that program's number, and how it goes on, with no resume to type. An
// install of this user's or of root's is waited for; any other holder is
// refused, and the kill given to end it is said to reach it only then. Typed,
// that kill leaves it held where it was; let go, it ends, and the next install
// goes on.
TEST_F(FolderLockTest, ATracedHolderIsNamedAsHeldByTheProgramThatTracesIt) {
    enum class As { Me, Nobody, Other };
    enum class Kind { Install, Program, Flock };
    struct Row {
        const char* what;
        As holder;  // whose processes hold the lock
        Kind kind;  // an install of Kavelto, another program, or flock typed in a terminal and its program
        As meets;   // who meets it: the user the tests run as, or nobody
    };
    const std::vector<Row> rows = {
        {"this user's traced install", As::Me, Kind::Install, As::Me},
        {"this user's traced program", As::Me, Kind::Program, As::Me},
        {"this user's flock and its program, both traced", As::Me, Kind::Flock, As::Me},
        {"a user's traced install met by root", As::Nobody, Kind::Install, As::Me},
        {"another user's traced program met by a user", As::Other, Kind::Program, As::Nobody},
        {"root's traced install met by a user", As::Me, Kind::Install, As::Nobody},
    };
    const std::string shared = sharedFolder();
    const std::string script = "echo held >&5; read -r _ <&4";
    const std::string install = bashNamed(tmp / "bin", "kavelto-installa");
    const std::string program = bashNamed(tmp / "bin", "dormiglione");
    const std::string tracer = "il processo " + std::to_string(::getpid());
    std::vector<std::string> skipped;
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (notRunHere(row.holder != As::Me || row.meets != As::Me, row.what, &skipped)) continue;
        const std::string target = shared + "/Officina" + std::to_string(++n);
        std::vector<std::string> args = holderArgs(row.kind == Kind::Install ? install : program, script, shared);
        if (row.kind == Kind::Flock) args = {"/usr/bin/flock", shared, "/bin/bash", "-c", script};
        Holder holder(shared, args, row.holder == As::Nobody, row.kind != Kind::Flock,
                      row.holder == As::Other ? kOther : 0);
        // The processes that hold the lock: flock's program holds it with flock.
        std::vector<pid_t> pids = {holder.pid()};
        if (row.kind == Kind::Flock)
            pids.push_back(std::atoi(
                readText("/proc/" + std::to_string(pids[0]) + "/task/" + std::to_string(pids[0]) + "/children")
                    .c_str()));
        std::vector<std::unique_ptr<Tracing>> tracing;
        for (pid_t pid : pids) {
            tracing.push_back(std::make_unique<Tracing>(pid));
            const int error = tracing.back()->error;
            if (error == EPERM || error == EACCES)
                GTEST_SKIP() << "The system does not let this process trace the processes it started (ptrace: "
                             << std::strerror(error)
                             << "; see /proc/sys/kernel/yama/ptrace_scope, or a seccomp filter)";
            ASSERT_EQ(error, 0) << std::strerror(error);
            ASSERT_TRUE(tracing.back()->held);
            // Held in a tracing stop as the system shows it, before the install looks.
            ASSERT_EQ(stateOf(pid), 't');
        }
        Child meets;
        meets.asNobody = row.meets == As::Nobody;
        if (row.kind == Kind::Install && row.holder == As::Me) {
            // An install of this user's or of root's goes on once the program
            // that traces it lets it go (strace does at once): it is waited
            // for, and said to be held meanwhile. Once the install waits, the
            // tracer lets the holder go, the holder ends, and the install goes on.
            int waiting[2];
            ASSERT_EQ(::pipe(waiting), 0);
            const int release = holder.releaseFd();
            meets.before = [release, waiting] {
                ::close(release);
                ::close(waiting[0]);
                kv::install::lockWaitStep = [waiting] { ::close(waiting[1]); };
            };
            bool waited = false;
            meets.inParent = [&] {
                ::close(waiting[1]);
                char c;
                pollfd p = {waiting[0], POLLIN, 0};
                waited = ::poll(&p, 1, kvtest::kHangMilliseconds) == 1 && ::read(waiting[0], &c, 1) == 0;
                ::close(waiting[0]);
                tracing.clear();
                ::close(holder.releaseFd());
            };
            const Outcome out = runInstall(w.request(target), meets);
            holder.forget();
            EXPECT_TRUE(waited);
            EXPECT_EQ(out.rc, 0) << out.failed;
            for (const std::string& text :
                 {std::string("attendo che finisca"), std::string("la tiene ferma un programma che la traccia"), tracer,
                  std::string("va avanti quando quel programma la lascia andare"),
                  "(processo " + std::to_string(pids[0]) + ")"})
                EXPECT_NE(out.said.find(text), std::string::npos) << text << "\n" << out.said;
            for (const char* text : {"Ctrl+Z", "sospes", "-CONT", " fg ", "riprend"})
                EXPECT_EQ(out.said.find(text), std::string::npos) << text << "\n" << out.said;
            EXPECT_EQ(readText(target + "/kavelto"), "new program");
            continue;
        }
        // A wait is a failure: the first new look at the holders ends the install.
        meets.before = [] { kv::install::lockWaitStep = [] { ::_exit(93); }; };
        const Outcome out = runInstall(w.request(target), meets);
        EXPECT_EQ(out.rc, 1);
        std::vector<std::string> said = {" traccia", tracer, "continue", "solo quando"};
        for (pid_t pid : pids) said.push_back(std::to_string(pid));
        if (pids.size() > 1)
            for (pid_t pid : pids)
                said.push_back("processo " + std::to_string(pid) + " dell'utente " +
                               kv::install::userName(::geteuid()) + " (fermo: lo traccia " + tracer);
        for (const std::string& text : said)
            EXPECT_NE(out.failed.find(text), std::string::npos) << text << "\n" << out.failed;
        for (const char* text : {"Ctrl+Z", "sospes", "-CONT", " fg ", "riprend"})
            EXPECT_EQ(out.failed.find(text), std::string::npos) << text << "\n" << out.failed;
        EXPECT_EQ(out.said.find("attendo"), std::string::npos) << out.said;
        EXPECT_EQ(listing(target), "<missing>");
        const std::string command = advised(out.failed, false);
        EXPECT_NE(command, "") << "no command that ends it:\n" << out.failed;
        if (!command.empty()) {
            EXPECT_TRUE(typeCommand(command, meets.asNobody)) << command;
            // The signal waits for the program that traces them.
            for (pid_t pid : pids) EXPECT_EQ(stateOf(pid), 't') << command << ": no longer held\n" << out.failed;
        }
        tracing.clear();
        holder.release();
        const Outcome next = runInstall(w.request(target), meets);
        EXPECT_EQ(next.rc, 0) << next.failed;
        EXPECT_EQ(readText(target + "/kavelto"), "new program");
    }
    skipNotRun(skipped);
}

// Many installs of this user started together pass the lock from one to the
// next between two looks at who holds it: the holder the system lists may have
// ended by the time its descriptors are looked into, and the lock may be free
// when the list is read while another takes it before the next try. Neither is
// a holder this user cannot see (two such looks), nor one on another computer
// (five looks without a holder listed, but not in a row): the install waits
// on, and takes the lock.
// (The steps follow the looks the install reports, through the calls it makes
// to the system: the list of locks read, the processes looked into.)
TEST_F(FolderLockTest, HoldersThatEndBetweenTwoLooksAreNoHolders) {
    const std::string dir = tmp / "srv";
    const std::vector<std::string> args = {bashNamed(tmp / "bin", "kavelto-installa"), "-c",
                                           "echo held >&5; read -r _ <&4", "kavelto-installa", dir + "/Altra"};
    auto take = [&] { return std::make_unique<Holder>(dir, args, false, true); };
    // At each look: U the holder ends before the list of locks is read, L once
    // it is read; the next takes the lock before the next try. S: the holder is
    // seen and waited for, and ends at the next look.
    const std::string plan = "UUUULULS";
    std::unique_ptr<Holder> holder = take();
    size_t look = 0;
    bool passOn = false;
    kv::install::sys::beforeCall = [&](const char* call, const char* name) {
        const std::string c = call, on = name;
        if (c == "open" && on == "/proc/locks") {
            ++look;
            if (look > plan.size() || plan[look - 1] == 'U') {
                holder->release();
                passOn = look <= plan.size();
            }
        } else if (c == "open" && on == "/proc" && look <= plan.size() && plan[look - 1] == 'L' && !passOn) {
            holder->release();
            passOn = true;
        } else if (c == "flock" && passOn) {
            passOn = false;
            holder = take();
        }
    };
    kv::install::lockWaitStep = [&] {
        if (look >= 1 && look <= plan.size() && plan[look - 1] == 'S') holder->release();
    };
    const kv::install::Fd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    ASSERT_TRUE(fd);
    std::string said, refusal;
    kv::install::LockTalk talk;
    talk.say = [&](const std::string& text) { said += text + "\n"; };
    talk.doing = "installare nella cartella " + dir + "/Officina";
    const kv::install::LockOutcome outcome = kv::install::holdFolderLock(fd.get(), dir, talk, &refusal);
    kv::install::sys::beforeCall = nullptr;
    kv::install::lockWaitStep = nullptr;
    EXPECT_EQ(outcome, kv::install::LockOutcome::Held) << "at look " << look << ":\n" << refusal;
    EXPECT_EQ(look, plan.size());
    EXPECT_NE(said.find("attendo che finisca"), std::string::npos) << said;
    holder->release();
}

}  // namespace
}  // namespace kvinstall
