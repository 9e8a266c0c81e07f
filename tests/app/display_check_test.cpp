#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/startup.h"
#include "support/test_files.h"
#include "support/hang_guard.h"

using namespace kv;

namespace {

// The test below starts this test program again as the program itself
// (runKavelto), with this variable set, in an environment that gives it no
// display it can open.
constexpr const char* kStartWithoutDisplay = "KAVELTO_TEST_START_WITHOUT_DISPLAY";

// Before main() makes the test's own QApplication: started again as the program.
const bool startedWithoutDisplay = [] {
    if (qEnvironmentVariableIsEmpty(kStartWithoutDisplay)) return false;
    static char name[] = "kavelto";
    static char* args[] = {name, nullptr};
    // The program ends while it makes its application; a return means it got a
    // window and was closed.
    ::_exit(runKavelto(1, args) == 0 ? 20 : 21);
}();

// The number of an X display that nothing serves on this machine: no socket of
// it in /tmp/.X11-unix, none in the abstract namespace, no lock of a server
// starting. Taken well above the numbers an X server picks for itself (the
// lowest free one), so that none starts on it while the test runs.
int displayNobodyServes() {
    const QList<QByteArray> sockets = kvtest::readFile(QStringLiteral("/proc/net/unix")).split('\n');
    for (int n = 570; n < 5000; ++n) {
        const QByteArray socket = "/tmp/.X11-unix/X" + QByteArray::number(n);
        const QFileInfo file(QString::fromLatin1(socket));
        if (file.exists() || file.isSymLink()) continue;
        if (QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(n))) continue;
        bool abstract = false;
        for (const QByteArray& line : sockets) abstract = abstract || line.endsWith(" @" + socket);
        if (!abstract) return n;
    }
    return -1;
}

struct NoDisplayRun {
    int status = 0;
    QString said;  // the error output
};

// Starts the program (this test program, or the file `program`, a link to it)
// in a child process with the variables `set` set and `unset` removed; the
// child has a time limit of its own, past which it is ended.
NoDisplayRun startWithoutDisplay(const std::vector<std::pair<const char*, QByteArray>>& set,
                                 const std::vector<const char*>& unset,
                                 const QString& programFile = QCoreApplication::applicationFilePath()) {
    NoDisplayRun out;
    int ends[2];
    if (::pipe(ends) != 0) return out;
    const QByteArray program = QFile::encodeName(programFile);
    const pid_t pid = ::fork();
    if (pid < 0) return out;
    if (pid == 0) {
        ::close(ends[0]);
        if (::dup2(ends[1], STDERR_FILENO) < 0) ::_exit(30);
        const int null = ::open("/dev/null", O_WRONLY);
        if (null < 0 || ::dup2(null, STDOUT_FILENO) < 0) ::_exit(31);
        for (const char* name : unset) ::unsetenv(name);
        for (const auto& [name, value] : set) ::setenv(name, value.constData(), 1);
        ::setenv(kStartWithoutDisplay, "1", 1);
        // A program that got a window would wait for its user: SIGALRM ends it.
        ::signal(SIGALRM, SIG_DFL);
        ::alarm(kvtest::kHangSeconds);
        ::execl(program.constData(), "kavelto", static_cast<char*>(nullptr));
        ::_exit(32);
    }
    ::close(ends[1]);
    out.said = QString::fromUtf8(kvtest::readChildPipe(ends[0], pid));
    ::close(ends[0]);
    ::waitpid(pid, &out.status, 0);
    return out;
}

// `path` as the shell takes it back, between single quotes.
QString quotedForShell(QString path) {
    return QLatin1Char('\'') + path.replace(QLatin1String("'"), QLatin1String("'\\''")) + QLatin1Char('\'');
}

// What the program advises where it cannot open its window: the command that
// starts it, typed in a terminal of the workshop's desktop or over ssh -X.
QString adviceNaming(const QString& command) {
    return QString::fromUtf8(
               "Kavelto: avviare il programma con il comando\n  %1\nin un terminale del desktop "
               "dell'officina (o, da un altro computer, in una sessione ssh -X).\n")
        .arg(quotedForShell(command));
}

}  // namespace

