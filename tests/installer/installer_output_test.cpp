// What the installer program (build/kavelto-installa) writes: each line on
// its own, so that a line the system refuses (a terminal gone, a pipe whose
// reader has ended) takes none of the lines after it, the one that says what
// the install did among them.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>

#include "install_support.h"
#include "support/test_files.h"
#include "support/hang_guard.h"

namespace kvinstall {
namespace {

// Whether the signal `sig` waits, blocked, for the process `pid` (the lines
// "SigPnd" and "ShdPnd" of /proc/PID/status).
bool pending(pid_t pid, int sig) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("SigPnd:", 0) == 0 || line.rfind("ShdPnd:", 0) == 0)
            if (std::stoull(line.substr(7), nullptr, 16) & (1ull << (sig - 1))) return true;
    return false;
}

// The installer the build made, copied to `to` (the build folder of a test's
// workshop, which it takes its files from).
void copyInstaller(const std::string& to) {
    {
        std::ifstream in(KAVELTO_INSTALLER, std::ios::binary);
        std::ofstream out(to, std::ios::binary | std::ios::trunc);
        out << in.rdbuf();
        ASSERT_TRUE(in && out) << "cannot copy " << KAVELTO_INSTALLER << " to " << to;
    }
    ASSERT_EQ(::chmod(to.c_str(), 0755), 0);
}

// A workshop whose build folder holds the installer the build made, and the
// folder that is to hold its program folder; another install of this user's
// may hold that folder's lock (a holder standing for one).
class InstallerOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The installer takes the shipped files from the data/ folder of the
        // source folder its build folder was made from (the cache names the
        // clone).
        ASSERT_NO_FATAL_FAILURE(writeFiles(
            w.clone + "/data", {{"unins000.dll", "shipped password file"}, {"Avviso.mp3", "shipped sound"}}));
        ASSERT_NO_FATAL_FAILURE(copyInstaller(installer));
        makeFolder(tmp / "bin");
        makeFolder(tmp / "srv");
    }

    // Another install of this user's, holding the lock until released.
    std::unique_ptr<Holder> anotherInstall() {
        return std::make_unique<Holder>(
            tmp / "srv",
            std::vector<std::string>{bashNamed(tmp / "bin", "kavelto-installa"), "-c", "echo held >&5; read -r _ <&4",
                                     "kavelto-installa", tmp / "srv/Altra"},
            false, true);
    }

    TempFolder tmp;
    Workshop w{tmp / "work"};
    const std::string installer = w.build + "/kavelto-installa";
    const std::string target = tmp / "srv/Officina";
};

