#include "app/startup.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QLibraryInfo>
#include <QFile>
#include <QLockFile>
#include <QSysInfo>
#include <QTimer>
#include <QTranslator>

#include <pwd.h>
#include <unistd.h>

#include "app/avvio.h"
#include "app/password.h"
#include "app/targets.h"
#include "common/program_folder.h"
#include "common/save_file.h"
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

// The archives and settings that a workshop's use leaves in a folder (those the
// run command copies into a new program folder, and whose absence makes an
// existing program folder new to it).
bool holdsArchives(const QString& dir) {
    static const QStringList kinds = {QStringLiteral("*.pro"), QStringLiteral("*.sdi"), QStringLiteral("*.lav"),
                                      QStringLiteral("*.sca"), QStringLiteral("*.jrn"), QStringLiteral("*.ini")};
    return !QDir(dir).entryList(kinds, QDir::Files).isEmpty();
}

// `path`, an absolute path, with the links of the part that exists resolved;
// the part not made yet is kept as written below it (as `realpath -m` gives it).
QString realPath(const QString& path) {
    QString existing = QDir::cleanPath(path);
    QString rest;
    while (!QFileInfo::exists(existing) && existing != QStringLiteral("/")) {
        const qsizetype slash = existing.lastIndexOf(QLatin1Char('/'));
        rest.prepend(existing.mid(slash));
        existing = slash > 0 ? existing.left(slash) : QStringLiteral("/");
    }
    const QString real = QFileInfo(existing).canonicalFilePath();
    if (real.isEmpty()) return QDir::cleanPath(path);
    return real == QStringLiteral("/") && !rest.isEmpty() ? rest : real + rest;
}