// The program started where no window can be opened (DISPLAY names a display
// that does not answer, as after "su" without "-" or in an "ssh -X" session that
// was closed, or no display is named, as over a plain ssh) says so in Italian on
// its error output, with the command that starts it and where to type it, and
// ends with status 1, not by Qt's abort (SIGABRT) after its English messages.
// The command is the program file itself, or, for the program of a build folder
// (`./build/kavelto`, which does not run there), the run command of its source
// folder. Where no platform could even be loaded, Qt's own messages are kept,
// above the Italian text.
TEST(ProgramStartTest, WithoutADisplayTheProgramSaysWhyInItalianAndEndsWithStatus1) {
    ASSERT_FALSE(startedWithoutDisplay);
    const int display = displayNobodyServes();
    ASSERT_GE(display, 0) << "no free display number";
    const QByteArray name = ':' + QByteArray::number(display);
    // This test program as the program of a build folder: a link to it in the
    // build folder of a source folder (beside this program, on its disk).
    QTemporaryDir dir(QCoreApplication::applicationDirPath() + QStringLiteral("/avvio-XXXXXX"));
    ASSERT_TRUE(dir.isValid());
    const QString source = dir.path() + QStringLiteral("/l'officina Rossi");
    const QString built = source + QStringLiteral("/build/kavelto");
    ASSERT_TRUE(QDir().mkpath(source + QStringLiteral("/build")) && QDir().mkpath(source + QStringLiteral("/scripts")));
    ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(source + QStringLiteral("/build/CMakeCache.txt"), "# CMake's cache\n"));
    ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(source + QStringLiteral("/scripts/run.sh"), "#!/bin/sh\n"));
    ASSERT_EQ(::link(QFile::encodeName(QCoreApplication::applicationFilePath()).constData(),
                     QFile::encodeName(built).constData()),
              0)
        << "cannot link this test program into " << built.toStdString();
    // Qt's choice of platform follows these too: the child starts without them.
    const std::vector<const char*> qtChoice = {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE",
                                               "QT_LOGGING_RULES"};
    const QString end = QString::fromUtf8("Kavelto: il programma non \u00e8 stato avviato.\n");
    const struct {
        const char* what;
        QString program;  // empty: this test program
        std::vector<std::pair<const char*, QByteArray>> set;
        std::vector<const char*> unset;
        QString says;  // how the error output ends
        std::vector<const char*> alsoSaid;
        std::vector<const char*> notSaid;
    } cases[] = {
        {"DISPLAY names a display that does not answer",
         {},
         {{"DISPLAY", name}},
         qtChoice,
         QString::fromUtf8("Kavelto: impossibile aprire la finestra del programma: lo schermo grafico indicato dalla "
                           "variabile DISPLAY (%1) non risponde (come dopo un su senza -, o in una sessione ssh -X "
                           "che \u00e8 stata chiusa).\n")
                 .arg(QLatin1String(name)) +
             adviceNaming(QCoreApplication::applicationFilePath()) + end,
         {},
         {"could not connect", "Qt platform plugin", "Qt "}},
        {"neither DISPLAY nor WAYLAND_DISPLAY, the program of a build folder (over ssh)",
         built,
         {},
         {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "QT_LOGGING_RULES", "DISPLAY"},
         QString::fromUtf8("Kavelto: impossibile aprire la finestra del programma: in questo terminale non c'\u00e8 "
                           "uno schermo grafico (non sono impostate n\u00e9 la variabile DISPLAY n\u00e9 "
                           "WAYLAND_DISPLAY).\n") +
             adviceNaming(source + QStringLiteral("/scripts/run.sh")) + end,
         {},
         {"could not connect", "Qt platform plugin", "Qt "}},
        {"no platform that Qt can load",
         {},
         {{"DISPLAY", name}, {"QT_QPA_PLATFORM", "kavelto-nessuna"}},
         {"WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "QT_LOGGING_RULES"},
         QString::fromUtf8("Kavelto: impossibile aprire la finestra del programma: la libreria grafica Qt non \u00e8 "
                           "riuscita ad avviarsi (i suoi messaggi sono qui sopra).\n") +
             end,
         // Qt's own reason, which names the platform.
         {"\"kavelto-nessuna\""},
         {"schermo grafico", "ssh -X"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const NoDisplayRun run =
            c.program.isEmpty() ? startWithoutDisplay(c.set, c.unset) : startWithoutDisplay(c.set, c.unset, c.program);
        if (WIFSIGNALED(run.status)) {
            const int signal = WTERMSIG(run.status);
            ADD_FAILURE() << "ended by signal " << signal
                          << (signal == SIGABRT   ? " (SIGABRT: Qt's abort)"
                              : signal == SIGALRM ? " (SIGALRM: still running at its time limit)"
                                                  : "")
                          << "\n"
                          << run.said.toStdString();
            continue;
        }
        ASSERT_TRUE(WIFEXITED(run.status));
        EXPECT_EQ(WEXITSTATUS(run.status), 1) << run.said.toStdString();
        EXPECT_TRUE(run.said.endsWith(c.says)) << run.said.toStdString() << "\ndoes not end with\n"
                                               << c.says.toStdString();
        for (const char* said : c.alsoSaid)
            EXPECT_TRUE(run.said.contains(QLatin1String(said))) << run.said.toStdString() << "\ndoes not say " << said;
        for (const char* not_said : c.notSaid)
            EXPECT_FALSE(run.said.contains(QLatin1String(not_said))) << run.said.toStdString();
    }
}
