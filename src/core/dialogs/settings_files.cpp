#include "dialogs/settings_files.h"

#include "common/ini_file.h"
#include "common/numbers.h"
#include "common/program_folder.h"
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
QStringList of(const IniValues& ini) {
    QStringList out;
    for (int n = 1; n <= 3; ++n) out << shown(n, ini.value(section(), key(n)));
    return out;
}
std::optional<QStringList> read() {
    const std::optional<IniValues> ini = IniFile(file()).read();
    if (!ini) return std::nullopt;
    return of(*ini);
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
std::optional<QString> read(const QString& section) { return IniFile(file()).readString(section, key()); }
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
    IniFile ini(path);
    if (ini.writeStrings(section, values)) return true;
    if (error) *error = ini.errorString();
    return false;
}

}  // namespace kv
