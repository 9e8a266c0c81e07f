#include "common/list_text.h"

#include "common/fixed_field.h"
#include "common/text.h"

namespace kv {

QString listColumn(const QString& text, int width) {
    if (width <= 0) return QString();
    QString t = text;
    if (t.size() >= width) return t.left(width);
    t.append(QString(width - t.size(), QLatin1Char(' ')));
    return t;
}

bool criterionMatches(const QString& criterion, const QString& field) {
    if (trimBlanks(criterion).isEmpty()) return true;
    return lowerAZ(field).contains(lowerAZ(criterion));
}

int findInList(const QStringList& lines, int selected, const QString& typed, QString& lastKey) {
    const QString key = lowerAZ(typed);
    const bool again = key == lastKey;
    lastKey = key;
    const int n = lines.size();
    if (n == 0 || key.isEmpty()) return -1;
    if (selected < 0 || selected >= n) selected = 0;
    auto matches = [&](int i) { return lowerAZ(lines.at(i)).contains(key); };
    const int start = again ? selected : 0;
    if (!again && matches(start)) return start;
    for (int step = 1; step <= n; ++step) {
        const int i = (start + step) % n;
        if (matches(i)) return i;
    }
    return -1;
}

QString maskCardNumber(const QString& number) {
    const QString t = trimBlanks(number);
    if (t.size() <= 4) return t;
    return QString(t.size() - 4, QLatin1Char('*')) + t.right(4);
}

}  // namespace kv
