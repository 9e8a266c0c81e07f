#pragma once
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

class QWidget;

namespace kv {

// Hands paths, "mailto:" links and web addresses to the desktop; nothing goes
// through a command shell.
//
// Every hand-off that the desktop refuses is reported: a warning in Italian naming
// the file's full path (or the address), or the warning of the caller's command
// where it has one, over `parent` or, when none is given or it is gone, over the
// active window. A refusal that the desktop only gives after a while (its opener
// exits with an error) is reported when it comes, without holding up the form.
// Callers have nothing to add; the answer only tells them whether the file or
// link was handed over.
class Shell {
public:
    // Opens one text as callers give it: double quotes removed; "mailto:" and web
    // addresses as URLs, anything else as a local path.
    static bool open(const QString& text, QWidget* parent = nullptr);
    static bool openUrl(const QUrl& url, QWidget* parent = nullptr);
    // The same, where the caller's command has a warning of its own for a refusal.
    static bool openUrl(const QUrl& url, const QString& failure, QWidget* parent);
    static bool openPath(const QString& path, QWidget* parent = nullptr) {
        return openUrl(QUrl::fromLocalFile(path), parent);
    }
    // A "mailto:" link with its subject and body percent-encoded.
    static QUrl mailto(const QString& address, const QString& subject = QString(), const QString& body = QString());
    // The URL that open() would hand over for a text.
    static QUrl urlFor(const QString& text);

    // The warning shown when the desktop could not open `url`.
    static QString failureText(const QUrl& url);

    // A notice about a file just written, naming where it is: `notice`, the
    // file's full path, then `question` ("Si vuole aprire il file?").
    static QString fileNotice(const QString& notice, const QString& path, const QString& question);
    // Asks that notice (Sì / No) and on Sì opens the file, reporting a failure.
    // True when the answer was Sì.
    static bool offerFile(const QString& notice, const QString& path, const QString& question, QWidget* parent);

    // Tests record what would be opened; the handler's answer says whether the
    // desktop opened it.
    using Handler = std::function<bool(const QUrl&)>;
    static void setHandler(Handler h);

    // The desktop's opener as the program runs it: `program` started with
    // `arguments` and left to run, so the form that asked goes on at once. False
    // when it cannot start. When it ends with an error (a non-zero exit code, a
    // crash), however late, `failed` is called then from the event loop; an opener
    // still running when the program closes is not reported.
    static bool runOpener(const QString& program, const QStringList& arguments, std::function<void()> failed);
};

}  // namespace kv
