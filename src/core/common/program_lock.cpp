#include "common/program_lock.h"

#include "install/words.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSysInfo>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "common/record_file.h"
#include "common/save_file.h"

namespace kv {

ProgramLock::FlockCall ProgramLock::flockCall = ::flock;
ProgramLock::StepHook ProgramLock::stepHook = nullptr;

namespace {

const char kLockName[] = "Kavelto.lock";
// The beginning of the temporary names lock files are written under.
const char kTemporaryPrefix[] = ".Kavelto.lock.";
// Attempts at the lock: each one after the first follows a lock removed, or one
// made by another copy meanwhile. A lock made anew at every attempt is that of a
// copy starting now.
constexpr int kAttempts = 16;
// makeLock: the temporary file went, or another copy's start examines it; the
// lock is looked at again.
constexpr int kAgain = -1;

// The name of the user the program runs as, as `id -un` gives it.
QString userName() {
    const std::string name = install::userName(::geteuid());
    if (name != std::to_string(::geteuid())) return QString::fromStdString(name);
    const QString user = qEnvironmentVariable("USER");
    return user.trimmed().isEmpty() ? QStringLiteral("<utente>") : user;
}

// `path` between single quotes, as the shell takes it back.
QString shellQuoted(const QString& path) {
    return QFile::decodeName(QByteArray::fromStdString(install::shellQuoted(QFile::encodeName(path).toStdString())));
}

// flock() through the lock's own call, asked again when a signal cuts it short.
int flockOf(int fd, int operation) {
    int result = 0;
    do {
        result = ProgramLock::flockCall(fd, operation);
    } while (result != 0 && errno == EINTR);
    return result;
}

// Tells the test's hook, if any, that the taking of the lock is at `step`.
void reached(ProgramLock::Step step) {
    if (ProgramLock::stepHook) ProgramLock::stepHook(step);
}

bool sameFile(const struct ::stat& a, const struct ::stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Removes `name` from the folder `dir` if it names the file open at `fd`. 0, or
// the system's error; ENOENT when another file, or none, is there now.
int removeIfHeld(int dir, const char* name, int fd) {
    struct ::stat held {};
    struct ::stat now {};
    if (::fstat(fd, &held) != 0 || ::fstatat(dir, name, &now, AT_SYMLINK_NOFOLLOW) != 0) return errno;
    if (!sameFile(held, now)) return ENOENT;
    return ::unlinkat(dir, name, 0) == 0 ? 0 : errno;
}

// The first bytes of the regular file open at `fd`, 4096 at most (a lock file
// holds five short lines); false, with errno, when it cannot be read.
bool readHead(int fd, QByteArray* content) {
    content->resize(4096);
    qsizetype got = 0;
    while (got < content->size()) {
        const ssize_t n = ::pread(fd, content->data() + got, size_t(content->size() - got), got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        got += n;
    }
    content->truncate(got);
    return true;
}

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

// What stands at the lock file's place.
struct LockPlace {
    enum Kind {
        Free,        // nothing: the lock is made
        Running,     // a copy that runs holds it (where no flock() is taken: a
                     // process that may be that copy, or a copy making it now)
        Left,        // a lock no copy that runs holds: it is to be removed
        Unreadable,  // a file this user may not read: who holds it is not known
        NotALock,    // a folder, a link, a pipe: nothing the program made
        Unknown,     // the system did not let it be read (error)
    } kind = Free;
    bool writerGone = false;  // Left: the copy of this machine that wrote it no longer runs
    uid_t owner = 0;          // the file's owner
    const char* what = "";    // NotALock: what stands there, in words
    const char* that = "";    // NotALock: the same, named again
    int fd = -1;              // Left: the file, open (under this process's flock), until removed
    int error = 0;            // Unknown: the system's error
};

// `place`, named as what `st` shows stands there.
void nameWhatStands(const struct ::stat& st, LockPlace* place) {
    place->kind = LockPlace::NotALock;
    place->owner = st.st_uid;
    place->what = S_ISDIR(st.st_mode)   ? "una cartella"
                  : S_ISLNK(st.st_mode) ? "un collegamento"
                                        : "un file speciale (non un file comune)";
    place->that = S_ISDIR(st.st_mode) ? "quella cartella" : S_ISLNK(st.st_mode) ? "quel collegamento" : "quel file";
}

// What stands at the lock file's place in the folder `dir`. Only a regular file
// is opened, and never through a link or in a way that could wait (a pipe put
// there meanwhile): what else stands there is named as it stands.
LockPlace inspectLock(int dir) {
    LockPlace out;
    struct ::stat st {};
    if (::fstatat(dir, kLockName, &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT) {
            out.kind = LockPlace::Unknown;
            out.error = errno;
        }
        return out;
    }
    out.owner = st.st_uid;
    if (!S_ISREG(st.st_mode)) {
        nameWhatStands(st, &out);
        return out;
    }
    const int fd = ::openat(dir, kLockName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ELOOP) return out;  // removed or replaced meanwhile: asked again
        out.kind = errno == EACCES ? LockPlace::Unreadable : LockPlace::Unknown;
        out.error = errno;
        return out;
    }
    if (::fstat(fd, &st) != 0) {
        out.kind = LockPlace::Unknown;
        out.error = errno;
        ::close(fd);
        return out;
    }
    if (!S_ISREG(st.st_mode)) {
        // Put there meanwhile: named, never read.
        ::close(fd);
        nameWhatStands(st, &out);
        return out;
    }
    out.owner = st.st_uid;
    reached(ProgramLock::Step::Found);
    // A copy that runs holds its lock file under flock(), from before the file
    // has its name; only a file system that takes no flock() (some network
    // disks) leaves this unknown.
    const bool flocked = flockOf(fd, LOCK_EX | LOCK_NB) == 0;
    if (!flocked && errno == EWOULDBLOCK) {
        ::close(fd);
        out.kind = LockPlace::Running;
        return out;
    }
    QByteArray content;
    if (flocked) {
        // No copy holds it, whatever process its number names now. Its lines
        // only tell whether the copy that wrote it is known to have ended.
        out.writerGone = readHead(fd, &content) && writerOf(content) == Writer::Gone;
    } else {
        if (!readHead(fd, &content)) {
            out.kind = LockPlace::Unknown;
            out.error = errno;
            ::close(fd);
            return out;
        }
        switch (writerOf(content)) {
        case Writer::Gone:
            out.writerGone = true;
            break;
        case Writer::Lives:
        case Writer::Elsewhere:
        case Writer::Unnamed:
            // Without flock() a copy that runs cannot be told from a process
            // that took its number, a copy of an earlier version making its file
            // now from an empty one, nor one of another machine that runs from a
            // shared disk.
            ::close(fd);
            out.kind = LockPlace::Running;
            return out;
        }
    }
    out.kind = LockPlace::Left;
    out.fd = fd;
    return out;
}

// The bytes of a lock file of this process, as QLockFile writes them.
QByteArray lockFileContent() {
    return QByteArray::number(QCoreApplication::applicationPid()) + '\n' +
           QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8() + '\n' +
           QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId() + '\n' + QSysInfo::bootUniqueId() +
           '\n';
}

// Makes the lock file in the folder `dir`: written whole under a temporary name,
// put under flock(), then linked to the lock's name, which fails when a lock is
// there; so no copy ever meets a lock file half made, or one not held. 0, with
// the file open at `held`; EEXIST when a lock is there; kAgain when it is to be
// looked at again; or the system's error.
int makeLock(int dir, int* held) {
    const QByteArray temporary = kTemporaryPrefix + QByteArray::number(QCoreApplication::applicationPid()) + '.' +
                                 QByteArray::number(QRandomGenerator::system()->generate64(), 36);
    const char* const name = temporary.constData();
    const int fd = ::openat(dir, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0) return errno == EEXIST ? kAgain : errno;
    const auto fail = [&](int error) {
        removeIfHeld(dir, name, fd);
        ::close(fd);
        return error;
    };
    QString why;
    int error = 0;
    if (!writeEvery(::write, fd, lockFileContent(), &why, &error)) return fail(error);
    reached(ProgramLock::Step::Made);
    // Another copy's start examines it for a file left behind, and removes it:
    // a new one is made. A file system that takes no flock() at all leaves the
    // file held open alone.
    if (flockOf(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) return fail(kAgain);
    reached(ProgramLock::Step::Locked);
    if (::linkat(dir, name, dir, kLockName, 0) != 0) {
        error = errno;
        // Removed meanwhile, as one left behind: a copy ended while making it.
        if (error == ENOENT) return fail(kAgain);
        if (error == EPERM || error == EOPNOTSUPP || error == ENOSYS || error == EMLINK) {
            // A file system without hard links (a USB stick's FAT): the file is
            // renamed to the lock's name instead, never over a lock there.
            if (::renameat2(dir, name, dir, kLockName, RENAME_NOREPLACE) == 0) {
                *held = fd;
                return 0;
            }
            if (errno == EEXIST) return fail(EEXIST);
            if (errno == ENOENT) return fail(kAgain);
            if (errno == EINVAL || errno == ENOSYS) error = EOPNOTSUPP;
        }
        return fail(error);
    }
    removeIfHeld(dir, name, fd);
    *held = fd;
    return 0;
}

// Removes the temporary files of copies ended between making their lock file
// and linking it: this user's regular files named ".Kavelto.lock.*" in the folder
// `dir` that no one holds under flock() (where the file system takes none, those
// whose copy has ended). A copy making its lock file now holds it, or loses to
// the lock taken already.
void removeLeftTemporaries(int dir) {
    const int listed = ::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listed < 0) return;
    DIR* list = ::fdopendir(listed);
    if (!list) {
        ::close(listed);
        return;
    }
    std::vector<QByteArray> names;
    while (const struct ::dirent* entry = ::readdir(list)) {
        const QByteArray name(entry->d_name);
        if (name.size() > qsizetype(sizeof kTemporaryPrefix - 1) && name.startsWith(kTemporaryPrefix))
            names.push_back(name);
    }
    ::closedir(list);
    const uid_t me = ::geteuid();
    for (const QByteArray& name : names) {
        struct ::stat st {};
        if (::fstatat(dir, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) || st.st_uid != me)
            continue;
        const int fd = ::openat(dir, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) continue;
        bool left = false;
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == me) {
            if (flockOf(fd, LOCK_EX | LOCK_NB) == 0) {
                left = true;
            } else if (errno != EWOULDBLOCK) {
                QByteArray content;
                left = readHead(fd, &content) && writerOf(content) == Writer::Gone;
            }
        }
        if (left) removeIfHeld(dir, name.constData(), fd);
        ::close(fd);
    }
}

const char* const kNoStart = "Attenzione: Kavelto non si pu\u00f2 avviare da questa cartella.\n\r\n\r";
// The lock file, by its full path, and what it is for.
const char* const kLockFile =
    "il file\n%1\nche impedisce a due copie del programma di lavorare insieme sugli stessi archivi";

// True when the folder (`st`, as the opened folder shows it; null when unknown)
// is this user's own: the user gives it back its write permission, no
// administrator is needed.
bool ownFolder(const struct ::stat* st) { return st && st->st_uid == ::geteuid(); }

// What the user types to write again in a folder of the user's own whose write
// permission was taken away.
QString ownFolderAdvice(const QString& folder, const char* after) {
    return QString::fromUtf8(
               "Dare all'utente il permesso di scrivere nella cartella con il comando\n  chmod u+w %1\n"
               "poi avviare di nuovo il programma%2.")
        .arg(shellQuoted(folder), QString::fromUtf8(after));
}

// What an administrator types to give `folder` to this user.
QString giveFolderAdvice(const QString& folder, const struct ::stat* st) {
    if (ownFolder(st)) return ownFolderAdvice(folder, "");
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
    const QString command = QString::fromUtf8(
                                "un amministratore toglie il file con il comando\n  sudo rm %1\n"
                                "poi avviare di nuovo il programma. Il file non contiene dati "
                                "dell'officina.")
                                .arg(shellQuoted(path));
    return writerGone ? command.left(1).toUpper() + command.mid(1)
                      : QString::fromUtf8("Se nessuna copia del programma \u00e8 aperta, ") + command;
}

// The lock file at `path` that no copy of this machine that runs holds, and
// that the system did not let this user remove (`error`), in the folder `st`.
QString leftLockText(const QString& path, const LockPlace& place, int error, const struct ::stat* st) {
    const QString folder = QFileInfo(path).absolutePath();
    const QString owner = accountName(place.owner);
    const QString whose =
        place.writerGone ? QString::fromUtf8(
                               "Lo ha lasciato il programma avviato come utente \"%1\", che non \u00e8 pi\u00f9 in "
                               "esecuzione.")
                               .arg(owner)
                         : QString::fromUtf8(
                               "Il file \u00e8 dell'utente \"%1\" e nessuna copia del programma lo tiene aperto "
                               "su questo computer.")
                               .arg(owner);
    QString why;
    QString advice;
    if (error == EACCES) {
        why = QString::fromUtf8("l'utente \"%1\" non ha il permesso di scrivere nella cartella %2")
                  .arg(userName(), folder);
        // Once the folder is this user's, the program removes the file itself.
        if (ownFolder(st))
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
        if (error == EPERM && st && (st->st_mode & S_ISVTX))
            why = QString::fromUtf8("nella cartella %1 ogni utente pu\u00f2 togliere solo i propri file").arg(folder);
        else
            why = QString::fromUtf8("il sistema risponde: %1").arg(qt_error_string(error));
        advice = removeAdvice(path, place.writerGone);
    }
    return QString::fromUtf8(kNoStart) + QString::fromUtf8("Nella cartella \u00e8 rimasto ") +
           QString::fromUtf8(kLockFile).arg(path) +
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
// and what to do, in the folder `st` (null when it could not be opened).
QString lockNotMadeText(const QString& path, int error, const struct ::stat* st) {
    const QString folder = QFileInfo(path).absolutePath();
    QString why;
    QString advice;
    switch (error) {
    case EACCES:
    case EPERM:
        why = QString::fromUtf8("l'utente \"%1\" non ha il permesso di scrivere nella cartella %2")
                  .arg(userName(), folder);
        advice = giveFolderAdvice(folder, st);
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
            "Aprire un nuovo terminale e avviare di nuovo il programma da l\u00ec: il limite impostato con ulimit -f "
            "vale solo per il terminale in cui \u00e8 stato dato, dove un utente spesso non lo pu\u00f2 pi\u00f9 "
            "togliere. Se il limite c'\u00e8 anche nel nuovo terminale, lo fissa l'amministratore (in "
            "/etc/security/limits.conf): chiedergli di toglierlo.");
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

QString runningCopyText() {
    return QString::fromUtf8(
        "Attenzione: Kavelto \u00e8 gi\u00e0 in esecuzione da questa cartella.\n\r\n\r"
        "Chiudere l'altra copia del programma prima di avviarne una nuova.");
}

ProgramLock::ProgramLock(const QString& folder) : folder_(folder) {}

ProgramLock::~ProgramLock() {
    unlock();
    if (dirFd_ >= 0) ::close(dirFd_);
}

QString ProgramLock::path() const {
    return (folder_.endsWith(QLatin1Char('/')) ? folder_ : folder_ + QLatin1Char('/')) + QString::fromLatin1(kLockName);
}

void ProgramLock::unlock() {
    if (fd_ < 0) return;
    removeIfHeld(dirFd_, kLockName, fd_);
    ::close(fd_);
    fd_ = -1;
}

bool takeProgramLock(ProgramLock& lock, QString* refusal) {
    if (lock.isLocked()) return true;
    const QString path = lock.path();
    const auto refuse = [refusal](const QString& why) {
        if (refusal) *refusal = why;
        return false;
    };
    // The folder, opened once: every name below is taken in it, never by its
    // path again. A folder this user may write but not list is used all the same.
    if (lock.dirFd_ < 0) {
        const QByteArray folder = QFile::encodeName(lock.folder_);
        lock.dirFd_ = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (lock.dirFd_ < 0 && errno == EACCES)
            lock.dirFd_ = ::open(folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (lock.dirFd_ < 0) return refuse(lockNotMadeText(path, errno, nullptr));
    }
    const int dir = lock.dirFd_;
    struct ::stat folderStat {};
    const struct ::stat* folder = ::fstat(dir, &folderStat) == 0 ? &folderStat : nullptr;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        LockPlace place = inspectLock(dir);
        switch (place.kind) {
        case LockPlace::Free: {
            int held = -1;
            const int error = makeLock(dir, &held);
            if (error == 0) {
                lock.fd_ = held;
                removeLeftTemporaries(dir);
                return true;
            }
            if (error == EEXIST || error == kAgain) continue;  // one made meanwhile: looked at again
            // No lock file can be made: the program does not start without one,
            // or a second copy could start beside it.
            return refuse(lockNotMadeText(path, error, folder));
        }
        case LockPlace::Left: {
            // Left by a copy that no longer runs, of this user or another (root's,
            // after a run with sudo): the folder's write permission lets it go.
            // No other copy removes it meanwhile: each holds its flock() first.
            const int error = removeIfHeld(dir, kLockName, place.fd);
            ::close(place.fd);
            if (error == 0 || error == ENOENT) continue;
            return refuse(leftLockText(path, place, error, folder));
        }
        case LockPlace::Running:
            return refuse(runningCopyText());
        default:
            return refuse(lockPlaceText(path, place));
        }
    }
    return refuse(runningCopyText());
}

}  // namespace kv
