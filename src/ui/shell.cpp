#include "ui/shell.h"

#include <QDesktopServices>
#include <QUrlQuery>

namespace kv {
namespace {
Shell::Handler& handler() {
    static Shell::Handler h;
    return h;
}
}  // namespace

QUrl Shell::urlFor(const QString& text) {
    QString t = text;
    t.remove(QLatin1Char('"'));
    t = t.trimmed();
    const QString lower = t.toLower();
    if (lower.startsWith(QLatin1String("mailto:")) || lower.startsWith(QLatin1String("http://")) ||
        lower.startsWith(QLatin1String("https://")))
        return QUrl(t, QUrl::TolerantMode);
    if (lower.startsWith(QLatin1String("www.")))
        return QUrl(QStringLiteral("https://") + t, QUrl::TolerantMode);
    return QUrl::fromLocalFile(t);
}

bool Shell::open(const QString& text) { return openUrl(urlFor(text)); }

bool Shell::openUrl(const QUrl& url) {
    if (!url.isValid()) return false;
    if (handler()) return handler()(url);
    return QDesktopServices::openUrl(url);
}

QUrl Shell::mailto(const QString& address, const QString& subject, const QString& body) {
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(address);
    QUrlQuery q;
    if (!subject.isEmpty()) q.addQueryItem(QStringLiteral("subject"), QString::fromLatin1(QUrl::toPercentEncoding(subject)));
    if (!body.isEmpty()) q.addQueryItem(QStringLiteral("body"), QString::fromLatin1(QUrl::toPercentEncoding(body)));
    if (!q.isEmpty()) url.setQuery(q.query(QUrl::FullyEncoded), QUrl::StrictMode);
    return url;
}

void Shell::setHandler(Handler h) { handler() = std::move(h); }

}  // namespace kv
