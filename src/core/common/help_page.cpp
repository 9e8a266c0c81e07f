#include "common/help_page.h"

#include <QFile>
#include <QtDebug>

namespace kv {

QStringList helpParagraphsOf(const QByteArray& utf8) {
    QString all = QString::fromUtf8(utf8);
    if (all.startsWith(QChar(0xFEFF))) all.remove(0, 1);
    QStringList out;
    for (const QString& line : all.split(QLatin1Char('\n'))) {
        const QString t = line.trimmed();
        if (!t.isEmpty()) out << t;
    }
    return out;
}

QStringList helpParagraphs(const QString& page) {
    QFile f(QStringLiteral(":/help/") + page + QStringLiteral(".txt"));
    if (!f.open(QIODevice::ReadOnly)) {
        qWarning("help page \"%s\" is missing from the resources", qUtf8Printable(page));
        return {};
    }
    return helpParagraphsOf(f.readAll());
}

QString helpText(const QStringList& paragraphs) { return paragraphs.join(QLatin1String("\r\n\r\n")); }

QString helpPageText(const QString& page) { return helpText(helpParagraphs(page)); }

}  // namespace kv
