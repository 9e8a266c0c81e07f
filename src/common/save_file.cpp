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
    if (!f.open(QIODevice::WriteOnly)) {
        if (error) *error = f.errorString();
        return false;
    }
    if (f.write(bytes) != bytes.size()) {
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
