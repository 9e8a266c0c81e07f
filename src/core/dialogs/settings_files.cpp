#include "dialogs/settings_files.h"

#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <sys/stat.h>

#include "common/ini_file.h"
#include "common/numbers.h"
#include "common/program_folder.h"
#include "common/save_file.h"
#include "common/text.h"

namespace kv {

namespace AliquoteIva {
QString file() { return ProgramFolder::file(QStringLiteral("Dorvessa.ini")); }
QString section() { return QStringLiteral("Aliquote IVA"); }
QString key(int n) { return QStringLiteral("Aliquota %1").arg(n); }
QString defaultRate(int n) {
    switch (n) {
    case 1:
        return QStringLiteral("22,00");
    case 2:
        return QStringLiteral("10,00");
    default:
        return QStringLiteral("5,00");
    }
}
QString shown(int n, const QString& stored) {
    const QString t = trimmed(stored);
    if (t.isEmpty() || t == QLatin1String("0,00")) return defaultRate(n);
    return stored;
}
QStringList read() {
    const IniFile ini(file());
    QStringList out;
    for (int n = 1; n <= 3; ++n) out << shown(n, ini.readString(section(), key(n)));
    return out;
}
}  // namespace AliquoteIva

namespace NumerazioneDoc {
QString file() { return ProgramFolder::file(QStringLiteral("Kavelto.ini")); }
QString key() { return QStringLiteral("Inizio"); }
const QList<NumerazioneKind>& kinds() {
    static const QList<NumerazioneKind> k = {
        {QStringLiteral("preventivi"), QStringLiteral(" Impostazione inizio numerazione preventivi"),
         QStringLiteral("Numerazione Preventivi")},
        {QStringLiteral("ddt"), QStringLiteral(" Impostazione inizio numerazione DDT"),
         QStringLiteral("Numerazione Documenti di Trasporto")},
        {QStringLiteral("lavoro"), QStringLiteral(" Impostazione inizio numerazione Schede di Lavoro"),
         QStringLiteral("Numerazione Schede Lavoro")},
    };
    return k;
}
const NumerazioneKind* find(const QString& token) {
    const QString t = trimmed(token);
    for (const NumerazioneKind& k : kinds())
        if (k.token == t) return &k;
    return nullptr;
}
qint64 maxInizio() { return 2147483647; }
QString normalizza(const QString& text) { return normalizza(text, maxInizio()); }

QString normalizza(const QString& text, qint64 max) {
    const QString one = QStringLiteral("1");
    if (trimmed(text).isEmpty()) return one;
    double v = 0;
    if (!readNumber(text, &v)) return one;
    const double whole = Arrotonda(v, 0);
    // Only what a document number can start from: 0 up to the largest start value.
    if (!(whole >= 0 && whole <= static_cast<double>(max))) return one;
    const QString s = numberText(whole);
    if (s.startsWith(QLatin1Char(',')) || s.endsWith(QLatin1Char(','))) return one;
    return s;
}
}  // namespace NumerazioneDoc

bool writeIniValues(const QString& path, const QString& section, const QList<QPair<QString, QString>>& values,
                    QString* error) {
    // The keys are written one by one into a private copy, and the copy then
    // replaces the file in one step.
    QTemporaryDir tmp;
    if (!tmp.isValid()) {
        if (error) *error = tmp.errorString();
        return false;
    }
    const QString copy = tmp.filePath(QStringLiteral("settings.ini"));
    // Only "no such file" is a file still to be made: a file that cannot be
    // asked for is not replaced by one that holds only these keys.
    struct ::stat st {};
    bool exists = true;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
        if (errno != ENOENT) {
            if (error) *error = qt_error_string(errno);
            return false;
        }
        exists = false;
    }
    if (exists) {
        QFile src(path);
        if (!src.open(QIODevice::ReadOnly)) {
            if (error) *error = src.errorString();
            return false;
        }
        const QByteArray bytes = src.readAll();
        if (src.error() != QFile::NoError || !saveWholeFile(copy, bytes, error)) {
            if (error && src.error() != QFile::NoError) *error = src.errorString();
            return false;
        }
    }
    IniFile ini(copy);
    for (const auto& kv : values) {
        if (!ini.writeString(section, kv.first, kv.second)) {
            if (error) *error = ini.errorString();
            return false;
        }
    }
    QFile out(copy);
    if (!out.open(QIODevice::ReadOnly)) {
        if (error) *error = out.errorString();
        return false;
    }
    return saveWholeFile(path, out.readAll(), error);
}

}  // namespace kv
