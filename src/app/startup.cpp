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

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <limits>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "app/avvio.h"
#include "app/display_check.h"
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

// The program folder's lock file is QLockFile's: the pid of the copy that holds
// it, the name of its program file, the host name, the machine id and the boot
// id, one a line. A copy holds its lock file open under flock() for as long as it
// runs, and the system lets that go with the process, however it ends; the flock
// is seen whoever asks, also from another PID namespace (a copy started in a
// container on the same folder), where the pid in the file names nothing.

// What a lock file's lines say of the copy that wrote it.
enum class Writer {
    Lives,      // a process of this machine that may be that copy
    Gone,       // a copy of this machine that no longer runs
    Elsewhere,  // a copy of another machine (a folder carried on a USB stick)
    Unnamed,    // no owner can be read (an empty or damaged file)
};

Writer writerOf(const QByteArray& content) {
    const QList<QByteArray> lines = content.split('\n');
    bool ok = false;
    const qint64 pid = lines.value(0).trimmed().toLongLong(&ok);
    if (!ok || pid <= 0 || pid > std::numeric_limits<pid_t>::max()) return Writer::Unnamed;
    const QByteArray hostId = lines.value(3).trimmed();
    const QByteArray ourId = QSysInfo::machineUniqueId();
    const QByteArray host = lines.value(2).trimmed();
    const bool here = !hostId.isEmpty() && !ourId.isEmpty()
                          ? hostId == ourId
                          : host.isEmpty() || host == QSysInfo::machineHostName().toUtf8();
    if (!here) return Writer::Elsewhere;
    // Written before the machine last started: every process of then has ended.
    const QByteArray bootId = lines.value(4).trimmed();
    const QByteArray ourBoot = QSysInfo::bootUniqueId();
    if (!bootId.isEmpty() && !ourBoot.isEmpty() && bootId != ourBoot) return Writer::Gone;
    // A process of another user answers "not permitted": it lives.
    if (::kill(pid_t(pid), 0) != 0) return errno == ESRCH ? Writer::Gone : Writer::Lives;
    // The number may have gone to another program since that copy ended: the
    // program file the process runs tells them apart, where the system shows it
    // (for a process of this user; for any, to root). Where it does not, the
    // process is taken for the copy.
    const QByteArray proc = "/proc/" + QByteArray::number(pid);
    struct ::stat st {};
    if (::lstat(proc.constData(), &st) != 0) return Writer::Lives;
    QByteArray exe(PATH_MAX, '\0');
    const ssize_t n = ::readlink((proc + "/exe").constData(), exe.data(), size_t(exe.size()));
    // A process without a program file has ended (a zombie) or is the kernel's own.
    if (n < 0) return errno == ENOENT ? Writer::Gone : Writer::Lives;
    exe.truncate(n);
    // A program file replaced while it runs (an update) is shown so.
    if (exe.endsWith(" (deleted)")) exe.chop(10);
    const QByteArray name = lines.value(1);
    return name.isEmpty() || exe.mid(exe.lastIndexOf('/') + 1) == name ? Writer::Lives : Writer::Gone;
}

// What stands at the lock file's place once the lock could not be made there.
struct LockPlace {
    enum Kind {
        Free,        // nothing any more: the lock is tried again
        Running,     // a copy that runs holds it (or one making it now, or a
                     // process that may be that copy)
        Left,        // a lock no copy that runs holds: it is to be removed
        Unreadable,  // a file this user may not read: who holds it is not known
        NotALock,    // a folder, a link, a pipe: nothing the program made
        Unknown,     // the system did not let it be read (error)
    } kind = Free;
    bool writerGone = false;  // Left: the copy of this machine that wrote it no longer runs
    uid_t owner = 0;          // the file's owner
    const char* what = "";    // NotALock: what stands there, in words
    const char* that = "";    // NotALock: the same, named again
    int fd = -1;              // Left: the file, open and under this process's flock, until removed
    int error = 0;            // Unknown: the system's error
};

