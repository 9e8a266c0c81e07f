#include "common/save_file.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace kv {
namespace {
std::function<SaveFault(const QString&)>& fault() {
    static std::function<SaveFault(const QString&)> f;
    return f;
}
}  // namespace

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
    switch (fault() ? fault()(path) : SaveFault::None) {
    case SaveFault::None:
        break;
    case SaveFault::ReadOnlyFolder:
        if (error) *error = QStringLiteral("Permission denied");
        return false;
    case SaveFault::DiskFull:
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

QString saveFailedText(const QString& lead, const QString& path) {
    const QFileInfo file(path);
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
