#include "dialogs/attachments.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "common/cp1252.h"
#include "common/program_folder.h"
#include "common/save_file.h"
#include "common/text.h"

namespace kv {
namespace Allegati {

QString folder() { return ProgramFolder::file(QStringLiteral("Documenti_Allegati/")); }

QString storableName(const QString& fileName) {
    // Composed form first: "o" followed by a combining accent is the one character "ó".
    const QList<uint> codes = fileName.normalized(QString::NormalizationForm_C).toUcs4();
    QString name;
    name.reserve(codes.size());
    for (const uint c : codes)
        name += c <= 0xFFFF && unicodeToCp1252(static_cast<char16_t>(c)) >= 0 ? QChar(static_cast<char16_t>(c))
                                                                              : QLatin1Char('_');
    name = trimmed(name);
    if (name.size() <= kNameCapacity) return name;
    constexpr int kLongestKeptExtension = 16;  // ".docx", ".jpeg", ... never a whole name
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const int extension = dot > 0 ? int(name.size()) - dot : 0;
    if (extension == 0 || extension > kLongestKeptExtension) return trimmed(name.left(kNameCapacity));
    QString stem = name.left(kNameCapacity - extension);
    // No dot before the extension's own: "a..pdf" would not be a bare name.
    while (stem.endsWith(QLatin1Char('.'))) stem.chop(1);
    return trimmed(stem) + name.mid(dot);
}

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