LockPlace inspectLock(const QByteArray& name) {
    LockPlace out;
    struct ::stat st {};
    if (::lstat(name.constData(), &st) != 0) {
        if (errno != ENOENT) {
            out.kind = LockPlace::Unknown;
            out.error = errno;
        }
        return out;
    }
    out.owner = st.st_uid;
    if (!S_ISREG(st.st_mode)) {
        out.kind = LockPlace::NotALock;
        out.what = S_ISDIR(st.st_mode)   ? "una cartella"
                   : S_ISLNK(st.st_mode) ? "un collegamento"
                                         : "un file speciale (non un file comune)";
        out.that = S_ISDIR(st.st_mode) ? "quella cartella" : S_ISLNK(st.st_mode) ? "quel collegamento" : "quel file";
        return out;
    }
    // Never through a link, and never waiting (a pipe put there meanwhile).
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ELOOP) return out;  // removed or replaced meanwhile: asked again
        out.kind = errno == EACCES ? LockPlace::Unreadable : LockPlace::Unknown;
        out.error = errno;
        return out;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return out;  // replaced meanwhile: asked again
    }
    out.owner = st.st_uid;
    // A copy that runs holds its lock file under flock(), as one making it does
    // before it has written a byte; only a file system that takes no flock()
    // (some network disks) leaves this unknown.
    int locked = 0;
    do {
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0 && errno == EWOULDBLOCK) {
        ::close(fd);
        out.kind = LockPlace::Running;
        return out;
    }
    const bool flocked = locked == 0;
    QByteArray content(4096, '\0');
    qsizetype got = 0;
    while (got < content.size()) {
        const ssize_t n = ::pread(fd, content.data() + got, size_t(content.size() - got), got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            out.kind = LockPlace::Unknown;
            out.error = errno;
            ::close(fd);
            return out;
        }
        if (n == 0) break;
        got += n;
    }
    content.truncate(got);
    switch (writerOf(content)) {
    case Writer::Lives:
        ::close(fd);
        out.kind = LockPlace::Running;
        return out;
    case Writer::Gone:
        out.writerGone = true;
        break;
    case Writer::Elsewhere:
    case Writer::Unnamed:
        // Without flock() a copy making its file now cannot be told from an
        // empty one, nor one of another machine that runs from a shared disk.
        if (!flocked) {
            ::close(fd);
            out.kind = LockPlace::Running;
            return out;
        }
        break;
    }
    out.kind = LockPlace::Left;
    out.fd = fd;
    return out;
}

// Removes the lock file `place` holds open, if it is still the one at `name`
// (no other copy can remove it meanwhile: each takes the file's flock() first).
// 0, or the system's error; ENOENT when another file is there now.
int removeLeftLock(const QByteArray& name, LockPlace& place) {
    struct ::stat held {};
    struct ::stat now {};
    int error = 0;
    if (::fstat(place.fd, &held) != 0 || ::lstat(name.constData(), &now) != 0)
        error = errno;
    else if (now.st_dev != held.st_dev || now.st_ino != held.st_ino)
        error = ENOENT;
    else if (::unlink(name.constData()) != 0)
        error = errno;
    ::close(place.fd);
    place.fd = -1;
    return error;
}

// The bytes of a lock file of this process, as QLockFile writes them.
QByteArray lockFileContent() {
    return QByteArray::number(QCoreApplication::applicationPid()) + '\n' +
           QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8() + '\n' +
           QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId() + '\n' +
           QSysInfo::bootUniqueId() + '\n';
}

// Why no lock file can be made at `name`, asked again of the system: a file is
// made there and a lock file's bytes written into it, then it is removed. 0 when
// that succeeds now. Held under flock() meanwhile, as a lock file being made is,
// so a copy starting at the same moment does not take it for a lock left behind.
int lockWriteError(const QByteArray& name) {
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0) return errno;
    ::flock(fd, LOCK_EX | LOCK_NB);
    const QByteArray bytes = lockFileContent();
    int error = 0;
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0 ? errno : ENOSPC;
            break;
        }
        done += n;
    }
    ::unlink(name.constData());
    ::close(fd);
    return error;
}

const char* const kNoStart = "Attenzione: Kavelto non si pu\u00f2 avviare da questa cartella.\n\r\n\r";
// The lock file, by its full path, and what it is for.
const char* const kLockFile =
    "il file\n%1\nche impedisce a due copie del programma di lavorare insieme sugli stessi archivi";

QString runningCopyText() {
    return QString::fromUtf8(
        "Attenzione: Kavelto \u00e8 gi\u00e0 in esecuzione da questa cartella.\n\r\n\r"
        "Chiudere l'altra copia del programma prima di avviarne una nuova.");
}

// True when `folder` is this user's own: the user gives it back its write
// permission, no administrator is needed.
bool ownFolder(const QString& folder) {
    struct ::stat st {};
    return ::stat(QFile::encodeName(folder).constData(), &st) == 0 && st.st_uid == ::geteuid();
}

