#include "common/save_file.h"

#include <QSaveFile>

namespace kv {
namespace {
std::function<bool(const QString&)>& fault() {
    static std::function<bool(const QString&)> f;
    return f;
}
}  // namespace

void setSaveFileFault(std::function<bool(const QString&)> allow) { fault() = std::move(allow); }

bool saveWholeFile(const QString& path, const QByteArray& bytes, QString* error) {
    if (fault() && !fault()(path)) {
        if (error) *error = QStringLiteral("No space left on device");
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
    if (f.write(bytes) != bytes.size() || !f.flush() || f.error() != QFileDevice::NoError) {
        if (error) *error = f.errorString();
        f.cancelWriting();
        return false;
    }
    if (!f.commit()) {
        if (error) *error = f.errorString();
        return false;
    }
    return true;
}

}  // namespace kv
