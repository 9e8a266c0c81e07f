#include "app/startup.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QLibraryInfo>
#include <QFile>
#include <QTimer>
#include <QTranslator>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "app/avvio.h"
#include "app/password.h"
#include "app/targets.h"
#include "common/program_folder.h"
#include "common/record_file.h"
#include "common/save_file.h"
#include "ui/alert_sound.h"
#include "ui/forms.h"
#include "ui/messages.h"

namespace kv {
namespace {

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

// What the link `path` holds, byte for byte; false when it cannot be read.
bool linkBytes(const QByteArray& path, QByteArray* target) {
    for (qsizetype size = 4096;; size *= 2) {
        target->resize(size);
        const ssize_t n = ::readlink(path.constData(), target->data(), size_t(size));
        if (n < 0) return false;
        if (n < size) {
            target->truncate(n);
            return true;
        }
    }
}

// The system's entry of the group numbered `gid`, its texts kept in `buffer`;
// null when there is none, or when it cannot be read.
const struct ::group* groupEntry(gid_t gid, struct ::group* entry, std::vector<char>& buffer) {
    struct ::group* found = nullptr;
    int error = 0;
    while ((error = ::getgrgid_r(gid, entry, buffer.data(), buffer.size(), &found)) == ERANGE &&
           buffer.size() < (size_t(1) << 24))
        buffer.resize(buffer.size() * 2);
    return error == 0 ? found : nullptr;
}

// The name of the group numbered `gid`, or the number itself when the system
// knows no name for it.
QString groupName(gid_t gid) {
    std::vector<char> buffer(16384);
    struct ::group entry {};
    const struct ::group* found = groupEntry(gid, &entry, buffer);
    if (found && found->gr_name && *found->gr_name) return QString::fromLocal8Bit(found->gr_name);
    return QString::number(gid);
}

// True when the group `gid` holds a user other than this one and root: one it
// lists, or one whose own group it is.
bool groupHoldsOthers(gid_t gid) {
    const uid_t me = ::geteuid();
    std::vector<char> buffer(16384);
    QByteArray myName;
    {
        struct ::passwd entry {};
        struct ::passwd* found = nullptr;
        if (::getpwuid_r(me, &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
            myName = found->pw_name;
    }
    struct ::group entry {};
    const struct ::group* found = groupEntry(gid, &entry, buffer);
    if (found && found->gr_mem) {
        for (char** member = found->gr_mem; *member; ++member) {
            const QByteArray name(*member);
            if (!name.isEmpty() && name != myName && name != "root") return true;
        }
    }
    bool held = false;
    ::setpwent();
    for (;;) {
        struct ::passwd user {};
        struct ::passwd* next = nullptr;
        const int failed = ::getpwent_r(&user, buffer.data(), buffer.size(), &next);
        if (failed == ERANGE && buffer.size() < (size_t(1) << 24)) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (failed != 0 || !next) break;
        if (user.pw_gid == gid && user.pw_uid != me && user.pw_uid != 0) {
            held = true;
            break;
        }
    }
    ::endpwent();
    return held;
}

// Who besides this user and root can write a folder (`st`, as stat gives it).
struct Writers {
    QString owner;        // its owner's name, when another user's; empty otherwise
    QString whom;         // in words, who else can write it; empty when no one
    bool sticky = false;  // its sticky bit keeps each user from the names of the others
    bool mine = false;    // it is this user's
};

Writers writersOf(const struct ::stat& st) {
    Writers out;
    const uid_t me = ::geteuid();
    if (st.st_uid != me && st.st_uid != 0) out.owner = accountName(st.st_uid);
    if (st.st_mode & S_IWOTH)
        out.whom = QString::fromUtf8("tutti gli utenti");
    else if ((st.st_mode & S_IWGRP) && groupHoldsOthers(st.st_gid))
        out.whom = QString::fromUtf8("gli utenti del gruppo %1").arg(groupName(st.st_gid));
    out.sticky = st.st_mode & S_ISVTX;
    out.mine = st.st_uid == me;
    return out;
}

// Why the installer cannot make or use the program folder `home` (absolute),
// in the words of its check before the build and in the same order. Only this
// user and root are trusted with the folder: a link of another user on its path
// (each link followed as the system follows it: a ".." after a link goes up
// from where the link leads), a folder of another user or one that other users
// can write, and a folder that holds it (or the nearest folder of its path that
// exists, where it would be made) of another user or that others can write
// without the sticky bit, which keeps each user to their own names. Then a link
// to what is not there (a disk not plugged in) as the folder or as a folder of
// its path, something that is no folder where the folder or a folder of its
// path should be, and a folder the user cannot use (the program folder: read,
// write and enter; the folder it is made in: write and enter). Empty when it can
// be used.
QString unusableFolderText(const QString& home) {
    const uid_t me = ::geteuid();
    const QString user = userName();
    const QString trusted = me == 0 ? QString::fromUtf8("dell'amministratore (root)")
                                    : QString::fromUtf8("dell'utente %1 o dell'amministratore (root)").arg(user);
    const QString unreadable =
        QString::fromUtf8("Impossibile leggere il percorso della cartella del programma %1.").arg(home);
    const QByteArray dst = QFile::encodeName(home);

    // The path walked name by name, each link followed where it leads, up to the
    // folder itself or to the nearest folder of its path that exists.
    QByteArray rest = dst;
    QByteArray reached;
    bool whole = true;
    int hops = 0;
    for (;;) {
        qsizetype skip = 0;
        while (skip < rest.size() && rest[skip] == '/') ++skip;
        rest.remove(0, skip);
        if (rest.isEmpty()) break;
        const qsizetype slash = rest.indexOf('/');
        const QByteArray name = slash < 0 ? rest : rest.left(slash);
        rest = slash < 0 ? QByteArray() : rest.mid(slash + 1);
        if (name == ".") continue;
        if (name == "..") {
            // `reached` holds no link: its parent is the one the system goes up to.
            reached.truncate(std::max<qsizetype>(reached.lastIndexOf('/'), 0));
            continue;
        }
        const QByteArray next = reached + '/' + name;
        struct ::stat st {};
        if (::lstat(next.constData(), &st) != 0) {
            whole = false;
            break;
        }
        if (S_ISLNK(st.st_mode)) {
            // Links that lead to each other: the folder cannot be made there.
            if (++hops > 40) {
                whole = false;
                break;
            }
            QByteArray target;
            if (!linkBytes(next, &target)) return unreadable;
            if (st.st_uid != me && st.st_uid != 0) {
                // Whoever owns a link on the path chooses where the program and
                // the archives go.
                const QString owner = accountName(st.st_uid);
                const QString planted = QFile::decodeName(next);
                const QString to = QFile::decodeName(target);
                const QString place =
                    next == dst ? QString::fromUtf8("\u00e8 un collegamento che appartiene all'utente %1 e porta a %2")
                                      .arg(owner, to)
                                : QString::fromUtf8(
                                      "la cartella %1 del suo percorso \u00e8 un collegamento che appartiene "
                                      "all'utente %2 e porta a %3")
                                      .arg(planted, owner, to);
                return QString::fromUtf8(
                           "Impossibile usare la cartella del programma %1: %2. Sono accettati solo i collegamenti "
                           "%3: chi possiede un collegamento sceglie dove vanno il programma e gli archivi "
                           "dell'officina. Indicare un'altra cartella con KAVELTO_HOME, oppure chiedere a un "
                           "amministratore di controllare il collegamento ed eliminarlo, se non serve, con il "
                           "comando\n  sudo rm %4")
                    .arg(home, place, trusted, shellQuoted(planted));
            }
            if (target.startsWith('/')) reached.clear();
            rest = target + '/' + rest;
            continue;
        }
        reached = next;
    }
    QByteArray holderPath = reached.left(std::max<qsizetype>(reached.lastIndexOf('/'), 0));
    if (reached.isEmpty()) reached = "/";
    if (holderPath.isEmpty()) holderPath = "/";
    struct ::stat reachedStat {};
    struct ::stat holderStat {};
    const bool isFolder = ::stat(reached.constData(), &reachedStat) == 0 && S_ISDIR(reachedStat.st_mode);
    if (isFolder && ::stat(holderPath.constData(), &holderStat) != 0) return unreadable;

    // The program folder: this user's or root's, written by no one else, in a
    // folder where no one else can put another in its place.
    QString holder;
    const struct ::stat* held = nullptr;
    QString head;
    QString ofHolder;
    QString inHolder;
    QString replaced;
    if (whole && reached != "/" && isFolder) {
        const QString quoted = shellQuoted(QFile::decodeName(reached));
        const Writers writers = writersOf(reachedStat);
        if (!writers.owner.isEmpty())
            return QString::fromUtf8(
                       "Impossibile usare la cartella del programma %1: appartiene all'utente %2. Sono accettate "
                       "solo le cartelle %3: chi possiede la cartella pu\u00f2 cambiare il programma e gli archivi "
                       "dell'officina. Indicare un'altra cartella con KAVELTO_HOME; se \u00e8 davvero la cartella "
                       "dell'officina, un amministratore la assegna all'utente con il comando\n  sudo chown -R %4 %5")
                .arg(home, writers.owner, trusted, user, quoted);
        if (!writers.whom.isEmpty()) {
            const QString advice =
                writers.mine
                    ? QString::fromUtf8("Toglierne il permesso agli altri utenti con il comando\n  chmod go-w %1\n")
                          .arg(quoted)
                    : QString::fromUtf8(
                          "Un amministratore la assegna all'utente e ne toglie il permesso agli altri con i "
                          "comandi\n  sudo chown %1 %2\n  sudo chmod go-w %2\n")
                          .arg(user, quoted);
            return QString::fromUtf8(
                       "Impossibile usare la cartella del programma %1: possono scrivervi anche %2, che potrebbero "
                       "cambiare il programma e gli archivi dell'officina. %3oppure indicare un'altra cartella con "
                       "KAVELTO_HOME.")
                .arg(home, writers.whom, advice);
        }
        holder = QFile::decodeName(holderPath);
        held = &holderStat;
        head = QString::fromUtf8("Impossibile usare la cartella del programma %1:").arg(home);
        ofHolder = QString::fromUtf8("la cartella che la contiene, %1,").arg(holder);
        inHolder = QString::fromUtf8("nella cartella che la contiene, %1,").arg(holder);
        replaced = QString::fromUtf8("la cartella del programma");
    } else if (!whole && isFolder) {
        // The folder the program folder will be made in.
        holder = QFile::decodeName(reached);
        held = &reachedStat;
        head = QString::fromUtf8("Impossibile creare la cartella del programma %1:").arg(home);
        ofHolder = QString::fromUtf8("la cartella %1, dove andrebbe creata,").arg(holder);
        inHolder = QString::fromUtf8("nella cartella %1, dove andrebbe creata,").arg(holder);
        replaced = QString::fromUtf8("la cartella del programma, una volta creata,");
    }
    if (held) {
        const Writers writers = writersOf(*held);
        if (!writers.owner.isEmpty())
            return QString::fromUtf8(
                       "%1 %2 appartiene all'utente %3, che potrebbe sostituire %4 con una sua. Indicare un'altra "
                       "cartella con KAVELTO_HOME, per esempio KAVELTO_HOME=/srv/officina (una cartella che un "
                       "amministratore crea e assegna all'utente con i comandi sudo mkdir -p /srv/officina e sudo "
                       "chown %5 /srv/officina).")
                .arg(head, ofHolder, writers.owner, replaced, user);
        if (!writers.whom.isEmpty() && !writers.sticky) {
            const QString quoted = shellQuoted(holder);
            const QString advice =
                writers.mine
                    ? QString::fromUtf8("Renderla sicura con il comando\n  chmod +t %1\n").arg(quoted)
                    : QString::fromUtf8("Un amministratore la rende sicura con il comando\n  sudo chmod +t %1\n")
                          .arg(quoted);
            return QString::fromUtf8(
                       "%1 %2 possono scrivere anche %3, che potrebbero sostituire %4 con una loro. %5(ciascuno vi "
                       "potr\u00e0 allora spostare o eliminare solo le cartelle sue), oppure indicare un'altra "
                       "cartella con KAVELTO_HOME.")
                .arg(head, inHolder, writers.whom, replaced, advice);
        }
    }

    // The path as written: the nearest part of it that exists, or a link there
    // that leads nowhere.
    QByteArray probe = dst;
    struct ::stat found {};
    bool exists = false;
    while (!(exists = ::stat(probe.constData(), &found) == 0)) {
        struct ::stat link {};
        if (::lstat(probe.constData(), &link) == 0 && S_ISLNK(link.st_mode)) {
            // A link to what is not there (a disk not plugged in), as the folder
            // or as a folder of its path: the folder cannot be made through it.
            QByteArray target;
            if (!linkBytes(probe, &target)) return unreadable;
            const QString to = QFile::decodeName(target);
            const QString place = probe == dst
                                      ? QString::fromUtf8("\u00e8 un collegamento a %1, che non esiste").arg(to)
                                      : QString::fromUtf8("la cartella %1 \u00e8 un collegamento a %2, che non esiste")
                                            .arg(QFile::decodeName(probe), to);
            return QString::fromUtf8(
                       "Impossibile usare la cartella del programma %1: %2 (un disco non collegato?). Collegare il "
                       "disco, oppure indicare un'altra cartella con KAVELTO_HOME.")
                .arg(home, place);
        }
        QByteArray up = probe.left(std::max<qsizetype>(probe.lastIndexOf('/'), 0));
        if (up.isEmpty()) up = "/";
        if (up == probe) break;
        probe = up;
    }
    const QString probeName = QFile::decodeName(probe);

    // What stands in the folder's place, or in that of a folder of its path, and
    // is no folder stops its making: it is named as what it is.
    if (!exists || !S_ISDIR(found.st_mode)) {
        QString what = QString::fromUtf8("un file");
        QString away = QString::fromUtf8("quel file");
        if (exists && S_ISFIFO(found.st_mode))
            what = QString::fromUtf8("un canale di comunicazione (FIFO)");
        else if (exists && S_ISSOCK(found.st_mode))
            what = QString::fromUtf8("un canale di comunicazione (socket)");
        else if (exists && (S_ISBLK(found.st_mode) || S_ISCHR(found.st_mode)))
            what = QString::fromUtf8("un dispositivo");
        if (what != QString::fromUtf8("un file")) away = probeName;
        const QString place = probe == dst
                                  ? QString::fromUtf8("al suo posto c'\u00e8 %1").arg(what)
                                  : QString::fromUtf8("al posto della cartella %1 c'\u00e8 %2").arg(probeName, what);
        return QString::fromUtf8(
                   "Impossibile creare la cartella del programma %1: %2. Spostare altrove %3 oppure indicare "
                   "un'altra cartella con KAVELTO_HOME.")
            .arg(home, place, away);
    }

    // The folder the install writes in: the program folder, which the user must
    // also read (one the user cannot even list, left to root by a `sudo` run,
    // would be taken for missing), or the folder of its path where it is made.
    const int needed = probe == dst ? R_OK | W_OK | X_OK : W_OK | X_OK;
    if (::faccessat(AT_FDCWD, probe.constData(), needed, AT_EACCESS) == 0) return QString();
    const QString quoted = shellQuoted(home);
    if (probe == dst)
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
        .arg(home, user, probeName, quoted);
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