// What the user types to write again in a folder of the user's own whose write
// permission was taken away.
QString ownFolderAdvice(const QString& folder, const char* after) {
    return QString::fromUtf8("Dare all'utente il permesso di scrivere nella cartella con il comando\n  chmod u+w %1\n"
                             "poi avviare di nuovo il programma%2.")
        .arg(shellQuoted(folder), QString::fromUtf8(after));
}

// What an administrator types to give `folder` to this user.
QString giveFolderAdvice(const QString& folder) {
    if (ownFolder(folder)) return ownFolderAdvice(folder, "");
    return QString::fromUtf8(
               "Un amministratore assegna la cartella all'utente \"%1\" con il comando\n  sudo chown %1 %2\n"
               "poi avviare di nuovo il programma.")
        .arg(userName(), shellQuoted(folder));
}

QString readOnlyAdvice() {
    return QString::fromUtf8(
        "Il programma deve poter scrivere nella sua cartella: collegare il disco in modo che si possa scrivere, "
        "poi avviare di nuovo il programma.");
}

// Removing a lock file loses nothing: it holds no data of the workshop.
QString removeAdvice(const QString& path, bool writerGone) {
    const QString command = QString::fromUtf8("un amministratore toglie il file con il comando\n  sudo rm %1\n"
                                              "poi avviare di nuovo il programma. Il file non contiene dati "
                                              "dell'officina.")
                                .arg(shellQuoted(path));
    return writerGone ? command.left(1).toUpper() + command.mid(1)
                      : QString::fromUtf8("Se nessuna copia del programma \u00e8 aperta, ") + command;
}

// The lock file at `path` that no copy of this machine that runs holds, and
// that the system did not let this user remove (`error`).
QString leftLockText(const QString& path, const LockPlace& place, int error) {
    const QString folder = QFileInfo(path).absolutePath();
    const QString owner = accountName(place.owner);
    const QString whose =
        place.writerGone
            ? QString::fromUtf8("Lo ha lasciato il programma avviato come utente \"%1\", che non \u00e8 pi\u00f9 in "
                                "esecuzione.")
                  .arg(owner)
            : QString::fromUtf8("Il file \u00e8 dell'utente \"%1\" e nessuna copia del programma lo tiene aperto "
                                "su questo computer.")
                  .arg(owner);
    QString why;
    QString advice;
    struct ::stat st {};
    if (error == EACCES) {
        why = QString::fromUtf8("l'utente \"%1\" non ha il permesso di scrivere nella cartella %2")
                  .arg(userName(), folder);
        // Once the folder is this user's, the program removes the file itself.
        if (ownFolder(folder))
            advice = ownFolderAdvice(folder, ", che toglie da s\u00e9 il file rimasto");
        else
            advice = QString::fromUtf8(
                     "Un amministratore assegna la cartella all'utente \"%1\" con il comando\n  sudo chown %1 %2\n"
                     "poi avviare di nuovo il programma, che toglie da s\u00e9 il file rimasto.")
                     .arg(userName(), shellQuoted(folder));
    } else if (error == EROFS) {
        why = QString::fromUtf8("il disco \u00e8 in sola lettura");
        advice = readOnlyAdvice();
    } else {
        if (error == EPERM && ::stat(QFile::encodeName(folder).constData(), &st) == 0 && (st.st_mode & S_ISVTX))
            why = QString::fromUtf8("nella cartella %1 ogni utente pu\u00f2 togliere solo i propri file").arg(folder);
        else
            why = QString::fromUtf8("il sistema risponde: %1").arg(qt_error_string(error));
        advice = removeAdvice(path, place.writerGone);
    }
    return QString::fromUtf8(kNoStart) +
           QString::fromUtf8("Nella cartella \u00e8 rimasto ") + QString::fromUtf8(kLockFile).arg(path) +
           QString::fromUtf8(". %1 Il programma non pu\u00f2 toglierlo: %2.\n\r\n\r%3").arg(whose, why, advice);
}