// The installer's output is a FIFO whose reader has gone when the installer
// says that it waits for another install of this user: that line cannot be
// written (EPIPE; SIGPIPE, blocked, is left pending, which tells the test that
// the write was tried). A reader then comes back, the other install ends, and
// the installer's last line, that the program is installed, reaches it.
TEST_F(InstallerOutputTest, ALineTheSystemRefusesTakesNoLaterLine) {
    const std::unique_ptr<Holder> holder = anotherInstall();

    const std::string fifo = tmp / "uscita";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int firstReader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(firstReader, 0) << std::strerror(errno);
    const int output = ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(output, 0) << std::strerror(errno);
    ::close(firstReader);
    int errors[2];
    ASSERT_EQ(::pipe2(errors, O_CLOEXEC), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::dup2(output, 1);
        ::dup2(errors[1], 2);
        // None of the test's descriptors: the holder's pipe, above all, which
        // lets it end once the test closes it.
        for (int fd = 3; fd < 1024; ++fd) ::close(fd);
        sigset_t pipeSignal;
        sigemptyset(&pipeSignal);
        sigaddset(&pipeSignal, SIGPIPE);
        ::sigprocmask(SIG_BLOCK, &pipeSignal, nullptr);
        ::execl(installer.c_str(), installer.c_str(), target.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(output);
    ::close(errors[1]);
    // Until the installer has tried to say that it waits, within kvtest::kHangSeconds.
    int status = 0;
    bool ended = false;
    for (int i = 0; !pending(pid, SIGPIPE); ++i) {
        ended = ::waitpid(pid, &status, WNOHANG) == pid;
        if (ended || i == kvtest::kHangMilliseconds / 10) break;
        ::usleep(10000);
    }
    EXPECT_FALSE(ended) << "the installer ended before it said that it waits (status " << status << ")";
    EXPECT_TRUE(ended || pending(pid, SIGPIPE))
        << "the installer did not say that it waits within " << kvtest::kHangSeconds << " s";
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    EXPECT_GE(reader, 0) << std::strerror(errno);
    holder->release();
    const std::string failed = kvtest::readChildPipe(errors[0], pid).toStdString();
    ::close(errors[0]);
    if (!ended)
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    std::string said;
    char buf[4096];
    for (ssize_t n; reader >= 0 && (n = ::read(reader, buf, sizeof buf)) > 0;) said.append(buf, size_t(n));
    if (reader >= 0) ::close(reader);

    // The install is done, but not all it said was read: it does not end
    // well, and says why on its errors.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 4) << status << "\n" << failed;
    EXPECT_EQ(failed,
              "Kavelto: l'uscita del programma di installazione non ha accettato una riga di quello che "
              "diceva, che è andata persa.\nCausa: chi leggeva quello che il comando scrive ha smesso di "
              "leggerlo (come fa head dopo le prime righe).\nKavelto: il programma è stato messo nella "
              "cartella del programma " +
                  target +
                  ", ma quello che l'installazione diceva non è arrivato per intero: ripeterla con "
                  "un'uscita che accetti tutto il suo testo.\n");
    EXPECT_EQ(said, "Kavelto: programma installato nella nuova cartella " + target + ".\n");
    EXPECT_EQ(readText(target + "/kavelto"), "new program");
}

// An install ended by a signal while it waits for another one has begun
// nothing: it says so, and that it changed nothing in the program folder,
// never that the next run removes or completes what it left half done. The
// check before the build, ended so, is named as the check, not as an install.
TEST_F(InstallerOutputTest, AnInstallEndedWhileItWaitsSaysThatItChangedNothing) {
    for (const bool check : {false, true}) {
        SCOPED_TRACE(check ? "the check" : "the install");
        const std::unique_ptr<Holder> holder = anotherInstall();
        int output[2];
        int errors[2];
        ASSERT_EQ(::pipe2(output, O_CLOEXEC), 0);
        ASSERT_EQ(::pipe2(errors, O_CLOEXEC), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::dup2(output[1], 1);
            ::dup2(errors[1], 2);
            for (int fd = 3; fd < 1024; ++fd) ::close(fd);
            if (check)
                ::execl(installer.c_str(), installer.c_str(), "--controlla", target.c_str(),
                        static_cast<char*>(nullptr));
            else
                ::execl(installer.c_str(), installer.c_str(), target.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(output[1]);
        ::close(errors[1]);
        // Its output, until it says that it waits (or ends).
        std::string said;
        char buf[4096];
        while (said.find("attendo che finisca") == std::string::npos) {
            pollfd ready = {output[0], POLLIN, 0};
            if (::poll(&ready, 1, kvtest::kHangMilliseconds) <= 0) break;
            const ssize_t n = ::read(output[0], buf, sizeof buf);
            if (n <= 0) break;
            said.append(buf, size_t(n));
        }
        EXPECT_NE(said.find("attendo che finisca"), std::string::npos) << said;
        ::kill(pid, SIGTERM);
        const std::string failed = kvtest::readChildPipe(errors[0], pid).toStdString();
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
        ::close(output[0]);
        ::close(errors[0]);
        holder->release();
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
        EXPECT_NE(failed.find(check ? "Kavelto: il controllo della cartella del programma " + target +
                                          " è stato interrotto dal segnale SIGTERM.\nKavelto: non ha cambiato nulla "
                                          "nella cartella del programma."
                                    : "Kavelto: l'installazione nella cartella " + target +
                                          " è stata interrotta dal segnale SIGTERM prima di cominciare: controllava la "
                                          "cartella, o attendeva che finisse un'altra installazione.\nKavelto: non ha "
                                          "cambiato nulla nella cartella del programma."),
                  std::string::npos)
            << failed;
        EXPECT_EQ(failed.find("lasciato a metà"), std::string::npos) << failed;
        if (check) EXPECT_EQ(failed.find("l'installazione"), std::string::npos) << failed;
        EXPECT_EQ(readText(target), "<missing>");
    }
}

// An output whose reader has gone (`kavelto-installa … | head -1`, the reader
// ended before the first line) refuses the installer's lines; with SIGPIPE as
// a shell leaves it, the install is not ended by it half way, and ends whole,
// though not well: its lines were lost.
TEST_F(InstallerOutputTest, AnOutputNobodyReadsEndsNoInstall) {
    int output[2];
    ASSERT_EQ(::pipe2(output, O_CLOEXEC), 0);
    ::close(output[0]);  // nobody reads
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::signal(SIGPIPE, SIG_DFL);
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        ::dup2(output[1], 1);
        ::dup2(output[1], 2);
        ::execl(installer.c_str(), installer.c_str(), target.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(output[1]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 4)
        << (WIFSIGNALED(status) ? "ended by signal " + std::to_string(WTERMSIG(status)) : std::to_string(status));
    EXPECT_EQ(readText(target + "/kavelto"), "new program");
}

// A line the installer could not write (its output or its errors on a full
// disk, /dev/full) is a failure, as the run command takes its own: an install
// or check that did its work then ends with 4, not 0 (the run command starts
// no program), and says why on its errors where they take it; a refusal keeps
// its status. The last line, that the program is installed, lost as well as
// the errors of a refusal.
TEST_F(InstallerOutputTest, ALineThatCannotBeWrittenIsAFailure) {
    writeText(tmp / "srv/Occupata", "a file where the folder would be");
    const struct {
        const char* what;
        std::string folder;
        bool check;
        int full;          // the descriptor that is /dev/full
        int status;        // how the installer ends
        std::string said;  // the start of what it wrote on the descriptor that is not full
    } rows[] = {
        {"the last line of a new folder's install", target, false, 1, 4,
         "Kavelto: l'uscita del programma di installazione non ha accettato una riga di quello che diceva, che è "
         "andata persa.\nCausa: il disco è pieno.\nKavelto: il programma è stato messo nella cartella del "
         "programma " +
             target +
             ", ma quello che l'installazione diceva non è arrivato per intero: ripeterla con "
             "un'uscita che accetti tutto il suo testo.\n"},
        {"the last line of an update", target, false, 1, 4, "Kavelto: l'uscita del programma di installazione"},
        {"the check's lines, when it says none", target, true, 1, 0, ""},
        {"a refusal's errors", tmp / "srv/Occupata", false, 2, 1, ""},
        {"a refused check's errors", tmp / "srv/Occupata", true, 2, 1, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string other = tmp / "altra-uscita";
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
            const int file = ::open(other.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            if (full < 0 || file < 0) ::_exit(126);
            ::dup2(full, row.full);
            ::dup2(file, 3 - row.full);
            if (row.check)
                ::execl(installer.c_str(), installer.c_str(), "--controlla", row.folder.c_str(),
                        static_cast<char*>(nullptr));
            else
                ::execl(installer.c_str(), installer.c_str(), row.folder.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
        const std::string said = readText(other);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == row.status) << status << "\n" << said;
        EXPECT_EQ(said.substr(0, row.said.size()), row.said) << said;
        if (!row.check && row.status != 1) EXPECT_EQ(readText(target + "/kavelto"), "new program");
    }
}

}  // namespace
}  // namespace kvinstall
