#include "reports/print_file_name.h"

namespace kv {
namespace {

// The bytes a name may take before ".pdf", within the 255 of a file name.
constexpr int kNameBytes = 200;

bool unsafe(QChar c) {
    return c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c == QLatin1Char('*') ||
           c == QLatin1Char('?') || c == QLatin1Char('"') || c == QLatin1Char('<') || c == QLatin1Char('>') ||
           c == QLatin1Char('|');
}

QString withoutEndBlanksAndDots(QString s) {
    while (!s.isEmpty() && (s.front() == QLatin1Char(' ') || s.front() == QLatin1Char('.'))) s.remove(0, 1);
    while (!s.isEmpty() && (s.back() == QLatin1Char(' ') || s.back() == QLatin1Char('.'))) s.chop(1);
    return s;
}

}  // namespace

QString printFileName(const QString& name) {
    QString s;
    s.reserve(name.size());
    for (const QChar c : name) {
        if (unsafe(c))
            s += QLatin1Char('-');
        else if (c.category() == QChar::Other_Control || c.isSpace())
            s += QLatin1Char(' ');
        else
            s += c;
    }
    s = withoutEndBlanksAndDots(s.simplified());
    // Cut whole characters (a pair of surrogates is one) until the name fits.
    while (s.toUtf8().size() > kNameBytes) {
        s.chop(s.size() >= 2 && s.back().isLowSurrogate() ? 2 : 1);
        s = withoutEndBlanksAndDots(s);
    }
    return (s.isEmpty() ? QStringLiteral("Stampa") : s) + QStringLiteral(".pdf");
}

QString documentPrintName(const QString& kind, const QString& number, const QString& date, const QString& side) {
    QString name = kind.trimmed();
    if (!number.trimmed().isEmpty()) name += QStringLiteral(" n. ") + number.trimmed();
    if (!date.trimmed().isEmpty()) name += QStringLiteral(" del ") + date.trimmed();
    if (!side.trimmed().isEmpty()) name += QLatin1Char(' ') + side.trimmed();
    return name;
}

}  // namespace kv
