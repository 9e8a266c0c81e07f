#pragma once
#include <QString>
#include <QUrl>
#include <functional>

namespace kv {

// Hands paths, "mailto:" links and web addresses to the desktop (QDesktopServices);
// nothing goes through a command shell.
class Shell {
public:
    // Opens one text as callers give it: double quotes removed; "mailto:" and web
    // addresses as URLs, anything else as a local path.
    static bool open(const QString& text);
    static bool openUrl(const QUrl& url);
    static bool openPath(const QString& path) { return openUrl(QUrl::fromLocalFile(path)); }
    // A "mailto:" link with its subject and body percent-encoded.
    static QUrl mailto(const QString& address, const QString& subject = QString(), const QString& body = QString());
    // The URL that open() would hand over for a text.
    static QUrl urlFor(const QString& text);

    // Tests record what would be opened; the handler's answer is open()'s result.
    using Handler = std::function<bool(const QUrl&)>;
    static void setHandler(Handler h);
};

}  // namespace kv
