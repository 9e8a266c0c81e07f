#include "common/numbers.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>

namespace kv {

// Reading and writing go through std::from_chars / std::to_chars, which never
// consult the C library's locale: a desktop whose language writes "12,5" with
// the decimal comma (and so makes strtod and printf use it) changes nothing here.

bool readNumber(const QString& text, double* value) {
    int b = 0, e = text.size();
    while (b < e && text.at(b) == QLatin1Char(' ')) ++b;
    while (e > b && text.at(e - 1) == QLatin1Char(' ')) --e;
    // A copy in the form from_chars reads: no "+", a point for the comma.
    QByteArray c;
    c.reserve(e - b + 2);
    int i = b;
    auto at = [&](int k) { return k < e ? text.at(k).unicode() : 0; };
    bool negative = false;
    if (at(i) == '+' || at(i) == '-') negative = at(i++) == '-';
    if (negative) c.append('-');
    int digits = 0;
    // Decimal position of the first significant digit: how many places it stands
    // before (positive) or after (zero or negative) the decimal comma.
    int firstSignificant = 0;
    bool significant = false;
    int intDigits = 0;
    while (at(i) >= '0' && at(i) <= '9') {
        if (!significant && at(i) != '0') {
            significant = true;
            firstSignificant = -intDigits;
        }
        c.append(static_cast<char>(at(i++)));
        ++digits;
        ++intDigits;
    }
    if (significant) firstSignificant += intDigits;
    bool comma = false;
    if (at(i) == ',') {
        comma = true;
        c.append('.');
        ++i;
        int fraction = 0;
        while (at(i) >= '0' && at(i) <= '9') {
            ++fraction;
            if (!significant && at(i) != '0') {
                significant = true;
                firstSignificant = 1 - fraction;
            }
            c.append(static_cast<char>(at(i++)));
            ++digits;
        }
    }
    if (digits == 0 && !comma) return false;
    if (digits == 0) c.append('0');
    long exponent = 0;
    if (at(i) == 'E' || at(i) == 'e') {
        c.append('e');
        ++i;
        bool expNegative = false;
        if (at(i) == '+' || at(i) == '-') expNegative = at(i++) == '-';
        if (expNegative) c.append('-');
        int expDigits = 0;
        while (at(i) >= '0' && at(i) <= '9') {
            if (exponent < 100000) exponent = exponent * 10 + (at(i) - '0');
            c.append(static_cast<char>(at(i++)));
            ++expDigits;
        }
        if (expDigits == 0) return false;
        if (expNegative) exponent = -exponent;
    }
    if (i != e) return false;
    double v = 0;
    const std::from_chars_result r = std::from_chars(c.constData(), c.constData() + c.size(), v);
    if (r.ptr != c.constData() + c.size()) return false;
    if (r.ec == std::errc::result_out_of_range) {
        // Beyond the range of a double: too large is unreadable, too small is 0.
        if (significant && firstSignificant + exponent > 0) return false;
        v = negative ? -0.0 : 0.0;
    } else if (r.ec != std::errc()) {
        return false;
    }
    if (!std::isfinite(v)) return false;
    if (value) *value = v;
    return true;
}

double Arrotonda(double x, int n) {
    long double p = 1.0L;
    for (int i = 0; i < n; ++i) p *= 10.0L;
    const long double ax = std::fabs(static_cast<long double>(x));
    const long double r = std::trunc(ax * p + 0.5L) / p;
    const double out = static_cast<double>(r);
    if (out == 0.0) return 0.0;  // no negative zero
    return x < 0 ? -out : out;
}

namespace {

// Decimal digits and exponent of v rounded to 15 significant digits.
void digits15(double v, char* mant, int* exp10) {
    char buf[40];
    // d.dddddddddddddde+XX, rounded on the exact binary value.
    const std::to_chars_result r =
        std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, 14);
    *r.ptr = '\0';
    int k = 0;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p != '.') mant[k++] = *p;
    mant[k] = '\0';
    int exp = 0;
    std::from_chars(p + (p[1] == '+' ? 2 : 1), r.ptr, exp);
    *exp10 = exp;
    while (k > 1 && mant[k - 1] == '0') mant[--k] = '\0';
}

}  // namespace

bool needsExponent(double v) {
    if (v == 0.0) return false;
    char mant[32];
    int e = 0;
    digits15(v, mant, &e);
    return e >= 15 || e < -4;
}

QString numberText(double v) {
    if (v == 0.0 || std::isnan(v)) return QStringLiteral("0");
    if (std::isinf(v)) return v < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    char mant[32];
    int e = 0;
    digits15(v, mant, &e);
    const int nd = static_cast<int>(std::strlen(mant));
    QString out;
    if (v < 0) out.append(QLatin1Char('-'));
    if (e >= 15 || e < -4) {
        out.append(QLatin1Char(mant[0]));
        if (nd > 1) {
            out.append(QLatin1Char(','));
            out.append(QLatin1String(mant + 1));
        }
        out.append(QLatin1Char('E'));
        out.append(QString::number(e));  // a minus sign only for a negative exponent
        return out;
    }
    if (e < 0) {
        out.append(QLatin1String("0,"));
        out.append(QString(-e - 1, QLatin1Char('0')));
        out.append(QLatin1String(mant));
        return out;
    }
    // e >= 0: integer part is the first e+1 digits
    for (int i = 0; i <= e; ++i) out.append(QLatin1Char(i < nd ? mant[i] : '0'));
    if (nd > e + 1) {
        out.append(QLatin1Char(','));
        out.append(QLatin1String(mant + e + 1));
    }
    return out;
}

QString formatAmount(double value, int decimals) {
    QString s = numberText(Arrotonda(value, decimals));
    const int comma = s.indexOf(QLatin1Char(','));
    if (s.contains(QLatin1Char('E'))) return s;
    if (comma < 0)
        s.append(QLatin1String(",00"));
    else if (s.size() - comma - 1 == 1)
        s.append(QLatin1Char('0'));
    return s;
}

QString NormalizzaImporto(const QString& text, int decimals) {
    double v = 0;
    if (!readNumber(text, &v)) return QStringLiteral("0,00");
    return formatAmount(v, decimals);
}

AmountCheck checkAmount(const QString& text, int decimals, int capacity) {
    AmountCheck r;
    double v = 0;
    if (!readNumber(text, &v)) {
        r.status = AmountCheck::Unreadable;
        r.text = QStringLiteral("0,00");
        return r;
    }
    const double rounded = Arrotonda(v, decimals);
    if (needsExponent(rounded)) {
        r.status = AmountCheck::TooLarge;
        return r;
    }
    r.text = formatAmount(v, decimals);
    if (capacity <= 0 || r.text.size() <= capacity) return r;
    // The usual text with two decimals does not fit: the shortest text of the same
    // value may ("1000" for 1000,00 in a six-character quantity).
    const QString shortest = numberText(rounded);
    double back = 0;
    if (shortest.size() <= capacity && readNumber(shortest, &back) && back == rounded) {
        r.text = shortest;
        return r;
    }
    r.status = AmountCheck::TooLarge;
    r.text.clear();
    return r;
}

}  // namespace kv
