#include "app/startup.h"

#include <QApplication>
#include <QLocale>
#include <QLibraryInfo>
#include <QLockFile>
#include <QTranslator>

#include "app/avvio.h"
#include "app/password.h"
#include "app/targets.h"
#include "common/program_folder.h"
#include "ui/forms.h"
#include "ui/messages.h"

namespace kv {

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
    lock.setStaleLockTime(0);
    if (!lock.tryLock(0) && lock.error() == QLockFile::LockFailedError) {
        Messages::warning(QString::fromUtf8("Attenzione: Kavelto \u00e8 gi\u00e0 in esecuzione da questa cartella.\n\r\n\r"
                                            "Chiudere l'altra copia del programma prima di avviarne una nuova."));
        return 1;
    }

    registerPickTargets();
    installMainMenu();
    Forms::get<TfrmPassword>()->show();
    const int rc = QApplication::exec();
    Forms::clear();
    return rc;
}

}  // namespace kv
