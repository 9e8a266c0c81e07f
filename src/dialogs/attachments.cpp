#include "dialogs/attachments.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "common/program_folder.h"
#include "common/save_file.h"

namespace kv {
namespace Allegati {

QString folder() { return ProgramFolder::file(QStringLiteral("Documenti_Allegati/")); }

bool isBareName(const QString& name) {
    if (name.isEmpty()) return false;
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))) return false;
    if (name.contains(QLatin1String(".."))) return false;
    return true;
}

QString path(const QString& name) { return isBareName(name) ? folder() + name : QString(); }

bool exists(const QString& name) {
    const QString p = path(name);
    return !p.isEmpty() && QFileInfo::exists(p);
}

bool isSameFile(const QString& source, const QString& name) {
    const QString p = path(name);
    if (p.isEmpty()) return false;
    const QString a = QFileInfo(source).canonicalFilePath();
    const QString b = QFileInfo(p).canonicalFilePath();
    return !a.isEmpty() && a == b;
}

bool copyInto(const QString& source, const QString& name, QString* error) {
    const QString dest = path(name);
    if (dest.isEmpty()) {
        if (error) *error = QStringLiteral("invalid file name");
        return false;
    }
    if (!QDir().mkpath(folder())) {
        if (error) *error = QStringLiteral("cannot create folder");
        return false;
    }
    if (isSameFile(source, name)) return true;
    QFile src(source);
    if (!src.open(QIODevice::ReadOnly)) {
        if (error) *error = src.errorString();
        return false;
    }
    const QByteArray bytes = src.readAll();
    if (src.error() != QFile::NoError) {
        if (error) *error = src.errorString();
        return false;
    }
    return saveWholeFile(dest, bytes, error);
}

}  // namespace Allegati
}  // namespace kv
