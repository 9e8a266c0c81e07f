#pragma once
#include <QString>
#include <functional>

#include "common/record_layout.h"

namespace kv {

// One archive: a record file of one layout. Every call opens the file (creating it
// empty when it does not exist), does its work and closes it again, so no file
// stays open between two user actions. Writes go through the record file's journal
// (see RecordFile): a save that failed or was cut off by a kill is taken back, so
// the archive is as it was before it.
class Archive {
public:
    Archive(const QString& path, const RecordLayout& layout);

    const QString& path() const { return path_; }
    const RecordLayout& layout() const { return *layout_; }

    // Number of whole records, or -1 when the file cannot be opened or its size
    // read. `damaged` (optional) tells whether the file ends with a partial record.
    qint64 count(bool* damaged = nullptr);
    // Reads record k (1-based) whole into `out`; `out` is untouched on failure.
    bool read(qint64 k, Record& out);
    // Writes over record k (1 <= k <= count) or, for k == 0, appends. Returns the
    // record's position, or 0 on failure.
    qint64 save(qint64 k, const Record& record);
    // Visits every record in file order; visit returns false to stop. Returns false
    // when the file cannot be opened or read. `damaged` (optional) tells whether the
    // file ends with a partial record, which is not visited.
    bool scan(const std::function<bool(qint64 k, const Record& r)>& visit, bool* damaged = nullptr);

    QString errorString() const { return error_; }

private:
    QString path_;
    const RecordLayout* layout_;
    QString error_;
};

}  // namespace kv
