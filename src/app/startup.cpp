#include "app/startup.h"

#include <QApplication>
#include <QLocale>
#include <QLibraryInfo>
#include <QFile>
#include <QLockFile>
#include <QSysInfo>
#include <QTimer>
#include <QTranslator>

#include "app/avvio.h"
#include "app/password.h"
#include "app/targets.h"
#include "common/program_folder.h"
#include "ui/alert_sound.h"
#include "ui/forms.h"
#include "ui/messages.h"

namespace kv {
namespace {

// True when the lock file names its owner and the owner is a process of this
// machine. The file holds the owner's pid, program name, host name, machine id and
// boot id, one a line, as QLockFile writes them.
bool ownerIsOnThisMachine(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QList<QByteArray> lines = f.read(4096).split('\n');
    bool ok = false;
    const qint64 pid = lines.value(0).trimmed().toLongLong(&ok);
    if (!ok || pid <= 0) return false;
    const QByteArray hostId = lines.value(3).trimmed();
    const QByteArray ourId = QSysInfo::machineUniqueId();
    if (!hostId.isEmpty() && !ourId.isEmpty()) return hostId == ourId;
    const QString host = QString::fromUtf8(lines.value(2).trimmed());
    return host.isEmpty() || host == QSysInfo::machineHostName();
}

}  // namespace

bool takeProgramLock(QLockFile& lock) {
    lock.setStaleLockTime(0);
    for (int attempt = 0; attempt < 3; ++attempt) {
        // tryLock removes by itself the lock of a copy of this machine that no longer runs.
        if (lock.tryLock(0)) return true;
        if (lock.error() != QLockFile::LockFailedError) return true;  // no lock to be had: start without
        // A copy of this machine that runs holds it.
        if (ownerIsOnThisMachine(lock.fileName())) return false;
        // An owner that cannot be read (an empty or damaged file) or one of another
        // machine (a folder carried on a USB stick). The removal fails while a copy
        // holds the file open, as one starting this very moment does.
        if (!lock.removeStaleLockFile() && QFile::exists(lock.fileName())) return false;
    }
    return false;
}

int runKavelto(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kavelto"));
    QApplication::setApplicationVersion(QStringLiteral("9.0"));
    // Windows hand over explicitly: a section hides itself only after showing the next one.
    QApplication::setQuitOnLastWindowClosed(false);
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    // Qt's own dialogs (print, preview, file choice) in Italian.
    QTranslator qtItalian;
    if (qtItalian.load(QLocale(QLocale::Italian), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtItalian);
    ProgramFolder::set(QApplication::applicationDirPath());

    // Two copies appending to one archive would lose records.
    QLockFile lock(ProgramFolder::file(QStringLiteral("Kavelto.lock")));
    if (!takeProgramLock(lock)) {
        Messages::warning(
            QString::fromUtf8("Attenzione: Kavelto \u00e8 gi\u00e0 in esecuzione da questa cartella.\n\r\n\r"
                              "Chiudere l'altra copia del programma prima di avviarne una nuova."));
        return 1;
    }

    registerPickTargets();
    installMainMenu();
    Forms::get<TfrmPassword>()->show();
    // The sound player is not needed for the login window: it is loaded once the
    // window has been drawn, while the user types the password.
    QTimer::singleShot(500, [] { AlertSound::prepare(); });
    const int rc = QApplication::exec();
    Forms::clear();
    return rc;
}

}  // namespace kv
