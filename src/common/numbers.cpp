#include "common/numbers.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace kv {

bool readNumber(const QString& text, double* value) {
    int b = 0, e = text.size();
    while (b < e && text.at(b) == QLatin1Char(' ')) ++b;
    while (e > b && text.at(e - 1) == QLatin1Char(' ')) --e;
    QByteArray c;  // C-locale copy for strtod
    c.reserve(e - b + 2);
    int i = b;
    auto at = [&](int k) { return k < e ? text.at(k).unicode() : 0; };
    if (at(i) == '+' || at(i) == '-') c.append(static_cast<char>(at(i++)));
    int digits = 0;
    bool comma = false;
    while (at(i) >= '0' && at(i) <= '9') { c.append(static_cast<char>(at(i++))); ++digits; }
    if (at(i) == ',') {
        comma = true;
        c.append('.');
        ++i;
        while (at(i) >= '0' && at(i) <= '9') { c.append(static_cast<char>(at(i++))); ++digits; }
    }
    if (digits == 0 && !comma) return false;
    if (digits == 0) c.append('0');
    if (at(i) == 'E' || at(i) == 'e') {
        c.append('e');
        ++i;
        if (at(i) == '+' || at(i) == '-') c.append(static_cast<char>(at(i++)));
        int expDigits = 0;
        while (at(i) >= '0' && at(i) <= '9') { c.append(static_cast<char>(at(i++))); ++expDigits; }
        if (expDigits == 0) return false;
    }
    if (i != e) return false;
    // ",5" -> ".5", "3," -> "3." are both read by strtod.
    const double v = std::strtod(c.constData(), nullptr);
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
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(v));  // d.dddddddddddddde+XX
    int k = 0;
    for (const char* p = buf; *p && *p != 'e'; ++p)
        if (*p != '.') mant[k++] = *p;
    mant[k] = '\0';
    *exp10 = std::atoi(std::strchr(buf, 'e') + 1);
    while (k > 1 && mant[k - 1] == '0') mant[--k] = '\0';
}

}  // namespace

bool needsExponent(double v) {
    if (v == 0.0) return false;
    char mant[32];
    int e = 0;
    digits15(v, mant, &e);
    return e >= 15 || e < -5;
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
    if (e >= 15 || e < -5) {
        out.append(QLatin1Char(mant[0]));
        if (nd > 1) {
            out.append(QLatin1Char(','));
            out.append(QLatin1String(mant + 1));
        }
        out.append(QLatin1Char('E'));
        out.append(e < 0 ? QLatin1Char('-') : QLatin1Char('+'));
        out.append(QString::number(std::abs(e)));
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
    if (capacity > 0 && r.text.size() > capacity) {
        r.status = AmountCheck::TooLarge;
        r.text.clear();
    }
    return r;
}

}  // namespace kv
