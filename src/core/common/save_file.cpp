#include "common/save_file.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include "common/disk_sync.h"
#include "install/write_all.h"

namespace kv {
namespace {
std::function<SaveFault(const QString&)>& fault() {
    static std::function<SaveFault(const QString&)> f;
    return f;
}
std::function<void(const QString&)>& unconfirmedListener() {
    static std::function<void(const QString&)> l;
    return l;
}
std::function<ssize_t(int, const void*, size_t)>& testWrite() {
    static std::function<ssize_t(int, const void*, size_t)> w;
    return w;
}
// The reason of the last failed save of each file, by its full path.
QHash<QString, int>& saveErrors() {
    static QHash<QString, int> errors;
    return errors;
}
QString fileKey(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

// The sync of a save: the system's own (its data only when `dataOnly`), or a
// test's `injected` error standing for the system's answer.
SyncCall saveSync(bool dataOnly, int injected) {
    return [dataOnly, injected](int fd) {
        if (injected != 0) {
            errno = injected;
            return -1;
        }
#if defined(Q_OS_LINUX)
        return dataOnly ? ::fdatasync(fd) : ::fsync(fd);
#else
        (void)dataOnly;
        return ::fsync(fd);
#endif
    };
}

// Puts the bytes of the file open on `fd` on the disk, by the one rule of a
// sync (syncThrough): a refusal is a failure, with its reason in `why`.
bool syncNewFile(int fd, SaveFault fault, QString* why) {
    const int injected = fault == SaveFault::SyncFails         ? EIO
                         : fault == SaveFault::SyncReadOnly    ? EROFS
                         : fault == SaveFault::SyncUnsupported ? EINVAL
                                                               : 0;
    const int error = syncThrough(saveSync(true, injected), fd);
    if (error == 0) return true;
    *why = qt_error_string(error);
    return false;
}

// Puts the list of names of the folder of `path` on the disk, so that a file just
// put in place there stays after a power cut, by the one folder sync
// (syncFolder). A refusal is a failure, with its reason in `why`.
bool syncFolderOf(const QString& path, SaveFault fault, QString* why) {
    // A link is replaced in its target's folder.
    QString file = QFileInfo(path).canonicalFilePath();
    if (file.isEmpty()) file = path;
    const int injected = fault == SaveFault::FolderSyncFails         ? EIO
                         : fault == SaveFault::FolderSyncReadOnly    ? EROFS
                         : fault == SaveFault::FolderSyncUnsupported ? EINVAL
                                                                     : 0;
    RecordFileCalls calls = RecordFileCalls::system();
    calls.fsync = saveSync(false, injected);
    return syncFolder(QFileInfo(file).absolutePath(), calls, why);
}

}  // namespace

bool writeEvery(const std::function<ssize_t(int, const void*, size_t)>& write, int fd, const QByteArray& bytes,
                QString* why, int* error) {
    bool tookNothing = false;
    const int code = install::writeAll(write, fd, bytes.constData(), static_cast<size_t>(bytes.size()), &tookNothing);
    if (code == 0) return true;
    *error = tookNothing ? 0 : code;
    *why = tookNothing ? QStringLiteral("nothing written") : qt_error_string(code);
    return false;
}

void failWritesPastTheFileSizeLimit() {
    // Ignored, the signal leaves the write to fail with EFBIG, which every save
    // reports as it reports a full disk.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, nullptr);
}

int lastSaveError(const QString& path) { return saveErrors().value(fileKey(path)); }

void setLastSaveError(const QString& path, int error) {
    if (error == 0)
        saveErrors().remove(fileKey(path));
    else
        saveErrors().insert(fileKey(path), error);
}

void setSaveFileWrite(std::function<ssize_t(int, const void*, size_t)> write) { testWrite() = std::move(write); }

void setSaveFileFault(std::function<SaveFault(const QString&)> f) { fault() = std::move(f); }

void setSaveFileFault(std::nullptr_t) { fault() = nullptr; }

void setSaveFileFault(std::function<bool(const QString&)> allow) {
    if (!allow) {
        fault() = nullptr;
        return;
    }
    fault() = [allow = std::move(allow)](const QString& path) {
        return allow(path) ? SaveFault::None : SaveFault::DiskFull;
    };
}

bool saveWholeFile(const QString& path, const QByteArray& bytes, QString* error) {
    setLastSaveError(path, 0);
    const SaveFault injected = fault() ? fault()(path) : SaveFault::None;
    switch (injected) {
    case SaveFault::None:
    case SaveFault::SyncFails:
    case SaveFault::SyncReadOnly:
    case SaveFault::SyncUnsupported:
    case SaveFault::FolderSyncFails:
    case SaveFault::FolderSyncReadOnly:
    case SaveFault::FolderSyncUnsupported:
    case SaveFault::FileSizeLimit:
        break;
    case SaveFault::ReadOnlyFolder:
        if (error) *error = QStringLiteral("Permission denied");
        setLastSaveError(path, EACCES);
        return false;
    case SaveFault::DiskFull:
        if (error) *error = QStringLiteral("No space left on device");
        setLastSaveError(path, ENOSPC);
        return false;
    }
    QSaveFile f(path);
    // Unbuffered: every write reaches the file system at once, so a full disk fails
    // the write itself. Through Qt's write buffer a file of up to 16 KiB would only
    // be written when commit() flushes it, and Qt 6.4 commits even when that flush
    // fails, leaving an empty file behind a success.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        if (error) *error = f.errorString();
        return false;
    }
    // The bytes go to the new file by the system's own call, so that a refusal
    // comes with its reason's number (EFBIG for the limit on file sizes), which
    // the message of the failure tells the cause by. Qt's write would give a
    // write the system cuts short as a count of bytes short, with no reason.
    std::function<ssize_t(int, const void*, size_t)> write = [](int fd, const void* data, size_t size) {
        return ::write(fd, data, size);
    };
    if (testWrite()) write = testWrite();
    if (injected == SaveFault::FileSizeLimit)
        write = [](int, const void*, size_t) -> ssize_t {
            errno = EFBIG;
            return -1;
        };
    QString why;
    int code = 0;
    if (!writeEvery(write, f.handle(), bytes, &why, &code) || f.error() != QFileDevice::NoError) {
        if (error) *error = why.isEmpty() ? f.errorString() : why;
        setLastSaveError(path, code);
        f.cancelWriting();
        return false;
    }
    // The new file goes on the disk before it replaces the old one: the commit
    // syncs too, but takes no notice of a sync that fails, and would put a file
    // the disk may not hold in the old one's place.
    if (!syncNewFile(f.handle(), injected, &why)) {
        if (error) *error = why;
        f.cancelWriting();
        return false;
    }
    if (!f.commit()) {
        if (error) *error = f.errorString();
        return false;
    }
    // The new file is in place whatever the folder's sync answers: the caller goes
    // on with the new content, and the user hears that it is not yet confirmed.
    if (!syncFolderOf(path, injected, &why)) tellUnconfirmedSave(path);
    return true;
}

void tellUnconfirmedSave(const QString& path) {
    if (unconfirmedListener()) unconfirmedListener()(path);
}

void setUnconfirmedSaveListener(std::function<void(const QString&)> listener) {
    unconfirmedListener() = std::move(listener);
}

QString unconfirmedSaveText(const QString& path) {
    return QString::fromUtf8(
               "Attenzione: il file \"%1\" \u00e8 stato salvato e contiene i nuovi dati, ma il sistema non ha "
               "confermato che il salvataggio resister\u00e0 a un'interruzione di corrente.\n\r\n\r"
               "Si consiglia di ripetere il salvataggio; se il messaggio si ripete, controllare il disco.")
        .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()));
}