// What stands at the lock file's place, and keeps the program from starting.
QString lockPlaceText(const QString& path, const LockPlace& place) {
    switch (place.kind) {
    case LockPlace::Unreadable:
        return QString::fromUtf8(kNoStart) + QString::fromUtf8("Nella cartella c'\u00e8 ") +
               QString::fromUtf8(kLockFile).arg(path) +
               QString::fromUtf8(
                   ". Il file \u00e8 dell'utente \"%1\" e l'utente \"%2\" non ha il permesso di leggerlo: il "
                   "programma non pu\u00f2 sapere se quella copia \u00e8 ancora in esecuzione.\n\r\n\r%3")
                   .arg(accountName(place.owner), userName(), removeAdvice(path, false));
    case LockPlace::NotALock:
        return QString::fromUtf8(kNoStart) +
               QString::fromUtf8(
                   "Al posto del file\n%1\nche impedisce a due copie del programma di lavorare insieme sugli "
                   "stessi archivi, c'\u00e8 %2, che il programma non ha creato e lascia com'\u00e8. Spostare "
                   "altrove %3, poi avviare di nuovo il programma.")
                   .arg(path, QString::fromUtf8(place.what), QString::fromUtf8(place.that));
    case LockPlace::Unknown:
        return QString::fromUtf8(kNoStart) + QString::fromUtf8("Il programma non riesce a leggere ") +
               QString::fromUtf8(kLockFile).arg(path) +
               QString::fromUtf8(": il sistema risponde: %1.\n\r\n\rAvviare di nuovo il programma.")
                   .arg(qt_error_string(place.error));
    default:
        return runningCopyText();
    }
}

// No lock file can be made at `path`: the system's reason (`error`), in words,
// and what to do.
QString lockNotMadeText(const QString& path, int error) {
    const QString folder = QFileInfo(path).absolutePath();
    QString why;
    QString advice;
    switch (error) {
    case EACCES:
    case EPERM:
        why = QString::fromUtf8("l'utente \"%1\" non ha il permesso di scrivere nella cartella %2")
                  .arg(userName(), folder);
        advice = giveFolderAdvice(folder);
        break;
    case EROFS:
        why = QString::fromUtf8("il disco \u00e8 in sola lettura");
        advice = readOnlyAdvice();
        break;
    case ENOSPC:
        why = QString::fromUtf8("il disco \u00e8 pieno");
        advice = QString::fromUtf8("Liberare spazio sul disco, poi avviare di nuovo il programma.");
        break;
    case EDQUOT:
        why = QString::fromUtf8("l'utente \"%1\" ha esaurito lo spazio che gli \u00e8 concesso sul disco")
                  .arg(userName());
        advice = QString::fromUtf8(
            "Liberare spazio sul disco, o chiedere a un amministratore di concederne di pi\u00f9, poi avviare di "
            "nuovo il programma.");
        break;
    case EFBIG:
        why = QString::fromUtf8(
                  "il file supererebbe la dimensione massima che l'utente \"%1\" pu\u00f2 scrivere, il limite "
                  "impostato con ulimit -f")
                  .arg(userName());
        advice = QString::fromUtf8(
            "Togliere il limite (nel terminale: ulimit -f unlimited, poi avviare di nuovo il programma da quel "
            "terminale); se lo fissa l'amministratore (in /etc/security/limits.conf), chiedergli di toglierlo.");
        break;
    default:
        why = error == 0 ? QString::fromUtf8("il sistema non lo ha permesso")
                         : QString::fromUtf8("il sistema risponde: %1").arg(qt_error_string(error));
        advice = QString::fromUtf8("Avviare di nuovo il programma.");
        break;
    }
    return QString::fromUtf8(kNoStart) + QString::fromUtf8("Il programma non riesce a creare ") +
           QString::fromUtf8(kLockFile).arg(path) + QString::fromUtf8(": %1.\n\r\n\r%2").arg(why, advice);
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

bool takeProgramLock(QLockFile& lock, QString* refusal) {
    lock.setStaleLockTime(0);
    const QString path = lock.fileName();
    const QByteArray name = QFile::encodeName(path);
    // What stands in the way when no attempt succeeds: a copy that keeps
    // making the file anew is one starting now.
    QString why = runningCopyText();
    for (int attempt = 0; attempt < 3; ++attempt) {
        // tryLock removes by itself the lock of a copy of this machine that no
        // longer runs, when this user may write that file.
        if (lock.tryLock(0)) return true;
        if (lock.error() != QLockFile::LockFailedError) {
            // No lock file can be made: the program does not start without one,
            // or a second copy could start beside it.
            const int error = lockWriteError(name);
            if (error == EEXIST) continue;  // one made meanwhile: asked again
            why = lockNotMadeText(path, error);
            if (error == 0) continue;  // it can be made now
            break;
        }
        LockPlace place = inspectLock(name);
        if (place.kind == LockPlace::Free) continue;
        if (place.kind != LockPlace::Left) {
            why = lockPlaceText(path, place);
            break;
        }
        // Left by a copy that no longer runs, of this user or another (root's,
        // after a run with sudo): the folder's write permission lets it go.
        const int error = removeLeftLock(name, place);
        if (error == 0 || error == ENOENT) continue;
        why = leftLockText(path, place, error);
        break;
    }
    if (refusal) *refusal = why;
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
