#include "app/display_check.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QtGlobal>

#include <mutex>
#include <unistd.h>
#include <vector>

#include "app/startup.h"
#include "install/words.h"
#include "install/write_all.h"

namespace kv {
namespace {

// A message of Qt's held while the application is being made, with the parts of
// its context that the handler it goes to may read.
struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QByteArray file;
    QByteArray function;
    int line;
    QString text;
};

struct Watch {
    std::mutex mutex;
    bool active = false;
    QtMessageHandler previous = nullptr;
    std::vector<HeldMessage> held;
};

Watch& watch() {
    static Watch w;
    return w;
}

void passOn(QtMessageHandler previous, const HeldMessage& m, QtMsgType type) {
    const QMessageLogContext context(m.file.isNull() ? nullptr : m.file.constData(), m.line,
                                     m.function.isNull() ? nullptr : m.function.constData(),
                                     m.category.isNull() ? nullptr : m.category.constData());
    previous(type, context, m.text);
}

// Writes `bytes` whole on the errors; a refusal there has no one left to tell.
void writeError(const QByteArray& bytes) {
    install::writeAll([](int fd, const void* data, size_t size) { return ::write(fd, data, size); }, STDERR_FILENO,
                      bytes.constData(), size_t(bytes.size()));
}

// "DISPLAY (:57)".
QString named(const char* variable) {
    return QStringLiteral("%1 (%2)").arg(QLatin1String(variable), QString::fromLocal8Bit(qgetenv(variable)));
}

// How the program is started where it can open its window: from a terminal of
// the workshop's desktop (or of an ssh -X session), with the run command for a
// program of a build folder (which does not run there), with its own program
// file otherwise. The program file is the one the system started (the
// application, which would say where it is, is not made yet).
QString startAdvice() {
    const QString where = QString::fromUtf8(
        "in un terminale del desktop dell'officina (o, da un altro computer, in una sessione ssh -X)");
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    if (program.isEmpty()) return QStringLiteral("Kavelto: avviare il programma %1.\n").arg(where);
    const QString folder = QFileInfo(program).absolutePath();
    const QString command = isBuildFolder(folder) ? runCommandOf(folder) : program;
    const std::string quoted = install::shellQuoted(QFile::encodeName(command).toStdString());
    return QStringLiteral("Kavelto: per avviare il programma, dare il comando\n  %1\n%2.\n")
        .arg(QString::fromLocal8Bit(quoted.data(), qsizetype(quoted.size())), where);
}

// What the program says when Qt could not open a display: `triedToConnect`
// when its X11 or Wayland platform tried one and had no answer.
QString noWindowText(bool triedToConnect) {
    const QString lead = QStringLiteral("Kavelto: impossibile aprire la finestra del programma: ");
    const QString advice = startAdvice();
    const QString end = QString::fromUtf8("Kavelto: il programma non \u00e8 stato avviato.\n");
    if (!triedToConnect)
        return lead +
               QString::fromUtf8(
                   "la libreria grafica Qt non \u00e8 riuscita ad avviarsi (i suoi messaggi sono qui sopra).\n") +
               end;
    const bool x11 = !qEnvironmentVariableIsEmpty("DISPLAY");
    const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (!x11 && !wayland)
        return lead +
               QString::fromUtf8(
                   "in questo terminale non c'\u00e8 uno schermo grafico (non sono impostate n\u00e9 la variabile "
                   "DISPLAY n\u00e9 WAYLAND_DISPLAY).\n") +
               advice + end;
    const QString which =
        x11 && wayland ? QStringLiteral("gli schermi grafici indicati dalle variabili %1 e %2 non rispondono")
                             .arg(named("DISPLAY"), named("WAYLAND_DISPLAY"))
        : x11 ? QStringLiteral("lo schermo grafico indicato dalla variabile %1 non risponde").arg(named("DISPLAY"))
              : QStringLiteral("lo schermo grafico indicato dalla variabile %1 non risponde")
                    .arg(named("WAYLAND_DISPLAY"));
    const QString like = x11 ? QString::fromUtf8(
                                   " (come dopo un su senza -, o in una sessione ssh -X che \u00e8 "
                                   "stata chiusa).\n")
                             : QStringLiteral(" (come dopo un su senza -).\n");
    return lead + which + like + advice + end;
}

// Qt's messages while the application is being made. A fatal one is the end of
// the making (no platform could be started): the program says why, in Italian,
// and ends before Qt aborts.
void holdOrTell(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    Watch& w = watch();
    std::unique_lock<std::mutex> lock(w.mutex);
    if (!w.active) {
        const QtMessageHandler previous = w.previous;
        lock.unlock();
        previous(type, context, text);
        return;
    }
    HeldMessage m{
        type, QByteArray(context.category), QByteArray(context.file), QByteArray(context.function), context.line, text};
    if (type != QtFatalMsg) {
        w.held.push_back(std::move(m));
        return;
    }
    // The X11 and Wayland platforms tell their failed connection under their own
    // category: the display did not answer. Without it no display was tried (no
    // platform could be loaded) and Qt's messages say what went wrong.
    bool triedToConnect = false;
    for (const HeldMessage& h : w.held)
        triedToConnect =
            triedToConnect || h.category.startsWith("qt.qpa.xcb") || h.category.startsWith("qt.qpa.wayland");
    if (!triedToConnect) {
        for (const HeldMessage& h : w.held) passOn(w.previous, h, h.type);
        passOn(w.previous, m, QtCriticalMsg);
    }
    writeError(noWindowText(triedToConnect).toUtf8());
    ::_exit(1);
}

// Called by QCoreApplication once the application's platform is made: the
// display answered. What Qt said meanwhile goes where it always went.
void applicationMade() {
    Watch& w = watch();
    std::vector<HeldMessage> held;
    QtMessageHandler previous = nullptr;
    {
        const std::lock_guard<std::mutex> lock(w.mutex);
        if (!w.active) return;
        w.active = false;
        held.swap(w.held);
        previous = w.previous;
    }
    qInstallMessageHandler(previous);
    for (const HeldMessage& m : held) passOn(previous, m, m.type);
}

}  // namespace

void checkDisplayAtStart() {
    Watch& w = watch();
    {
        const std::lock_guard<std::mutex> lock(w.mutex);
        if (w.active) return;
        w.active = true;
        w.held.clear();
    }
    // Qt gives its own handler back where none was installed.
    const QtMessageHandler previous = qInstallMessageHandler(holdOrTell);
    {
        const std::lock_guard<std::mutex> lock(w.mutex);
        w.previous = previous;
    }
    // Called at once where an application already exists.
    qAddPreRoutine(applicationMade);
}

}  // namespace kv
