#include "app/startup.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QLibraryInfo>
#include <QFile>
#include <QTimer>
#include <QTranslator>

#include <fcntl.h>

#include <vector>

#include "app/avvio.h"
#include "app/display_check.h"
#include "app/password.h"
#include "app/targets.h"
#include "common/program_folder.h"
#include "common/record_file.h"
#include "common/save_file.h"
#include "install/fd.h"
#include "install/folder_check.h"
#include "install/folder_entries.h"
#include "install/sys.h"
#include "install/words.h"
#include "ui/alert_sound.h"
#include "ui/forms.h"
#include "ui/messages.h"

namespace kv {
namespace {

QString fromBytes(const std::string& text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// Why the run command `run` does not take the workshop's folder `home` that the
// environment names: a KAVELTO_HOME of blanks alone, no HOME to find ~/Kavelto
// in, or what the installer's own check says of it (install/folder_check.h: a
// folder inside the build folder `build` or the source folder `source`, one it
// cannot make or use, one other users could change), in its words. Empty when
// it takes it.
QString refusedFolderText(const QString& home, const QString& build, const QString& source, const QString& run,
                          const QString& named) {
    const QString example = fromBytes(install::exampleFolder());
    const QString given = qEnvironmentVariable("KAVELTO_HOME");
    if (!given.isEmpty() && given.trimmed().isEmpty())
        return QString::fromUtf8(
                   "\n\r\n\rLa variabile KAVELTO_HOME contiene solo spazi o ritorni a capo e non indica nessuna "
                   "cartella: il comando\n%1\nnon la accetta. Indicare con KAVELTO_HOME la cartella del programma "
                   "dell'officina (%2), oppure non impostarla: la cartella del programma \u00e8 allora ~/Kavelto.")
            .arg(run, example);
    if (given.isEmpty() && qEnvironmentVariableIsEmpty("HOME"))
        return QString::fromUtf8(
                   "\n\r\n\rLa variabile HOME (la cartella dell'utente) non \u00e8 impostata, e con lei la cartella "
                   "del programma ~/Kavelto: il comando\n%1\nnon pu\u00f2 mettervi il programma. Impostare HOME, "
                   "oppure indicare la cartella del programma con KAVELTO_HOME (%2).")
            .arg(run, example);
    std::vector<install::Forbidden> forbidden = {{QFile::encodeName(build).toStdString(), install::Forbidden::Build}};
    if (!source.isEmpty()) forbidden.push_back({QFile::encodeName(source).toStdString(), install::Forbidden::Source});
    const install::FolderCheck check = install::checkProgramFolder(QFile::encodeName(home).toStdString(), forbidden);
    if (check.refusal.empty()) return QString();
    // A relative KAVELTO_HOME is taken from the folder the command is started
    // in, by the run command as by this program.
    const QString from = !given.isEmpty() && !given.startsWith(QLatin1Char('/'))
                             ? QString::fromUtf8(
                                   " (indicata dalla variabile KAVELTO_HOME, a partire dalla cartella "
                                   "in cui si d\u00e0 il comando)")
                             : named;
    return QString::fromUtf8(
               "\n\r\n\rLa cartella del programma dell'officina%1,\n%2\nnon si pu\u00f2 usare: il comando\n%3\n"
               "non la accetta, e dice:\n%4")
        .arg(from, home, run, fromBytes(check.refusal));
}

// What is said of the build folder when it could not be read (`error`, 0 when
// it could) to tell whether an earlier version saved archives in it: the
// failure and its cause, never "none there".
QString unlistedText(int error) {
    if (!error) return QString();
    return QString::fromUtf8(
               "\n\r\n\rQuesta cartella non si pu\u00f2 leggere: non \u00e8 possibile sapere se contiene archivi "
               "salvati da una versione precedente, da conservare prima di cancellarla.\nCausa: %1.")
        .arg(fromBytes(install::causeOf(error)));
}

}  // namespace

QString workshopFolder() {
    const QString given = qEnvironmentVariable("KAVELTO_HOME");
    if (given.isEmpty()) return QDir::cleanPath(QDir::homePath() + QStringLiteral("/Kavelto"));
    return QDir::cleanPath(QDir::current().absoluteFilePath(given));
}

bool isBuildFolder(const QString& dir) { return QFileInfo::exists(dir + QStringLiteral("/CMakeCache.txt")); }

install::Answer holdsArchives(const QString& dir) {
    const install::Fd folder(
        install::sys::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder) return install::Answer{false, errno};
    return install::holdsArchives(folder.get());
}

QString runCommandOf(const QString& build) {
    const QString script = QDir::cleanPath(QDir(build).absolutePath() + QStringLiteral("/../scripts/run.sh"));
    return QFileInfo::exists(script) ? script : QStringLiteral("scripts/run.sh");
}

QString buildFolderText(const QString& dir) {
    const QString build = QDir::cleanPath(QDir(dir).absolutePath());
    const QString home = workshopFolder();
    const bool made = QFileInfo(home).isDir();
    // A program folder without archives or settings (an administrator's empty
    // folder) is new to the run command too: it copies the earlier archives in.
    const install::Answer inHome = made ? holdsArchives(home) : install::Answer{};
    const bool used = inHome.yes;
    // The run command of the source folder the build folder belongs to.
    const QString script = QDir::cleanPath(build + QStringLiteral("/../scripts/run.sh"));
    const QString run = runCommandOf(build);
    const QString named = qEnvironmentVariableIsEmpty("KAVELTO_HOME")
                              ? QString()
                              : QString::fromUtf8(" (indicata dalla variabile KAVELTO_HOME)");
    QString text = QString::fromUtf8(
                       "Questo \u00e8 il programma appena compilato, nella cartella di compilazione\n%1\n\r\n\r"
                       "Il programma non si avvia da questa cartella e non vi salva nessun archivio: la cartella "
                       "di compilazione si cancella e si ricrea, e con lei andrebbero persi i dati dell'officina.")
                       .arg(build);
    // The source folder the build folder was made from, as its cache says, or
    // the one that holds it, when its run command is there.
    QString source =
        QFile::decodeName(QByteArray::fromStdString(install::sourceOfBuild(QFile::encodeName(build).toStdString())));
    if (source.isEmpty() && QFileInfo::exists(script)) source = QDir::cleanPath(build + QStringLiteral("/.."));
    const QString refused = refusedFolderText(home, build, source, run, named);
    const install::Answer inBuild = holdsArchives(build);
    if (!refused.isEmpty()) {
        text += refused;
        if (inBuild.yes)
            text += QString::fromUtf8(
                "\n\r\n\rGli archivi salvati in questa cartella da una versione precedente vengono copiati "
                "dal comando di avvio nella cartella del programma indicata, quando \u00e8 nuova.");
        return text + unlistedText(inBuild.error);
    }
    if (inHome.error)
        text += QString::fromUtf8(
                    "\n\r\n\rLa cartella del programma dell'officina%1,\n%2\nnon si pu\u00f2 leggere: non \u00e8 "
                    "possibile sapere se contiene gi\u00e0 archivi o impostazioni.\nCausa: %3.\n\r\n\rPer mettervi "
                    "il programma e avviarlo, usare il comando\n%4")
                    .arg(named, home, fromBytes(install::causeOf(inHome.error)), run);
    else if (used)
        text += QString::fromUtf8(
                    "\n\r\n\rGli archivi e le impostazioni dell'officina sono nella cartella del "
                    "programma%1:\n%2\n\r\n\rPer aggiornare il programma in quella cartella e "
                    "avviarlo, usare il comando\n%3")
                    .arg(named, home, run);
    else if (made)
        text += QString::fromUtf8(
                    "\n\r\n\rLa cartella del programma dell'officina%1,\n%2\nnon contiene ancora "
                    "archivi n\u00e9 impostazioni. Per mettervi il programma e avviarlo, usare il "
                    "comando\n%3")
                    .arg(named, home, run);
    else
        text += QString::fromUtf8(
                    "\n\r\n\rLa cartella del programma dell'officina%1,\n%2\nnon esiste ancora: la "
                    "crea il comando\n%3\nche vi mette il programma e lo avvia.")
                    .arg(named, home, run);
    if (inBuild.yes)
        text += used ? QString::fromUtf8(
                           "\n\r\n\rIn questa cartella ci sono archivi salvati da una versione "
                           "precedente: non sono quelli della cartella del programma e il comando di "
                           "avvio non li copia. Conservarne una copia prima di cancellare la cartella "
                           "di compilazione.")
                : made ? QString::fromUtf8(
                             "\n\r\n\rGli archivi salvati in questa cartella da una versione "
                             "precedente vengono copiati nella cartella del programma, che non ne "
                             "contiene ancora, dal comando di avvio.")
                       : QString::fromUtf8(
                             "\n\r\n\rGli archivi salvati in questa cartella da una versione "
                             "precedente vengono copiati nella cartella del programma quando il comando "
                             "di avvio la crea.");
    return text + unlistedText(inBuild.error);
}

bool startIn(const QString& dir, std::unique_ptr<ProgramLock>& lock) {
    // Before anything is made in the folder, the lock file included.
    if (isBuildFolder(dir)) {
        Messages::refusal(buildFolderText(dir));
        return false;
    }
    ProgramFolder::set(dir);

    // Two copies appending to one archive would lose records.
    lock = std::make_unique<ProgramLock>(ProgramFolder::path());
    QString refusal;
    if (!takeProgramLock(*lock, &refusal)) {
        lock.reset();
        Messages::refusal(refusal);
        return false;
    }

    registerPickTargets();
    installMainMenu();
    Forms::get<TfrmPassword>()->show();
    return true;
}

int runKavelto(int argc, char** argv) {
    // A save past the file-size limit (ulimit -f) fails and is told, as on a full
    // disk, instead of ending the program with what the user typed.
    failWritesPastTheFileSizeLimit();
    checkDisplayAtStart();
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
    std::unique_ptr<ProgramLock> lock;
    if (!startIn(QApplication::applicationDirPath(), lock)) return 1;
    // The sound player is not needed for the login window: it is loaded once the
    // window has been drawn, while the user types the password.
    QTimer::singleShot(500, [] { AlertSound::prepare(); });
    const int rc = QApplication::exec();
    Forms::clear();
    return rc;
}

}  // namespace kv
