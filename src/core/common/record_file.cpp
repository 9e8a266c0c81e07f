#include "common/record_file.h"

#include "common/disk_sync.h"
#include "common/save_file.h"
#include "common/undone_save.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <pwd.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "install/read_all.h"

namespace kv {
namespace {

// The journal. Its header, then bytes:
//   0  8  magic "KVJRNL02"
//   8  8  the archive's size before the write (little-endian)
//  16  8  byte position of the write (little-endian)
//  24  4  number of bytes that follow (little-endian): the archive's bytes that the
//         write covers, up to the old end of the file (none for an append at the end)
//  28  4  CRC-32 of bytes 8..27 and of the bytes that follow
// The earlier format held the bytes being written instead:
//   0  8  magic "KVJRNL01"
//   8  8  byte position in the archive (little-endian)
//  16  4  number of bytes (little-endian)
//  20  4  CRC-32 of bytes 8..19 and of the bytes that follow
constexpr char kMagic[8] = {'K', 'V', 'J', 'R', 'N', 'L', '0', '2'};
constexpr int kHeaderSize = 32;
constexpr char kReplayMagic[8] = {'K', 'V', 'J', 'R', 'N', 'L', '0', '1'};
constexpr int kReplayHeaderSize = 24;

// The longest journal of an archive of records of `recordSize` bytes: a write
// covers one record at most, so its journal holds its header and that record's
// bytes (the earlier format's header is the shorter).
qint64 longestJournal(int recordSize) { return kHeaderSize + qint64(recordSize); }

quint32 crc32(const char* data, qint64 size, quint32 crc = 0) {
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (qint64 i = 0; i < size; ++i) crc = table[(crc ^ static_cast<unsigned char>(data[i])) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

void putLE(char* p, quint64 v, int bytes) {
    for (int i = 0; i < bytes; ++i) p[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

quint64 getLE(const char* p, int bytes) {
    quint64 v = 0;
    for (int i = 0; i < bytes; ++i) v |= quint64(static_cast<unsigned char>(p[i])) << (8 * i);
    return v;
}

// What a journal says: the archive's size and bytes before a write, to be put back;
// or, in the earlier format, the bytes of a write, to be written again.
struct JournalEntry {
    bool replay = false;
    qint64 oldSize = 0;
    qint64 position = 0;
    QByteArray bytes;
};

QByteArray journalEntry(qint64 oldSize, qint64 position, const QByteArray& oldBytes) {
    QByteArray out(kHeaderSize, '\0');
    std::copy(kMagic, kMagic + 8, out.data());
    putLE(out.data() + 8, static_cast<quint64>(oldSize), 8);
    putLE(out.data() + 16, static_cast<quint64>(position), 8);
    putLE(out.data() + 24, static_cast<quint64>(oldBytes.size()), 4);
    const quint32 crc = crc32(oldBytes.constData(), oldBytes.size(), crc32(out.constData() + 8, 20));
    putLE(out.data() + 28, crc, 4);
    return out + oldBytes;
}

bool checksumHolds(const QByteArray& entry, int header) {
    const quint32 crc =
        crc32(entry.constData() + header, entry.size() - header, crc32(entry.constData() + 8, header - 12));
    return crc == getLE(entry.constData() + header - 4, 4);
}

// A journal written to its end, for a write of at most a record of `recordSize`
// bytes. A journal cut short by a kill, or damaged, is not complete: the write it
// was made for had not started.
bool parseJournal(const QByteArray& entry, int recordSize, JournalEntry* out) {
    constexpr quint64 kMaxPosition = quint64(std::numeric_limits<qint64>::max()) / 2;
    if (entry.size() >= kHeaderSize && std::equal(kMagic, kMagic + 8, entry.constData())) {
        const quint64 oldSize = getLE(entry.constData() + 8, 8);
        const quint64 pos = getLE(entry.constData() + 16, 8);
        const quint64 size = getLE(entry.constData() + 24, 4);
        if (oldSize > kMaxPosition || pos > oldSize || pos + size > oldSize || size > quint64(recordSize) ||
            quint64(entry.size()) != kHeaderSize + size || !checksumHolds(entry, kHeaderSize))
            return false;
        out->replay = false;
        out->oldSize = static_cast<qint64>(oldSize);
        out->position = static_cast<qint64>(pos);
        out->bytes = entry.mid(kHeaderSize);
        return true;
    }
    if (entry.size() >= kReplayHeaderSize && std::equal(kReplayMagic, kReplayMagic + 8, entry.constData())) {
        const quint64 pos = getLE(entry.constData() + 8, 8);
        const quint64 size = getLE(entry.constData() + 16, 4);
        if (pos > kMaxPosition || size == 0 || size > quint64(recordSize) ||
            quint64(entry.size()) != kReplayHeaderSize + size || !checksumHolds(entry, kReplayHeaderSize))
            return false;
        out->replay = true;
        out->position = static_cast<qint64>(pos);
        out->bytes = entry.mid(kReplayHeaderSize);
        return true;
    }
    return false;
}

QString systemError(int code) { return qt_error_string(code); }

// Writes every byte of `bytes` at the handle's position through the calls in
// use, as writeEvery does (a write cut short goes on with the rest, one that
// takes nothing fails at once); the reason names the call. `error`, when given,
// receives the reason's number (errno), or 0 when there is none.
bool writeWhole(int fd, const QByteArray& bytes, QString* why, int* error = nullptr) {
    int code = 0;
    if (writeEvery(RecordFileCalls::current().write, fd, bytes, why, &code)) return true;
    *why = QStringLiteral("write: ") + *why;
    if (error) *error = code;
    return false;
}

// Lets go a handle that something was written or synced through, once: a close
// is never asked again, since Linux lets the descriptor go whatever it answers
// and its number may already be another file's. A close refused with a reason
// (EIO from a network share, say) is where the system reports what it could
// not put on the disk: what was written or synced through the handle is not
// confirmed, and `why` says so. One that a signal cut short (EINTR) is no
// refusal: every write through such a handle was synced before it, and all
// the close could not finish is writing back what the sync already put on the
// disk. `error`, when given, receives the reason's number.
bool closeWritten(int fd, QString* why, int* error = nullptr) {
    if (RecordFileCalls::current().close(fd) == 0 || errno == EINTR) return true;
    if (error) *error = errno;
    *why = QStringLiteral("close: ") + systemError(errno);
    return false;
}

// Lets go a handle only read through: nothing written through it can be lost,
// and what was read is in hand, checked by its size (and a journal by its
// checksum). A refusal changes neither, and the close is not asked again: the
// descriptor is gone whatever it answers.
void closeRead(int fd) { RecordFileCalls::current().close(fd); }

// Asks the system to put the bytes of the file open on `fd` (the archive or its
// journal) on the disk, through the calls in use, by the one rule of a sync
// (syncThrough). `why` receives the reason of a failure.
bool syncHandle(int fd, QString* why) {
    const int error = syncThrough(RecordFileCalls::current().fsync, fd);
    if (error == 0) return true;
    *why = QStringLiteral("sync: ") + systemError(error);
    return false;
}

// The archive's side, through the calls in use. Each failure names its call and
// the reason that call gave.
qint64 sizeOf(int fd, QString* why) {
    struct ::stat st {};
    if (RecordFileCalls::current().fstat(fd, &st) != 0) {
        *why = QStringLiteral("size: ") + systemError(errno);
        return -1;
    }
    return static_cast<qint64>(st.st_size);
}

bool putAt(int fd, qint64 position, const QByteArray& bytes, QString* why, int* error = nullptr) {
    const RecordFileCalls& calls = RecordFileCalls::current();
    const off_t at = calls.lseek(fd, static_cast<off_t>(position), SEEK_SET);
    if (at != static_cast<off_t>(position)) {
        const int code = at < 0 ? errno : 0;
        *why =
            QStringLiteral("seek: ") + (at < 0 ? systemError(code) : QStringLiteral("the file is at another position"));
        if (error) *error = code;
        return false;
    }
    return writeWhole(fd, bytes, why, error);
}

bool cutTo(int fd, qint64 size, QString* why) {
    const RecordFileCalls& calls = RecordFileCalls::current();
    int r = calls.ftruncate(fd, static_cast<off_t>(size));
    while (r != 0 && errno == EINTR) r = calls.ftruncate(fd, static_cast<off_t>(size));
    if (r == 0) return true;
    *why = QStringLiteral("truncate: ") + systemError(errno);
    return false;
}

// Puts the archive back as a journal of old bytes says it was: those bytes at
// their position, and the old size. `error` receives the number of the reason
// a write of those bytes failed for.
bool rollBack(int fd, const JournalEntry& e, qint64 currentSize, QString* why, int* error = nullptr) {
    if (!e.bytes.isEmpty() && !putAt(fd, e.position, e.bytes, why, error)) return false;
    if (currentSize > e.oldSize && !cutTo(fd, e.oldSize, why)) return false;
    return syncHandle(fd, why);
}

// Reads the bytes [position, position + size) of the file open on `fd` that are
// there before its end into `out`, through the calls in use, by the one read
// loop (install::readUpTo). False, with the reason in `why`, when the system
// refuses a read.
bool readBytes(int fd, qint64 position, qint64 size, QByteArray* out, QString* why) {
    out->resize(static_cast<int>(size));
    const ssize_t got = install::readUpTo(RecordFileCalls::current().pread, fd, out->data(), static_cast<size_t>(size),
                                          static_cast<off_t>(position));
    if (got < 0) {
        *why = QStringLiteral("read: ") + systemError(errno);
        return false;
    }
    out->resize(static_cast<int>(got));
    return true;
}

// Reads the bytes [position, position + size) of the archive, every one of them:
// a file that ends before is a failure.
bool readAt(int fd, qint64 position, qint64 size, QByteArray* out, QString* why) {
    if (!readBytes(fd, position, size, out, why)) return false;
    if (out->size() == size) return true;
    *why = QStringLiteral("read: end of file");
    return false;
}

// Asks what `path` is: 1 when it is there (`st` filled in), 0 when there is no
// such file, -1 when the system cannot say (errno tells why). Only "no such file"
// is an absence: an I/O error on a file that is there is not. With `ownName` a
// link is not followed: a link, even one that leads nowhere, is there.
int statPath(const QString& path, struct ::stat* st, bool ownName = false) {
    const QByteArray name = QFile::encodeName(path);
    const RecordFileCalls& calls = RecordFileCalls::current();
    if ((ownName ? calls.lstat : calls.stat)(name.constData(), st) == 0) return 1;
    return errno == ENOENT || errno == ENOTDIR ? 0 : -1;
}

// A failure on the journal, naming it.
QString journalError(const QString& journal, const QString& why) {
    return QStringLiteral("journal \"%1\": %2").arg(QDir::toNativeSeparators(journal), why);
}

// Makes a file created or removed in the folder of `path` last across a power cut:
// the folder's list of names goes on the disk, through the calls in use, by the
// one folder sync (syncFolder). A refusal is a failure, with its reason in `why`.
bool syncFolderOf(const QString& path, QString* why) {
    return syncFolder(QFileInfo(path).absolutePath(), RecordFileCalls::current(), why);
}

// The archives that their journal kept from being used, by full path, with that
// journal and what stands there.
struct Blocked {
    QString journal;
    JournalBlock kind = JournalBlock::None;
    uid_t owner = ::geteuid();
    BlockedArchive archive = BlockedArchive::AsItWas;
};

QHash<QString, Blocked>& blockedArchives() {
    static QHash<QString, Blocked> blocked;
    return blocked;
}

// What an entry that is not a file of this program's is.
JournalBlock blockOf(const struct ::stat& st) {
    if (S_ISLNK(st.st_mode)) return JournalBlock::Link;
    if (S_ISDIR(st.st_mode)) return JournalBlock::Folder;
    return JournalBlock::NotAFile;
}

QString archiveKey(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

// What stands at the place of an archive's journal.
struct FoundJournal {
    enum class Is {
        Nothing,
        Ours,   // a journal of this program: whole (`entry` says what to do) or cut short
        Other,  // anything else: `kind` says what, `why` the reason, for the program's own use
    };
    Is is = Is::Nothing;
    bool whole = false;
    // A whole journal whose header is one that a write on this archive makes
    // (startsAJournal): a whole journal of records of another size, or of a write
    // off a record's start, was made for another archive.
    bool headerFits = false;
    JournalEntry entry;
    JournalBlock kind = JournalBlock::None;
    uid_t owner = 0;
    QString why;
};

// Whether `bytes`, the first bytes of a file, are as far as they go the start of
// a journal that a write on an archive of records of `recordSize` bytes makes:
// the mark, then header fields that such a write puts there (a position at the
// start of a record, no further than the old end; the number of old bytes that
// the write covers, a record's or what is left of the file), then no more bytes
// than that number. The earlier format (whose journals are still found after an
// upgrade) held a whole record at the start of one.
bool startsAJournal(const QByteArray& bytes, int recordSize) {
    const qint64 n = bytes.size();
    const char* p = bytes.constData();
    const auto markUpTo = [&](const char* mark) { return std::equal(p, p + std::min<qint64>(n, sizeof kMagic), mark); };
    const quint64 record = static_cast<quint64>(recordSize);
    if (markUpTo(kMagic)) {
        if (n < 16) return true;
        const quint64 oldSize = getLE(p + 8, 8);
        if (oldSize > quint64(std::numeric_limits<qint64>::max()) / 2) return false;
        if (n < 24) return true;
        const quint64 position = getLE(p + 16, 8);
        if (position % record != 0 || position > oldSize) return false;
        if (n < 28) return true;
        const quint64 covered = getLE(p + 24, 4);
        return covered == std::min(record, oldSize - position) && quint64(n) <= kHeaderSize + covered;
    }
    if (markUpTo(kReplayMagic)) {
        if (n < 16) return true;
        if (getLE(p + 8, 8) % record != 0) return false;
        if (n < 20) return true;
        const quint64 size = getLE(p + 16, 4);
        return size == record && quint64(n) <= kReplayHeaderSize + size;
    }
    return false;
}

// A journal of this program that is not whole, left by a write cut off before
// the archive was touched: what such a write can leave, and nothing else.
// A journal is one new file, its header and old bytes written by write() until
// the system has taken them all, then synced before the archive is touched. The
// system may take any part of them in one write() (a file-size limit, a full
// disk, a signal), and a kill between two leaves that part; a power cut may
// leave the file at any size it had, its bytes written or still zeros. So the
// file is empty, or holds nothing but zeros, or is the start of such a journal
// (even its first byte alone); and it is never longer than the journal of a
// write on this archive: its header and one record. A file longer than that,
// or whose header says what no write of this archive says, was not written by
// this program and is left where it is.
bool cutShortJournal(const QByteArray& bytes, qint64 size, int recordSize) {
    if (bytes.size() != size || size > longestJournal(recordSize)) return false;
    if (std::all_of(bytes.cbegin(), bytes.cend(), [](char c) { return c == '\0'; })) return true;
    return startsAJournal(bytes, recordSize);
}

// Whether an archive of `size` bytes is one that the write a whole journal was
// made for could have left: a write of this program starts at the old size,
// may have put any part of its record (an overwrite leaves the size as it was,
// an append may have taken the file up to its record's end), and nothing but
// the roll back, which ends at the old size, makes it shorter. The earlier
// format does not hold the old size: its write started at its position, so the
// file is at least that long. Any other size is another file (a copy put back
// in its place, a file cut short by something else), and the journal's roll
// back would cut it or mix its records.
bool leftByItsWrite(const JournalEntry& e, int recordSize, qint64 size) {
    if (e.replay) return size >= e.position;
    return size >= e.oldSize && size <= std::max(e.oldSize, e.position + qint64(recordSize));
}

// Reads the file at the journal's place that `named` (what its own name, asked
// for through the calls in use, is) describes, when it is no longer than
// `longest` bytes: a file larger than any journal is not read at all. It is
// opened without following a link and without waiting on a pipe, and only the
// file asked about is read. Returns None, or what stands there when it cannot be
// read or is too long for a journal.
JournalBlock readJournalFile(const QString& journal, const struct ::stat& named, qint64 longest, QByteArray* bytes,
                             qint64* size, QString* why) {
    const int fd = RecordFileCalls::current().open(QFile::encodeName(journal).constData(),
                                                   O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0);
    if (fd < 0) {
        const int error = errno;
        *why = QStringLiteral("open: ") + systemError(error);
        return error == ELOOP ? JournalBlock::Link : JournalBlock::Unreadable;
    }
    struct ::stat st {};
    JournalBlock kind = JournalBlock::None;
    if (RecordFileCalls::current().fstat(fd, &st) != 0) {
        *why = QStringLiteral("size: ") + systemError(errno);
        kind = JournalBlock::Unreadable;
    } else if (!S_ISREG(st.st_mode)) {
        *why = QStringLiteral("not a file");
        kind = blockOf(st);
    } else if (st.st_dev != named.st_dev || st.st_ino != named.st_ino) {
        // Another file took the name while it was asked about.
        *why = QStringLiteral("replaced while being read");
        kind = JournalBlock::Foreign;
    } else if (st.st_size > longest) {
        *why = QStringLiteral("longer than a journal of this archive");
        kind = JournalBlock::Foreign;
    } else {
        *size = static_cast<qint64>(st.st_size);
        // One byte more than the size: a file that grew since is not taken for a
        // whole journal.
        if (!readBytes(fd, 0, *size + 1, bytes, why)) kind = JournalBlock::Unreadable;
    }
    closeRead(fd);
    return kind;
}

// Looks at the journal's place of an archive of records of `recordSize` bytes.
// Only "no such file" is nothing there.
FoundJournal findJournal(const QString& journal, int recordSize) {
    FoundJournal out;
    struct ::stat st {};
    // The journal's own name is asked for: a link in its place, even one leading
    // nowhere, is no journal of this program and no absence of one.
    const int there = statPath(journal, &st, true);
    if (there == 0) return out;
    out.is = FoundJournal::Is::Other;
    if (there < 0) {
        out.why = systemError(errno);
        out.kind = JournalBlock::CannotAsk;
        return out;
    }
    if (S_ISLNK(st.st_mode)) {
        out.why = QStringLiteral("a link, not a file");
        out.kind = JournalBlock::Link;
        return out;
    }
    if (!S_ISREG(st.st_mode)) {
        out.why = QStringLiteral("not a file");
        out.kind = blockOf(st);
        return out;
    }
    // The program makes its journals as the user it runs as; one run as another
    // user (under sudo, say) makes them as that user, and only a run as that user
    // may take them back or remove them.
    out.owner = st.st_uid;
    const bool anotherUsers = st.st_uid != ::geteuid();
    if (st.st_size > longestJournal(recordSize)) {
        out.why = QStringLiteral("longer than a journal of this archive");
        out.kind = JournalBlock::Foreign;
        return out;
    }
    QByteArray bytes;
    qint64 size = 0;
    out.kind = readJournalFile(journal, st, longestJournal(recordSize), &bytes, &size, &out.why);
    if (out.kind == JournalBlock::Unreadable && anotherUsers) out.kind = JournalBlock::OtherUsersUnreadable;
    if (out.kind != JournalBlock::None) return out;
    if (bytes.size() == size && parseJournal(bytes, recordSize, &out.entry)) {
        if (anotherUsers) {
            // It holds the old bytes of a write cut off: the archive is not used
            // until it is given back to this user and taken back.
            out.why = QStringLiteral("a journal of another user");
            out.kind = JournalBlock::OtherUsersJournal;
            return out;
        }
        out.is = FoundJournal::Is::Ours;
        out.whole = true;
        out.headerFits = startsAJournal(bytes, recordSize);
        return out;
    }
    // A journal of another user cut short held nothing of the archive, but only
    // what this program's user wrote is removed.
    if (!anotherUsers && cutShortJournal(bytes, size, recordSize)) {
        out.is = FoundJournal::Is::Ours;
        return out;
    }
    if (anotherUsers) {
        out.why = QStringLiteral("a file of another user, not a whole journal of this program");
        out.kind = JournalBlock::Foreign;
        return out;
    }
    out.why = QStringLiteral("not a journal of this program");
    out.kind = JournalBlock::Foreign;
    return out;
}

}  // namespace

QString accountName(uid_t uid) {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(static_cast<size_t>(size > 0 ? size : 16384));
    struct ::passwd entry {};
    struct ::passwd* found = nullptr;
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name &&
        *found->pw_name)
        return QString::fromLocal8Bit(found->pw_name);
    return QString::number(uid);
}

RecordFileCalls RecordFileCalls::system() {
    RecordFileCalls calls;
    calls.fstat = [](int fd, struct ::stat* st) { return ::fstat(fd, st); };
    calls.stat = [](const char* path, struct ::stat* st) { return ::stat(path, st); };
    calls.lstat = [](const char* path, struct ::stat* st) { return ::lstat(path, st); };
    calls.open = [](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); };
    calls.unlink = [](const char* path) { return ::unlink(path); };
    calls.lseek = [](int fd, off_t offset, int whence) { return ::lseek(fd, offset, whence); };
    calls.write = [](int fd, const void* data, size_t size) { return ::write(fd, data, size); };
    calls.pread = [](int fd, void* buffer, size_t size, off_t offset) { return ::pread(fd, buffer, size, offset); };
    calls.close = [](int fd) { return ::close(fd); };
    calls.fsync = [](int fd) { return ::fsync(fd); };
    calls.ftruncate = [](int fd, off_t size) { return ::ftruncate(fd, size); };
    return calls;
}

RecordFileCalls& RecordFileCalls::current() {
    static RecordFileCalls calls = system();
    return calls;
}

RecordFile::RecordFile(const QString& path, int recordSize) : path_(path), recordSize_(recordSize) {}

RecordFile::~RecordFile() { close(); }

QString RecordFile::journalPathOf(const QString& path) { return path + QStringLiteral(".jrn"); }

QString RecordFile::blockingJournal(const QString& path) { return blockedArchives().value(archiveKey(path)).journal; }

JournalBlock RecordFile::blockingJournalKind(const QString& path) {
    return blockedArchives().value(archiveKey(path)).kind;
}

QString RecordFile::blockingJournalOwner(const QString& path) {
    return accountName(blockedArchives().value(archiveKey(path)).owner);
}

BlockedArchive RecordFile::blockedArchiveState(const QString& path) {
    return blockedArchives().value(archiveKey(path)).archive;
}

bool RecordFile::journalFails(const QString& why, JournalBlock kind, uid_t owner) {
    const QString journal = journalPathOf(path_);
    error_ = journalError(journal, why);
    blockedArchives().insert(archiveKey(path_), Blocked{journal, kind, owner});
    return false;
}

bool RecordFile::removeJournal(bool* gone) {
    const QString journal = journalPathOf(path_);
    const QByteArray name = QFile::encodeName(journal);
    if (gone) *gone = false;
    if (RecordFileCalls::current().unlink(name.constData()) != 0 && errno != ENOENT && errno != ENOTDIR)
        return journalFails(QStringLiteral("cannot remove: ") + systemError(errno), JournalBlock::NotRemovable,
                            ::geteuid());
    if (gone) *gone = true;
    // A journal of old bytes that came back after a power cut would take back a
    // write already reported as done: the removal is done once it is on the disk.
    QString why;
    if (!syncFolderOf(journal, &why)) {
        error_ = journalError(journal, QStringLiteral("removal not put on the disk: ") + why);
        return false;
    }
    // Gone, the journal keeps the archive from nothing, whatever an earlier
    // attempt of this write said of it.
    blockedArchives().remove(archiveKey(path_));
    return true;
}

bool RecordFile::recoverJournal(int fd) {
    const FoundJournal found = findJournal(journalPathOf(path_), recordSize_);
    if (found.is == FoundJournal::Is::Nothing) return true;
    // Anything but a journal of this program (a folder, a link, a pipe, a file
    // of someone else's) is left where it is: what it holds is not known.
    if (found.is == FoundJournal::Is::Other) return journalFails(found.why, found.kind, found.owner);
    if (found.whole) {
        const JournalEntry& entry = found.entry;
        QString why;
        const qint64 size = sizeOf(fd, &why);
        if (size < 0) {
            error_ = QStringLiteral("journal: ") + why;
            return false;
        }
        // Only the archive the journal was made for is rolled back: a journal
        // whose header no write on this archive makes, or beside an archive of a
        // size its write could not have left, is kept as it is, and so is the
        // archive, which it keeps from being used until the user says which of
        // the two is to be kept.
        if (!found.headerFits || !leftByItsWrite(entry, recordSize_, size)) {
            const QString what =
                entry.replay ? QStringLiteral("a write of %1 bytes at %2").arg(entry.bytes.size()).arg(entry.position)
                             : QStringLiteral("a write at %1 on %2 bytes").arg(entry.position).arg(entry.oldSize);
            return journalFails(QStringLiteral("made for another archive (%1, for records of %2 bytes; the archive "
                                               "holds %3 bytes)")
                                    .arg(what)
                                    .arg(recordSize_)
                                    .arg(size),
                                JournalBlock::NotThisArchive, found.owner);
        }
        // The earlier format: the write is done again. This one: the write that
        // did not end in success is taken back.
        const bool done = entry.replay
                              ? putAt(fd, entry.position, entry.bytes, &why, &errorNumber_) && syncHandle(fd, &why)
                              : rollBack(fd, entry, size, &why, &errorNumber_);
        if (!done) {
            error_ = QStringLiteral("journal roll back: ") + why;
            return false;
        }
        if (!removeJournal()) return false;
        // The user is told which record's save was taken back: the change typed
        // is not in the archive, whatever the save said before it was cut off.
        // A write of the earlier format was done again, not taken back.
        if (!entry.replay)
            tellUndoneSave(UndoneSave{path_, entry.position / recordSize_ + 1, entry.position >= entry.oldSize});
        return true;
    }
    return removeJournal();
}

bool RecordFile::dropJournalOfMissingArchive() {
    const FoundJournal found = findJournal(journalPathOf(path_), recordSize_);
    if (found.is == FoundJournal::Is::Nothing) return true;
    // A link, a pipe or another special file goes: nothing was written through it.
    // A folder, a file that is no journal of this program, or one that cannot be
    // read, stays, and stops the new archive.
    const bool special = found.kind == JournalBlock::Link || found.kind == JournalBlock::NotAFile;
    if (found.is == FoundJournal::Is::Other && !special) return journalFails(found.why, found.kind, found.owner);
    return removeJournal();
}

bool RecordFile::open() {
    errorNumber_ = 0;
    const bool opened = openFile();
    setLastSaveError(path_, opened ? 0 : errorNumber_);
    return opened;
}

bool RecordFile::openFile() {
    close();
    created_ = false;
    blockedArchives().remove(archiveKey(path_));
    struct ::stat st {};
    const int there = statPath(path_, &st);
    if (there < 0) {
        error_ = QStringLiteral("stat: ") + systemError(errno);
        return false;
    }
    if (there > 0) {
        if (!S_ISREG(st.st_mode)) {
            error_ = QStringLiteral("not a file");
            return false;
        }
        // Existing file: open without creating or truncating.
        if (!openHandle(O_RDWR | O_CLOEXEC)) {
            error_ = QStringLiteral("open: ") + systemError(errno);
            return false;
        }
        if (!recoverJournal(fd_)) {
            close();
            return false;
        }
    } else {
        // The file is created only where no file of that name is there: a file that
        // the system wrongly said was missing is not created over, and its journal,
        // which may still have a write to take back, stays for the next open.
        if (!openHandle(O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC)) {
            error_ = QStringLiteral("create: ") + systemError(errno);
            return false;
        }
        created_ = true;
        // A journal without its archive belongs to a file that is gone; one that
        // cannot be removed, or that is not this program's, stops the new archive,
        // which it would be taken for: the new, empty archive goes again.
        if (!dropJournalOfMissingArchive()) {
            close();
            const bool removed = RecordFileCalls::current().unlink(QFile::encodeName(path_).constData()) == 0;
            // What is said of the save that wanted it tells the archive's state as it
            // is: it was not made, or it was and stays, empty.
            const auto blocked = blockedArchives().find(archiveKey(path_));
            if (blocked != blockedArchives().end())
                blocked->archive = removed ? BlockedArchive::NotCreated : BlockedArchive::LeftEmpty;
            return false;
        }
    }
    return true;
}

bool RecordFile::openHandle(int flags) {
    const QByteArray name = QFile::encodeName(path_);
    int fd = -1;
    do fd = RecordFileCalls::current().open(name.constData(), flags, 0666);
    while (fd < 0 && errno == EINTR);
    fd_ = fd;
    written_ = false;
    toldUnconfirmed_ = false;
    return fd >= 0;
}

void RecordFile::close() {
    if (fd_ < 0) return;
    const int fd = std::exchange(fd_, -1);
    if (!written_ || toldUnconfirmed_) {
        closeRead(fd);
        return;
    }
    QString why;
    if (!closeWritten(fd, &why)) tellUnconfirmedSave(path_);
}

qint64 RecordFile::size() const {
    QString why;
    const qint64 bytes = sizeOf(fd_, &why);
    if (bytes < 0) error_ = why;
    return bytes;
}

qint64 RecordFile::count() const {
    if (!isOpen()) return 0;
    const qint64 bytes = size();
    return bytes < 0 ? -1 : bytes / recordSize_;
}

bool RecordFile::damaged() const {
    if (!isOpen()) return false;
    const qint64 bytes = size();
    return bytes >= 0 && bytes % recordSize_ != 0;
}

bool RecordFile::read(qint64 k, QByteArray& out) {
    if (!isOpen()) {
        error_ = QStringLiteral("not open");
        return false;
    }
    const qint64 n = count();
    if (n < 0) return false;
    if (k < 1 || k > n) {
        error_ = QStringLiteral("record out of range");
        return false;
    }
    QByteArray bytes;
    QString why;
    if (!readAt(fd_, (k - 1) * recordSize_, recordSize_, &bytes, &why)) {
        error_ = why;
        return false;
    }
    out = bytes;
    return true;
}

bool RecordFile::writeJournal(qint64 oldSize, qint64 position, const QByteArray& oldBytes) {
    const QString journal = journalPathOf(path_);
    const QByteArray entry = journalEntry(oldSize, position, oldBytes);
    QString why;
    // The journal is a new file of its own, made where nothing is: a name that
    // something took in the meantime (a link above all, which would carry the
    // journal elsewhere) fails the write before the archive is touched.
    const int fd = RecordFileCalls::current().open(QFile::encodeName(journal).constData(),
                                                   O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        const int error = errno;
        error_ = journalError(journal, QStringLiteral("create: ") + systemError(error));
        // Whatever stands there is not this program's and stays where it is.
        if (error == EEXIST) {
            struct ::stat st {};
            const int there = statPath(journal, &st, true);
            const JournalBlock kind = there < 0                           ? JournalBlock::CannotAsk
                                      : there == 0 || S_ISREG(st.st_mode) ? JournalBlock::Appeared
                                                                          : blockOf(st);
            blockedArchives().insert(archiveKey(path_), Blocked{journal, kind});
        }
        return false;
    }
    // Byte count checked: a write cut short by a full disk goes on until the
    // system says why it cannot. The journal is on the disk only once its
    // handle is let go without a refusal: a network share may tell there that
    // it could not write it.
    bool ok = writeWhole(fd, entry, &why, &errorNumber_) && syncHandle(fd, &why);
    QString closing;
    if (!closeWritten(fd, &closing, ok ? &errorNumber_ : nullptr) && ok) {
        ok = false;
        why = closing;
    }
    // The journal is there for a power cut only once the folder's list of names,
    // which holds it, is on the disk too.
    if (ok) ok = syncFolderOf(journal, &why);
    if (!ok) {
        error_ = journalError(journal, why);
        RecordFileCalls::current().unlink(QFile::encodeName(journal).constData());
        return false;
    }
    return true;
}

bool RecordFile::rollBackPending() {
    // A write of this run that could not be taken back left its journal: it is
    // taken back before anything else is written.
    return recoverJournal(fd_);
}

bool RecordFile::write(qint64 k, const QByteArray& record) {
    errorNumber_ = 0;
    const bool written = writeRecord(k, record);
    if (!written) dropArchiveNotWritten();
    setLastSaveError(path_, written ? 0 : errorNumber_);
    return written;
}

void RecordFile::dropArchiveNotWritten() {
    if (!created_ || !isOpen()) return;
    // Only the file this object made, by what it holds open: empty (a write taken
    // back, or one that never reached it), and still the one the name leads to.
    const RecordFileCalls& calls = RecordFileCalls::current();
    struct ::stat held {};
    struct ::stat named {};
    if (calls.fstat(fd_, &held) != 0 || held.st_size != 0) return;
    if (statPath(path_, &named, true) <= 0 || named.st_dev != held.st_dev || named.st_ino != held.st_ino) return;
    close();
    created_ = false;
    const bool removed = calls.unlink(QFile::encodeName(path_).constData()) == 0;
    // Should the removal not last across a power cut, an empty archive comes
    // back, as an open would have made it: nothing is lost, and nothing is said.
    QString why;
    if (removed) syncFolderOf(path_, &why);
    // A journal's place that stopped the write is told with what became of the
    // archive it stopped.
    const auto blocked = blockedArchives().find(archiveKey(path_));
    if (blocked != blockedArchives().end())
        blocked->archive = removed ? BlockedArchive::NotCreated : BlockedArchive::LeftEmpty;
}

bool RecordFile::writeRecord(qint64 k, const QByteArray& record) {
    if (!isOpen()) {
        error_ = QStringLiteral("not open");
        return false;
    }
    if (record.size() != recordSize_) {
        error_ = QStringLiteral("record size");
        return false;
    }
    if (!rollBackPending()) return false;
    const int fd = fd_;
    const qint64 oldSize = size();
    if (oldSize < 0) return false;
    if (k < 1 || k > oldSize / recordSize_ + 1) {
        error_ = QStringLiteral("record out of range");
        return false;
    }
    // What the write covers goes to the journal first, with the size: a write that
    // fails or is cut off is taken back from it, now or at the next open.
    const qint64 position = (k - 1) * recordSize_;
    const qint64 covered = std::min<qint64>(recordSize_, oldSize - position);
    QByteArray oldBytes;
    QString why;
    if (!readAt(fd, position, covered, &oldBytes, &why)) {
        error_ = why;
        return false;
    }
    if (!writeJournal(oldSize, position, oldBytes)) return false;
    const bool written = putAt(fd, position, record, &why, &errorNumber_) && syncHandle(fd, &why);
    bool journalGone = false;
    if (written && removeJournal(&journalGone)) {
        written_ = true;
        return true;
    }
    if (written && journalGone) {
        // The record is on the disk and its journal's name is gone; only the
        // folder's sync was refused. Putting the old bytes back now would write
        // over the record with no journal on the disk, and a kill or a power cut
        // in that write would leave it half old and half new. The write is done;
        // a power cut may still bring the journal back, which then takes the
        // record back whole, so the user is told the save is not confirmed.
        blockedArchives().remove(archiveKey(path_));
        tellUnconfirmedSave(path_);
        written_ = true;
        toldUnconfirmed_ = true;
        return true;
    }
    if (!written) error_ = why;
    const QString failure = error_;
    JournalEntry entry;
    entry.oldSize = oldSize;
    entry.position = position;
    entry.bytes = oldBytes;
    QString rollBackWhy;
    const qint64 sizeNow = sizeOf(fd, &rollBackWhy);
    // When the archive cannot be put back now, the journal stays for the next open.
    if (sizeNow < 0 || !rollBack(fd, entry, sizeNow, &rollBackWhy) || !removeJournal())
        error_ = failure + QStringLiteral("; roll back: ") + (rollBackWhy.isEmpty() ? error_ : rollBackWhy);
    else
        error_ = failure;
    return false;
}

qint64 RecordFile::append(const QByteArray& record) {
    errorNumber_ = 0;
    qint64 n = -1;
    const bool written = rollBackPending() && (n = count()) >= 0 && writeRecord(n + 1, record);
    if (!written) dropArchiveNotWritten();
    setLastSaveError(path_, written ? 0 : errorNumber_);
    return written ? n + 1 : 0;
}

bool RecordFile::scan(const std::function<bool(qint64, const char*)>& visit, qint64 first) {
    if (!isOpen()) {
        error_ = QStringLiteral("not open");
        return false;
    }
    const qint64 n = count();
    if (n < 0) return false;
    if (first < 1) first = 1;
    if (first > n) return true;
    constexpr qint64 kBlockBytes = 1 << 20;
    const qint64 perBlock = std::max<qint64>(1, kBlockBytes / recordSize_);
    QByteArray block;
    QString why;
    for (qint64 k = first; k <= n;) {
        const qint64 want = std::min(perBlock, n - k + 1);
        if (!readAt(fd_, (k - 1) * recordSize_, want * recordSize_, &block, &why)) {
            error_ = why;
            return false;
        }
        for (qint64 i = 0; i < want; ++i, ++k)
            if (!visit(k, block.constData() + i * recordSize_)) return true;
    }
    return true;
}

}  // namespace kv
