#include "einvoice/xml/xml_values.h"

#include <QRegularExpression>
#include <charconv>

#include "common/numbers.h"
#include "common/text.h"

namespace kv::einvoice {

namespace {

// The pieces of a number text that kv::readNumber accepts.
struct NumberPieces {
    bool negative = false;
    QString intDigits;
    QString fracDigits;
    long exponent = 0;
};

bool splitNumber(const QString& text, NumberPieces* p) {
    double v = 0;
    if (!readNumber(text, &v)) return false;
    int i = 0, e = text.size();
    while (i < e && text.at(i) == QLatin1Char(' ')) ++i;
    while (e > i && text.at(e - 1) == QLatin1Char(' ')) --e;
    auto at = [&](int k) { return k < e ? text.at(k).unicode() : 0; };
    if (at(i) == '+' || at(i) == '-') p->negative = at(i++) == '-';
    while (at(i) >= '0' && at(i) <= '9') p->intDigits.append(text.at(i++));
    if (at(i) == ',') {
        ++i;
        while (at(i) >= '0' && at(i) <= '9') p->fracDigits.append(text.at(i++));
    }
    if (at(i) == 'E' || at(i) == 'e') {
        ++i;
        bool neg = false;
        if (at(i) == '+' || at(i) == '-') neg = at(i++) == '-';
        long x = 0;
        while (at(i) >= '0' && at(i) <= '9') {
            if (x < 100000) x = x * 10 + (at(i) - '0');
            ++i;
        }
        p->exponent = neg ? -x : x;
    }
    return true;
}

struct Limits {
    int maxInt;
    int maxDec;
    bool sign;
};

Limits limitsOf(AmountKind kind) {
    switch (kind) {
    case AmountKind::Amount2:
        return {11, 2, true};
    case AmountKind::Amount8:
        return {11, 8, true};
    case AmountKind::Quantity:
        return {12, 8, false};
    case AmountKind::Rate:
        return {3, 2, false};
    }
    return {11, 2, true};
}

bool forbiddenInXml(char32_t c) {
    if (c < 0x20) return c != 0x09 && c != 0x0A && c != 0x0D;
    if (c >= 0xD800 && c <= 0xDFFF) return true;  // an unpaired surrogate
    return c == 0xFFFE || c == 0xFFFF;
}

// The plain form of the Windows-1252 characters that Latin-1 lacks; null when there
// is none.
const char* plainForm(char32_t c) {
    switch (c) {
    case 0x20AC:
        return "EUR";  // €
    case 0x201A:
        return "'";  // ‚
    case 0x0192:
        return "f";  // ƒ
    case 0x201E:
        return "\"";  // „
    case 0x2026:
        return "...";  // …
    case 0x02C6:
        return "^";  // ˆ
    case 0x2039:
        return "<";  // ‹
    case 0x0152:
        return "OE";  // Œ
    case 0x2018:
        return "'";  // '
    case 0x2019:
        return "'";  // '
    case 0x201C:
        return "\"";  // "
    case 0x201D:
        return "\"";  // "
    case 0x2022:
        return "-";  // •
    case 0x2013:
        return "-";  // –
    case 0x2014:
        return "-";  // —
    case 0x02DC:
        return "~";  // ˜
    case 0x2122:
        return "TM";  // ™
    case 0x203A:
        return ">";  // ›
    case 0x0153:
        return "oe";  // œ
    default:
        return nullptr;
    }
}

}  // namespace

bool schemaAmount(const QString& text, AmountKind kind, QString* out) {
    NumberPieces p;
    if (!splitNumber(trimmed(text), &p)) return false;
    QString digits = p.intDigits + p.fracDigits;
    long point = static_cast<long>(p.intDigits.size()) + p.exponent;
    bool zero = true;
    for (QChar c : digits)
        if (c != QLatin1Char('0')) zero = false;
    QString intPart, fracPart;
    if (zero) {
        intPart = QStringLiteral("0");
    } else {
        // Far beyond any limit of the schema: no text of the kind can hold it.
        if (point > 64 || point < -64) return false;
        if (point <= 0) {
            digits.prepend(QString(static_cast<int>(-point), QLatin1Char('0')));
            point = 0;
        }
        if (point > digits.size()) digits.append(QString(static_cast<int>(point) - digits.size(), QLatin1Char('0')));
        intPart = digits.left(static_cast<int>(point));
        fracPart = digits.mid(static_cast<int>(point));
        int lead = 0;
        while (lead < intPart.size() && intPart.at(lead) == QLatin1Char('0')) ++lead;
        intPart = intPart.mid(lead);
        if (intPart.isEmpty()) intPart = QStringLiteral("0");
        while (!fracPart.isEmpty() && fracPart.endsWith(QLatin1Char('0'))) fracPart.chop(1);
    }
    const Limits lim = limitsOf(kind);
    const bool negative = p.negative && !zero;
    if (negative && !lim.sign) return false;
    if (intPart.size() > lim.maxInt || fracPart.size() > lim.maxDec) return false;
    while (fracPart.size() < 2) fracPart.append(QLatin1Char('0'));
    if (kind == AmountKind::Rate && intPart.size() == 3 &&
        (intPart != QLatin1String("100") || fracPart != QLatin1String("00")))
        return false;
    if (out) *out = (negative ? QStringLiteral("-") : QString()) + intPart + QLatin1Char('.') + fracPart;
    return true;
}

QString plainAmount(const QString& text) {
    QString t = trimmed(text);
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return t;
}

bool readExtended(const QString& text, long double* value) {
    NumberPieces p;
    if (!splitNumber(trimmed(text), &p)) return false;
    QByteArray c;
    if (p.negative) c.append('-');
    c.append(p.intDigits.isEmpty() ? QByteArray("0") : p.intDigits.toLatin1());
    if (!p.fracDigits.isEmpty()) c.append('.').append(p.fracDigits.toLatin1());
    if (p.exponent != 0) c.append('e').append(QByteArray::number(static_cast<qlonglong>(p.exponent)));
    long double v = 0;
    const std::from_chars_result r = std::from_chars(c.constData(), c.constData() + c.size(), v);
    if (r.ec == std::errc::result_out_of_range) {
        // kv::readNumber accepted it, so it is a value below the smallest: 0.
        v = 0;
    } else if (r.ec != std::errc() || r.ptr != c.constData() + c.size()) {
        return false;
    }
    if (value) *value = v;
    return true;
}

XmlText xmlText(const QString& text, TextKind kind, bool ampersandAsE) {
    XmlText r;
    QString s;
    s.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        char32_t c = text.at(i).unicode();
        int width = 1;
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            width = 2;
        }
        if (width == 1 && forbiddenInXml(c)) continue;
        if (c == 0x09 || c == 0x0A || c == 0x0D) {
            s.append(QLatin1Char(' '));
        } else if (c == '&' && ampersandAsE) {
            s.append(QLatin1Char('e'));
        } else if (const char* plain = plainForm(c)) {
            s.append(QLatin1String(plain));
        } else {
            s.append(text.mid(i, width));
        }
        i += width - 1;
    }
    r.value = trimmed(s);
    if (kind == TextKind::Any) return r;
    const char32_t top = kind == TextKind::Latin ? 0xFF : 0x7F;
    for (int i = 0; i < r.value.size(); ++i) {
        const QChar ch = r.value.at(i);
        if (ch.unicode() <= top) continue;
        const bool pair = ch.isHighSurrogate() && i + 1 < r.value.size();
        r.refused = r.value.mid(i, pair ? 2 : 1);
        break;
    }
    return r;
}

