#include "common/record_scan.h"

#include <QFileInfo>
#include <cstring>

#include "common/archive.h"
#include "common/record_file.h"

namespace kv {

ScanOutcome scanArchive(const QString& path, const RecordLayout& layout,
                        const std::function<bool(qint64, const Record&)>& visit) {
    ScanOutcome out;
    out.path = path;
    RecordFile file(path, layout.size());
    if (!file.open()) {
        out.status = ScanOutcome::Status::OpenFailed;
        out.error = file.errorString();
        return out;
    }
    const qint64 count = file.count();
    if (count < 0) {
        // A size that cannot be read says nothing of what the archive holds.
        out.status = ScanOutcome::Status::OpenFailed;
        out.error = file.errorString();
        return out;
    }
    const bool damaged = file.damaged();
    Record record(layout);
    bool stopped = false;
    const bool ok = file.scan([&](qint64 k, const char* data) {
        std::memcpy(record.bytes().data(), data, static_cast<size_t>(layout.size()));
        ++out.read;
        if (!visit(k, record)) {
            stopped = true;
            return false;
        }
        return true;
    });
    file.close();
    if (!ok) {
        out.status = ScanOutcome::Status::Incomplete;
        out.failedAt = out.read + 1;
        out.error = file.errorString();
    } else if (damaged && !stopped) {
        // The file ends with a partial record: everything before it was read.
        out.status = ScanOutcome::Status::Incomplete;
        out.failedAt = count + 1;
        out.error = QStringLiteral("partial record at the end of the file");
    }
    return out;
}

bool readArchiveRecord(const QString& path, const RecordLayout& layout, qint64 position, Record& out) {
    Archive archive(path, layout);
    return archive.read(position, out);
}

QString ofArchive(const QString& path) {
    QString s = QStringLiteral("dell'archivio");
    if (!path.isEmpty()) s += QStringLiteral(" \"%1\"").arg(QFileInfo(path).fileName());
    return s;
}

QString unreadableRecordText(qint64 position, const QString& consequence, const QString& path) {
    QString text = QString::fromUtf8(
                       "Attenzione: la scheda in posizione %1 %2 non \u00e8 leggibile "
                       "(l'archivio potrebbe essere danneggiato).")
                       .arg(position)
                       .arg(ofArchive(path));
    if (!consequence.isEmpty()) text += QStringLiteral("\n\r\n\r") + consequence;
    return text;
}

}  // namespace kv
