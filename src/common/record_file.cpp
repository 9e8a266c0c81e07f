#include "common/record_file.h"

#include <QFileInfo>
#include <vector>

namespace kv {

RecordFile::RecordFile(const QString& path, int recordSize)
    : path_(path), recordSize_(recordSize), file_(path) {}

RecordFile::~RecordFile() { close(); }

bool RecordFile::fail(const QString& what) {
    error_ = what + QStringLiteral(": ") + file_.errorString();
    return false;
}

bool RecordFile::open() {
    close();
    QFileInfo info(path_);
    if (info.exists()) {
        if (!info.isFile()) { error_ = QStringLiteral("not a file"); return false; }
        // Existing file: open without creating or truncating.
        if (!file_.open(QIODevice::ReadWrite | QIODevice::ExistingOnly)) return fail(QStringLiteral("open"));
    } else {
        if (!file_.open(QIODevice::ReadWrite | QIODevice::NewOnly)) return fail(QStringLiteral("create"));
    }
    return true;
}

bool RecordFile::openReadOnly() {
    close();
    if (!file_.open(QIODevice::ReadOnly | QIODevice::ExistingOnly)) return fail(QStringLiteral("open"));
    return true;
}

void RecordFile::close() {
    if (file_.isOpen()) file_.close();
}

qint64 RecordFile::count() const { return file_.isOpen() ? file_.size() / recordSize_ : 0; }

bool RecordFile::damaged() const { return file_.isOpen() && file_.size() % recordSize_ != 0; }

bool RecordFile::read(qint64 k, QByteArray& out) {
    if (!file_.isOpen()) { error_ = QStringLiteral("not open"); return false; }
    if (k < 1 || k > count()) { error_ = QStringLiteral("record out of range"); return false; }
    if (!file_.seek((k - 1) * recordSize_)) return fail(QStringLiteral("seek"));
    out.resize(recordSize_);
    if (file_.read(out.data(), recordSize_) != recordSize_) return fail(QStringLiteral("read"));
    return true;
}

bool RecordFile::write(qint64 k, const QByteArray& record) {
    if (!file_.isOpen()) { error_ = QStringLiteral("not open"); return false; }
    if (record.size() != recordSize_) { error_ = QStringLiteral("record size"); return false; }
    if (k < 1 || k > count() + 1) { error_ = QStringLiteral("record out of range"); return false; }
    if (!file_.seek((k - 1) * recordSize_)) return fail(QStringLiteral("seek"));
    if (file_.write(record) != recordSize_) return fail(QStringLiteral("write"));
    if (!file_.flush()) return fail(QStringLiteral("flush"));
    return true;
}

qint64 RecordFile::append(const QByteArray& record) {
    const qint64 k = count() + 1;
    return write(k, record) ? k : 0;
}

bool RecordFile::scan(const std::function<bool(qint64, const char*)>& visit, qint64 first) {
    if (!file_.isOpen()) { error_ = QStringLiteral("not open"); return false; }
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
