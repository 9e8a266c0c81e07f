#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/startup.h"
#include "common/save_file.h"
#include "support/test_files.h"

using namespace kv;

namespace {

// The test below starts this test program again as the program itself
// (runKavelto), with this variable naming the pipe to report on and the file to
// save, under a limit on the size of the files it writes (ulimit -f).
constexpr const char* kSaveAtStart = "KAVELTO_TEST_SAVE_AT_START";

int startReportFd = -1;
QString startSavePath;

// Called while runKavelto makes its QApplication (Qt calls the routines added
// with qAddPreRoutine from QCoreApplication's construction): a save past the
// limit, whose outcome goes back through the pipe; then the program ends.
void saveAtStart() {
    QString why;
    const bool saved = saveWholeFile(startSavePath, QByteArray(4096, 'x'), &why);
    const QByteArray said = "said:" + (saved ? QByteArray("saved") : why.toUtf8());
    qsizetype done = 0;
    while (done < said.size()) {
        const ssize_t n = ::write(startReportFd, said.constData() + done, size_t(said.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ::_exit(3);
        done += n;
    }
    ::_exit(0);
}

// Before main() makes the test's own QApplication: started again as the program.
const bool startedAsTheProgram = [] {
    const QByteArray given = qgetenv(kSaveAtStart);
    if (given.isEmpty()) return false;
    const qsizetype colon = given.indexOf(':');
    startReportFd = given.left(colon).toInt();
    startSavePath = QString::fromLocal8Bit(given.mid(colon + 1));
    qAddPreRoutine(saveAtStart);
    static char name[] = "kavelto";
    static char* args[] = {name, nullptr};
    // The routine ends the program before runKavelto returns; if it does return,
    // the routine was never called.
    ::_exit(runKavelto(1, args) == 0 ? 10 : 11);
}();

}  // namespace

// The program started under a file size limit (ulimit -f), with the signal of
// that limit at its default action, as the user's shell leaves it: a save past
// the limit made as soon as the program's application exists fails with the
// system's reason, as on a full disk, and does not end the program by the
// signal (SIGXFSZ, 25) with the file half written.
TEST(ProgramStartTest, ASavePastTheFileSizeLimitFailsWithTheSystemsReasonFromTheStart) {
    ASSERT_FALSE(startedAsTheProgram);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString target = dir.filePath(QStringLiteral("Prova.ini"));
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const QByteArray program = QFile::encodeName(QCoreApplication::applicationFilePath());
    const QByteArray variable = QByteArray::number(ends[1]) + ':' + QFile::encodeName(target);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::close(ends[0]);
        struct sigaction byDefault {};
        byDefault.sa_handler = SIG_DFL;
        sigemptyset(&byDefault.sa_mask);
        ::sigaction(SIGXFSZ, &byDefault, nullptr);
        sigset_t signal;
        sigemptyset(&signal);
        sigaddset(&signal, SIGXFSZ);
        ::sigprocmask(SIG_UNBLOCK, &signal, nullptr);
        const struct rlimit rl = {1024, 1024};
        if (::setrlimit(RLIMIT_FSIZE, &rl) != 0) ::_exit(4);
        ::setenv(kSaveAtStart, variable.constData(), 1);
        ::execl(program.constData(), "kavelto", static_cast<char*>(nullptr));
        ::_exit(5);
    }
    ::close(ends[1]);
    const QByteArray said = kvtest::readChildPipe(ends[0], pid);
    ::close(ends[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_FALSE(WIFSIGNALED(status)) << "the program ended by signal " << WTERMSIG(status)
                                      << (WTERMSIG(status) == SIGXFSZ ? " (SIGXFSZ: the file size limit)" : "");
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_NE(WEXITSTATUS(status), 10) << "the save at the start was never made";
    ASSERT_NE(WEXITSTATUS(status), 11) << "the save at the start was never made";
    ASSERT_EQ(WEXITSTATUS(status), 0);
    ASSERT_TRUE(said.startsWith("said:")) << said.toStdString();
    const QString error = QString::fromUtf8(said.mid(5));
    EXPECT_TRUE(error.contains(qt_error_string(EFBIG)))
        << "\"" << error.toStdString() << "\" does not say " << qt_error_string(EFBIG).toStdString();
    EXPECT_FALSE(QFileInfo::exists(target));
}
