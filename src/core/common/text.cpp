#include "common/text.h"

#include "common/fixed_field.h"

namespace kv {

bool IsNumeric(const QString& text) {
    for (QChar c : text)
        if (c.unicode() < '0' || c.unicode() > '9') return false;
    return true;
}

QString Left(const QString& text, int n) { return n <= 0 ? QString() : text.left(n); }

QString Right(const QString& text, int n) { return n <= 0 ? QString() : text.right(n); }

QString Mid(const QString& text, int start, int n) {
    if (n <= 0 || start > text.size()) return QString();
    if (start < 1) start = 1;
    return text.mid(start - 1, n);
}

QString upperAZ(const QString& text) {
    QString out = text;
    for (QChar& c : out)
        if (c.unicode() >= 'a' && c.unicode() <= 'z') c = QChar(c.unicode() - 32);
    return out;
}

QString lowerAZ(const QString& text) {
    QString out = text;
    for (QChar& c : out)
        if (c.unicode() >= 'A' && c.unicode() <= 'Z') c = QChar(c.unicode() + 32);
    return out;
}

int sortedListCompare(const QString& a, const QString& b) {
    const int n = std::min(a.size(), b.size());
    for (int i = 0; i < n; ++i) {
        char16_t x = a.at(i).unicode(), y = b.at(i).unicode();
        if (x >= 'a' && x <= 'z') x -= 32;
        if (y >= 'a' && y <= 'z') y -= 32;
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool sortedListLess(const QString& a, const QString& b) { return sortedListCompare(a, b) < 0; }

QString dateText(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

QDate readDate(const QString& text) {
    // Exactly "d/m/yyyy": one or two digits for the day and the month, four for the
    // year, nothing before, between or after.
    const int n = text.size();
    int i = 0;
    auto number = [&](int minLen, int maxLen, int* value) {
        int v = 0, l = 0;
        while (i < n && l < maxLen && text.at(i).unicode() >= '0' && text.at(i).unicode() <= '9') {
            v = v * 10 + (text.at(i).unicode() - '0');
            ++i;
            ++l;
        }
        *value = v;
        return l >= minLen;
    };
    auto slash = [&] {
        if (i < n && text.at(i) == QLatin1Char('/')) {
            ++i;
            return true;
        }
        return false;
    };
    int d = 0, m = 0, y = 0;
    if (!number(1, 2, &d) || !slash() || !number(1, 2, &m) || !slash() || !number(4, 4, &y) || i != n) return QDate();
    const QDate date(y, m, d);
    return date.isValid() ? date : QDate();
}

bool IsDate(const QString& text) { return readDate(text).isValid(); }

QString normalisedDate(const QString& text) { return dateText(readDate(text)); }

QString trimmed(const QString& text) { return trimBlanks(text); }

}  // namespace kv
