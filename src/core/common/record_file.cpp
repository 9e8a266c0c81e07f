#include "common/record_file.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <unistd.h>
#include <vector>

namespace kv {
namespace {

// The journal: a header, then the bytes to write.
//   0  8  magic "KVJRNL01"
//   8  8  byte position in the archive (little-endian)
//  16  4  number of bytes (little-endian)
//  20  4  CRC-32 of bytes 8..19 and of the bytes that follow
constexpr char kMagic[8] = {'K', 'V', 'J', 'R', 'N', 'L', '0', '1'};
constexpr int kHeaderSize = 24;
constexpr qint64 kMaxJournalBytes = qint64(1) << 30;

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

QByteArray journalEntry(qint64 position, const QByteArray& bytes) {
    QByteArray out(kHeaderSize, '\0');
    std::copy(kMagic, kMagic + 8, out.data());
    putLE(out.data() + 8, static_cast<quint64>(position), 8);
    putLE(out.data() + 16, static_cast<quint64>(bytes.size()), 4);
    const quint32 crc = crc32(bytes.constData(), bytes.size(), crc32(out.constData() + 8, 12));
    putLE(out.data() + 20, crc, 4);
    return out + bytes;
}

// A journal written to its end: its position and bytes. A journal cut short by a
// kill, or damaged, is not complete.
bool parseJournal(const QByteArray& entry, qint64* position, QByteArray* bytes) {
    if (entry.size() < kHeaderSize || !std::equal(kMagic, kMagic + 8, entry.constData())) return false;
    const quint64 pos = getLE(entry.constData() + 8, 8);
    const quint64 size = getLE(entry.constData() + 16, 4);
    if (pos > quint64(std::numeric_limits<qint64>::max()) || size == 0 || quint64(entry.size()) != kHeaderSize + size)
        return false;
    const quint32 crc = crc32(entry.constData() + kHeaderSize, qint64(size), crc32(entry.constData() + 8, 12));
    if (crc != getLE(entry.constData() + 20, 4)) return false;
    *position = static_cast<qint64>(pos);
    *bytes = entry.mid(kHeaderSize);
    return true;
}

// Asks the system to put the file's bytes on the disk; a file system that cannot
// (EINVAL, ENOTSUP) is taken as it is. `why` receives the reason of a failure.
bool syncFile(QFile& f, QString* why) {
    if (!f.flush()) {
        *why = f.errorString();
        return false;
    }
    if (::fsync(f.handle()) == 0 || errno == EINVAL || errno == ENOTSUP || errno == EOPNOTSUPP) return true;
    *why = qt_error_string(errno);
    return false;
}

// Makes a file created or removed in the folder of `path` last across a power cut.
void syncFolderOf(const QString& path) {
    const int fd = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

RecordFile::RecordFile(const QString& path, int recordSize) : path_(path), recordSize_(recordSize), file_(path) {}

RecordFile::~RecordFile() { close(); }

QString RecordFile::journalPathOf(const QString& path) { return path + QStringLiteral(".jrn"); }

bool RecordFile::fail(const QString& what) {
    error_ = what + QStringLiteral(": ") + file_.errorString();
    return false;
}

bool RecordFile::recoverJournal(QFile& archive) {
    const QString journal = journalPathOf(path_);
    if (!QFile::exists(journal)) return true;
    QFile j(journal);
    if (!j.open(QIODevice::ReadOnly)) {
        error_ = QStringLiteral("journal: ") + j.errorString();
        return false;
    }
    const QByteArray entry = j.size() <= kHeaderSize + kMaxJournalBytes ? j.readAll() : QByteArray();
    j.close();
    qint64 position = 0;
    QByteArray bytes;
    // A complete journal is written again over the archive (the write it stands for
    // may have been cut off); one cut short means the archive was not touched yet.
    // An append that no longer fits is dropped whole.
    if (parseJournal(entry, &position, &bytes) && position <= archive.size()) {
        switch (putBytes(archive, position, bytes)) {
        case Put::Done:
            break;
        case Put::TakenBack:
            return true;
        case Put::Failed:
            error_ = QStringLiteral("journal replay: ") + error_;
            return false;
        }
    }
    if (!QFile::remove(journal)) {
        error_ = QStringLiteral("journal: cannot remove");
        return false;
    }
    return true;
}

bool RecordFile::open() {
    close();
    QFileInfo info(path_);
    if (info.exists()) {
        if (!info.isFile()) {
            error_ = QStringLiteral("not a file");
            return false;
        }
        // Existing file: open without creating or truncating.
        if (!file_.open(QIODevice::ReadWrite | QIODevice::ExistingOnly | QIODevice::Unbuffered))
            return fail(QStringLiteral("open"));
        if (!recoverJournal(file_)) {
            file_.close();
            return false;
        }
    } else {
        // A journal without its archive belongs to a file that is gone.
        QFile::remove(journalPathOf(path_));
        if (!file_.open(QIODevice::ReadWrite | QIODevice::NewOnly | QIODevice::Unbuffered))
            return fail(QStringLiteral("create"));
    }
    return true;
}

bool RecordFile::openReadOnly() {
    close();
    if (QFile::exists(journalPathOf(path_))) {
        // Complete the write the journal stands for where the file can be written.
        QFile rw(path_);
        if (rw.open(QIODevice::ReadWrite | QIODevice::ExistingOnly | QIODevice::Unbuffered) && !recoverJournal(rw))
            return false;
    }
    if (!file_.open(QIODevice::ReadOnly | QIODevice::ExistingOnly)) return fail(QStringLiteral("open"));
    return true;
}

void RecordFile::close() {
    if (file_.isOpen()) file_.close();
}

qint64 RecordFile::count() const { return file_.isOpen() ? file_.size() / recordSize_ : 0; }

bool RecordFile::damaged() const { return file_.isOpen() && file_.size() % recordSize_ != 0; }

bool RecordFile::read(qint64 k, QByteArray& out) {
    if (!file_.isOpen()) {
        error_ = QStringLiteral("not open");
        return false;
    }
    if (k < 1 || k > count()) {
        error_ = QStringLiteral("record out of range");
        return false;
    }
    if (!file_.seek((k - 1) * recordSize_)) return fail(QStringLiteral("seek"));
    out.resize(recordSize_);
    if (file_.read(out.data(), recordSize_) != recordSize_) return fail(QStringLiteral("read"));
    return true;
}

bool RecordFile::writeJournal(qint64 position, const QByteArray& record) {
    const QString journal = journalPathOf(path_);
    QFile j(journal);
    const QByteArray entry = journalEntry(position, record);
    QString why;
    const bool ok = j.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered) &&
                    j.write(entry) == entry.size() && syncFile(j, &why);
    if (!ok) {
        error_ = QStringLiteral("journal: ") + (why.isEmpty() ? j.errorString() : why);
        j.close();
        QFile::remove(journal);
        return false;
    }
    j.close();
    syncFolderOf(journal);
    return true;
}

RecordFile::Put RecordFile::putBytes(QFile& archive, qint64 position, const QByteArray& bytes) {
    const qint64 oldSize = archive.size();
    QString why;
    if (archive.seek(position) && archive.write(bytes) == bytes.size() && syncFile(archive, &why)) return Put::Done;
    error_ = why.isEmpty() ? archive.errorString() : why;
    // Bytes that did not all fit past the end (a full disk) are taken back, so the
    // file never ends with a part of them; the journal has no more use then.
    if (position + bytes.size() > oldSize && archive.resize(oldSize) && QFile::remove(journalPathOf(path_)))
        return Put::TakenBack;
    return Put::Failed;
}

bool RecordFile::write(qint64 k, const QByteArray& record) {
    if (!file_.isOpen()) {
        error_ = QStringLiteral("not open");
        return false;
    }
    if (record.size() != recordSize_) {
        error_ = QStringLiteral("record size");
        return false;
    }
    if (k < 1 || k > count() + 1) {
        error_ = QStringLiteral("record out of range");
        return false;
    }
    // The record goes to the journal first, then into the archive: a write cut off
    // half way is completed from the journal when the archive is next opened.
    if (!writeJournal((k - 1) * recordSize_, record)) return false;
    if (putBytes(file_, (k - 1) * recordSize_, record) != Put::Done) {
        error_ = QStringLiteral("write: ") + error_;
        return false;
    }
    QFile::remove(journalPathOf(path_));
    return true;
}

qint64 RecordFile::append(const QByteArray& record) {
    const qint64 k = count() + 1;
    return write(k, record) ? k : 0;
}

bool RecordFile::scan(const std::function<bool(qint64, const char*)>& visit, qint64 first) {
    if (!file_.isOpen()) {
        error_ = QStringLiteral("not open");
        return false;
    }
    const qint64 n = count();
    if (first < 1) first = 1;
    if (first > n) return true;
    constexpr qint64 kBlockBytes = 1 << 20;
    const qint64 perBlock = std::max<qint64>(1, kBlockBytes / recordSize_);
    std::vector<char> buf(static_cast<size_t>(perBlock * recordSize_));
    if (!file_.seek((first - 1) * recordSize_)) return fail(QStringLiteral("seek"));
    for (qint64 k = first; k <= n;) {
        const qint64 want = std::min(perBlock, n - k + 1);
        const qint64 bytes = want * recordSize_;
        if (file_.read(buf.data(), bytes) != bytes) return fail(QStringLiteral("read"));
        for (qint64 i = 0; i < want; ++i, ++k)
            if (!visit(k, buf.data() + i * recordSize_)) return true;
    }
    return true;
}

}  // namespace kv