QString codeCut(const QString& text, int n) { return Left(trimmed(text), n); }

bool schemaDate(const QString& text, QString* out) {
    const QDate d = readDate(trimmed(text));
    if (!d.isValid()) return false;
    if (out) *out = d.toString(QStringLiteral("yyyy-MM-dd"));
    return true;
}

QString plainDate(const QString& text) {
    const QString t = trimmed(text);
    return Mid(t, 7, 4) + QLatin1Char('-') + Mid(t, 4, 2) + QLatin1Char('-') + Mid(t, 1, 2);
}

bool isEmailAddress(const QString& text) {
    static const QRegularExpression re(
        QStringLiteral("^[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+(\\.[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+)*"
                       "@[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?(\\.[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?)+$"));
    return text.size() >= 7 && text.size() <= 256 && re.match(text).hasMatch();
}

bool isUpperAlnum(const QString& text, int min, int max) {
    if (text.size() < min || text.size() > max) return false;
    for (QChar c : text)
        if (!((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'))))
            return false;
    return true;
}

bool isDigits(const QString& text, int n) {
    if (text.size() != n) return false;
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

QString escapeXml(const QString& text) {
    QString out;
    out.reserve(text.size() + 8);
    for (QChar c : text) {
        if (c == QLatin1Char('&'))
            out.append(QLatin1String("&amp;"));
        else if (c == QLatin1Char('<'))
            out.append(QLatin1String("&lt;"));
        else if (c == QLatin1Char('>'))
            out.append(QLatin1String("&gt;"));
        else
            out.append(c);
    }
    return out;
}

}  // namespace kv::einvoice
