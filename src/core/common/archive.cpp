#include "common/archive.h"

#include "common/record_file.h"

#include <cstring>

namespace kv {

Archive::Archive(const QString& path, const RecordLayout& layout) : path_(path), layout_(&layout) {}

qint64 Archive::count(bool* damaged) {
    if (damaged) *damaged = false;
    RecordFile f(path_, layout_->size());
    if (!f.open()) {
        error_ = f.errorString();
        return -1;
    }
    const qint64 n = f.count();
    if (n < 0)
        error_ = f.errorString();
    else if (damaged)
        *damaged = f.damaged();
    return n;
}

bool Archive::read(qint64 k, Record& out) {
    RecordFile f(path_, layout_->size());
    QByteArray bytes;
    if (!f.open() || !f.read(k, bytes)) {
        error_ = f.errorString();
        return false;
    }
    out = Record(*layout_, bytes);
    return true;
}

qint64 Archive::save(qint64 k, const Record& record) {
    RecordFile f(path_, layout_->size());
    if (!f.open()) {
        error_ = f.errorString();
        return 0;
    }
    if (k <= 0) {
        const qint64 pos = f.append(record.bytes());
        if (pos == 0) error_ = f.errorString();
        return pos;
    }
    const qint64 n = f.count();
    if (n < 0 || k > n || !f.write(k, record.bytes())) {
        error_ = f.errorString();
        return 0;
    }
    return k;
}

bool Archive::scan(const std::function<bool(qint64, const Record&)>& visit, bool* damaged) {
    RecordFile f(path_, layout_->size());
    if (!f.open()) {
        error_ = f.errorString();
        return false;
    }
    if (damaged) *damaged = f.damaged();
    Record r(*layout_);
    const bool ok = f.scan([&](qint64 k, const char* data) {
        std::memcpy(r.bytes().data(), data, static_cast<size_t>(layout_->size()));
        return visit(k, r);
    });
    if (!ok) error_ = f.errorString();
    return ok;
}

}  // namespace kv