// True when `path` is `folder` or lies inside it.
bool liesIn(const QString& path, const QString& folder) {
    return path == folder || path.startsWith(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
}

// The example of a program folder that the messages give, with what an
// administrator types to make it the user's.
QString exampleFolder() {
    QString user = qEnvironmentVariable("USER");
    if (user.trimmed().isEmpty()) user = QStringLiteral("<utente>");
    return QString::fromUtf8(
               "per esempio KAVELTO_HOME=/srv/officina, una cartella che un amministratore crea e "
               "assegna all'utente con i comandi sudo mkdir -p /srv/officina e sudo chown %1 "
               "/srv/officina")
        .arg(user);
}

// The name of the user the program runs as, as `id -un` gives it.
QString userName() {
    if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name && *pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    const QString user = qEnvironmentVariable("USER");
    return user.trimmed().isEmpty() ? QStringLiteral("<utente>") : user;
}

// `path` between single quotes, as the shell takes it back.
QString shellQuoted(QString path) {
    return QLatin1Char('\'') + path.replace(QLatin1Char('\''), QStringLiteral("'\\''")) + QLatin1Char('\'');
}

// What the link `path` holds, as written.
QString linkText(const QString& path) {
    QByteArray target(4096, '\0');
    const ssize_t n = ::readlink(QFile::encodeName(path).constData(), target.data(), target.size());
    return n < 0 ? QFileInfo(path).symLinkTarget() : QFile::decodeName(target.left(n));
}

// Why the installer cannot make or use the program folder `home` (absolute),
// in the words of its check before the build: a link to what is not there (a
// disk not plugged in) as the folder or as a folder of its path, a file
// standing where the folder or a folder of its path should be, and a folder
// the user cannot write (the folder, or the nearest folder of its path that
// exists, where it would be made). Empty when it can be used.
QString unusableFolderText(const QString& home) {
    QString probe = home;
    while (!QFileInfo::exists(probe)) {
        if (QFileInfo(probe).isSymLink()) {
            const QString target = linkText(probe);
            const QString place =
                probe == home ? QString::fromUtf8("\u00e8 un collegamento a %1, che non esiste").arg(target)
                              : QString::fromUtf8("la cartella %1 \u00e8 un collegamento a %2, che non esiste")
                                    .arg(probe, target);
            return QString::fromUtf8(
                       "Impossibile usare la cartella del programma %1: %2 (un disco non collegato?). Collegare il "
                       "disco, oppure indicare un'altra cartella con KAVELTO_HOME.")
                .arg(home, place);
        }
        const qsizetype slash = probe.lastIndexOf(QLatin1Char('/'));
        const QString up = slash > 0 ? probe.left(slash) : QStringLiteral("/");
        if (up == probe) break;
        probe = up;
    }
    const QFileInfo found(probe);
    if (found.exists() && !found.isDir()) {
        const QString place = probe == home
                                  ? QString::fromUtf8("al suo posto c'\u00e8 un file")
                                  : QString::fromUtf8("al posto della cartella %1 c'\u00e8 un file").arg(probe);
        return QString::fromUtf8(
                   "Impossibile creare la cartella del programma %1: %2. Spostare altrove quel file oppure "
                   "indicare un'altra cartella con KAVELTO_HOME.")
            .arg(home, place);
    }
    if (::access(QFile::encodeName(probe).constData(), W_OK | X_OK) == 0) return QString();
    const QString user = userName();
    const QString quoted = shellQuoted(home);
    if (probe == home)
        return QString::fromUtf8(
                   "Impossibile scrivere nella cartella del programma %1: l'utente %2 non ha il permesso di "
                   "scrivervi, oppure il disco \u00e8 in sola lettura. Un amministratore la assegna all'utente con "
                   "il comando\n  sudo chown %2 %3\noppure indicare un'altra cartella con KAVELTO_HOME.")
            .arg(home, user, quoted);
    return QString::fromUtf8(
               "Impossibile creare la cartella del programma %1: l'utente %2 non ha il permesso di scrivere nella "
               "cartella %3, oppure il disco \u00e8 in sola lettura. Un amministratore crea la cartella del "
               "programma e la assegna all'utente con i comandi\n  sudo mkdir -p %4\n  sudo chown %2 %4\noppure "
               "indicare un'altra cartella con KAVELTO_HOME.")
        .arg(home, user, probe, quoted);
}

// Why the run command `run` does not take the workshop's folder `home` that the
// environment names, as the installer checks it before the build: a
// KAVELTO_HOME of blanks alone, no HOME to find ~/Kavelto in, a folder inside
// the build folder `build` or the source folder `source` (empty when unknown),
// compared once the links of the part that exists are resolved, a folder it
// cannot make or use. Empty when it takes it.
QString refusedFolderText(const QString& home, const QString& build, const QString& source, const QString& run,
                          const QString& named) {
    const QString given = qEnvironmentVariable("KAVELTO_HOME");
    if (!given.isEmpty() && given.trimmed().isEmpty())
        return QString::fromUtf8(
                   "\n\r\n\rLa variabile KAVELTO_HOME contiene solo spazi o ritorni a capo e non indica nessuna "
                   "cartella: il comando\n%1\nnon la accetta. Indicare con KAVELTO_HOME la cartella del programma "
                   "dell'officina (%2), oppure non impostarla: la cartella del programma \u00e8 allora ~/Kavelto.")
            .arg(run, exampleFolder());
    if (given.isEmpty() && qEnvironmentVariableIsEmpty("HOME"))
        return QString::fromUtf8(
                   "\n\r\n\rLa variabile HOME (la cartella dell'utente) non \u00e8 impostata, e con lei la cartella "
                   "del programma ~/Kavelto: il comando\n%1\nnon pu\u00f2 mettervi il programma. Impostare HOME, "
                   "oppure indicare la cartella del programma con KAVELTO_HOME (%2).")
            .arg(run, exampleFolder());
    const QString real = realPath(home);
    QString where;
    QString why;
    if (liesIn(real, realPath(build))) {
        where = QString::fromUtf8("sta nella cartella di compilazione");
        why = QString::fromUtf8(
            "quella cartella si cancella e si ricrea, e con lei andrebbero persi gli archivi "
            "dell'officina");
    } else if (!source.isEmpty() && liesIn(real, realPath(source))) {
        where = QString::fromUtf8("sta nella cartella dei sorgenti del programma,\n%1").arg(source);
        why = QString::fromUtf8("la pulizia dei sorgenti (git clean -xdf) cancellerebbe gli archivi dell'officina");
    }
    // A relative KAVELTO_HOME is taken from the folder the command is started
    // in, by the run command as by this program.
    const QString from = !given.isEmpty() && !given.startsWith(QLatin1Char('/'))
                             ? QString::fromUtf8(
                                   " (indicata dalla variabile KAVELTO_HOME, a partire dalla cartella "
                                   "in cui si d\u00e0 il comando)")
                             : named;
    if (where.isEmpty()) {
        // A folder the installer cannot make or use: the program says what the
        // run command would, not that the command makes it.
        const QString unusable = unusableFolderText(home);
        if (unusable.isEmpty()) return QString();
        return QString::fromUtf8(
                   "\n\r\n\rLa cartella del programma dell'officina%1,\n%2\nnon si pu\u00f2 usare: il comando\n%3\n"
                   "non la accetta, e dice:\n%4")
            .arg(from, home, run, unusable);
    }
    return QString::fromUtf8(
               "\n\r\n\rLa cartella del programma dell'officina%1,\n%2\n%3: il comando\n%4\nnon la accetta, "
               "perch\u00e9 %5. Indicare con KAVELTO_HOME una cartella fuori dai sorgenti del programma (%6).")
        .arg(from, home, where, run, why, exampleFolder());
}

}  // namespace