QString fileSizeLimitText() {
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        // No limit on this user now (lifted since, or the file system's own
        // largest file): what the limit was cannot be said.
        return QString::fromUtf8("un file ha superato la dimensione massima che il sistema consente di scrivere.");
    // "ulimit -f" counts blocks of 1024 bytes; a limit set in bytes by other
    // means is told in bytes.
    const rlim_t bytes = limit.rlim_cur;
    const QString now = bytes % 1024 == 0
                            ? (bytes == 1024 ? QStringLiteral("1 blocco da 1024 byte")
                                             : QStringLiteral("%1 blocchi da 1024 byte").arg(quint64(bytes / 1024)))
                            : QStringLiteral("%1 byte").arg(quint64(bytes));
    // The limit is not lifted where it was set: bash's "ulimit -f N" lowers the
    // hard limit too, which a user cannot raise again in that shell.
    return QString::fromUtf8(
               "un file ha superato la dimensione massima che questo utente pu\u00f2 scrivere (il limite impostato "
               "con ulimit -f, ora di %1). Aprire un nuovo terminale e avviare di nuovo il programma da l\u00ec: il "
               "limite impostato con ulimit -f vale solo per il terminale in cui \u00e8 stato dato, dove un utente "
               "spesso non lo pu\u00f2 pi\u00f9 togliere. Se il limite c'\u00e8 anche nel nuovo terminale, lo fissa "
               "l'amministratore (in /etc/security/limits.conf): chiedergli di toglierlo.")
        .arg(now);
}

QString fileSizeLimitSentence() {
    QString text = fileSizeLimitText();
    text[0] = text.at(0).toUpper();
    return text;
}

QString saveFailedText(const QString& lead, const QString& path) {
    const QFileInfo file(path);
    if (lastSaveError(path) == EFBIG)
        return lead +
               QString::fromUtf8("\n\r\n\rIl file \"%1\" non \u00e8 stato scritto perch\u00e9 ")
                   .arg(QDir::toNativeSeparators(file.absoluteFilePath())) +
               fileSizeLimitText();
    return lead +
           QString::fromUtf8(
               "\n\r\n\rIl file \"%1\" non \u00e8 stato scritto. Possibili cause: il file \u00e8 aperto in un altro "
               "programma, la cartella \"%2\" non consente la scrittura oppure il disco \u00e8 pieno.")
               .arg(QDir::toNativeSeparators(file.absoluteFilePath()), QDir::toNativeSeparators(file.absolutePath()));
}

QString notSavedText(const QString& what, const QString& path) {
    return saveFailedText(QString::fromUtf8("Attenzione: non \u00e8 stato possibile salvare %1 nel file \"%2\".")
                              .arg(what, QFileInfo(path).fileName()),
                          path);
}

}  // namespace kv