QString workshopFolder() {
    const QString given = qEnvironmentVariable("KAVELTO_HOME");
    if (given.isEmpty()) return QDir::cleanPath(QDir::homePath() + QStringLiteral("/Kavelto"));
    return QDir::cleanPath(QDir::current().absoluteFilePath(given));
}

bool isBuildFolder(const QString& dir) { return QFileInfo::exists(dir + QStringLiteral("/CMakeCache.txt")); }

QString buildFolderText(const QString& dir) {
    const QString build = QDir::cleanPath(QDir(dir).absolutePath());
    const QString home = workshopFolder();
    const bool made = QFileInfo(home).isDir();
    // A program folder without archives or settings (an administrator's empty
    // folder) is new to the run command too: it copies the earlier archives in.
    const bool used = made && holdsArchives(home);
    // The run command of the source folder the build folder belongs to.
    const QString script = QDir::cleanPath(build + QStringLiteral("/../scripts/run.sh"));
    const QString run = QFileInfo::exists(script) ? script : QStringLiteral("scripts/run.sh");
    const QString named = qEnvironmentVariableIsEmpty("KAVELTO_HOME")
                              ? QString()
                              : QString::fromUtf8(" (indicata dalla variabile KAVELTO_HOME)");
    QString text = QString::fromUtf8(
                       "Questo \u00e8 il programma appena compilato, nella cartella di compilazione\n%1\n\r\n\r"
                       "Il programma non si avvia da questa cartella e non vi salva nessun archivio: la cartella "
                       "di compilazione si cancella e si ricrea, e con lei andrebbero persi i dati dell'officina.")
                       .arg(build);
    // The source folder the build folder belongs to, when its run command is there.
    const QString source = QFileInfo::exists(script) ? QDir::cleanPath(build + QStringLiteral("/..")) : QString();
    const QString refused = refusedFolderText(home, build, source, run, named);
    if (!refused.isEmpty()) {
        text += refused;
        if (holdsArchives(build))
            text += QString::fromUtf8(
                "\n\r\n\rGli archivi salvati in questa cartella da una versione precedente vengono copiati "
                "dal comando di avvio nella cartella del programma indicata, quando \u00e8 nuova.");
        return text;
    }
    if (used)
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
    if (holdsArchives(build))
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
    return text;
}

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

bool startIn(const QString& dir, std::unique_ptr<QLockFile>& lock) {
    // Before anything is made in the folder, the lock file included.
    if (isBuildFolder(dir)) {
        Messages::refusal(buildFolderText(dir));
        return false;
    }
    ProgramFolder::set(dir);

    // Two copies appending to one archive would lose records.
    lock = std::make_unique<QLockFile>(ProgramFolder::file(QStringLiteral("Kavelto.lock")));
    if (!takeProgramLock(*lock)) {
        lock.reset();
        Messages::refusal(
            QString::fromUtf8("Attenzione: Kavelto \u00e8 gi\u00e0 in esecuzione da questa cartella.\n\r\n\r"
                              "Chiudere l'altra copia del programma prima di avviarne una nuova."));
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
    std::unique_ptr<QLockFile> lock;
    if (!startIn(QApplication::applicationDirPath(), lock)) return 1;
    // The sound player is not needed for the login window: it is loaded once the
    // window has been drawn, while the user types the password.
    QTimer::singleShot(500, [] { AlertSound::prepare(); });
    const int rc = QApplication::exec();
    Forms::clear();
    return rc;
}

}  // namespace kv
