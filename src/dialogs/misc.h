#pragma once
#include <QString>
#include <QUrl>

class QWidget;

namespace kv {

// Hands one text to the desktop, which opens it with the program registered for
// it: a path (callers may wrap it in double quotes, which are removed), a
// "mailto:" link or a web address. Links composed from data (an e-mail with its
// subject and body, a web search) are built as a QUrl and passed as such, so
// their parts are percent-encoded. Nothing goes through a command shell.
// What the desktop cannot open is reported by Shell (a warning naming the full
// path or the address, over `parent` or the active window); the answer is true
// when it was opened, and callers need add nothing.
class TMisc {
public:
    static bool Open(const QString& sCommand, QWidget* parent = nullptr);
    static bool Open(const QUrl& url, QWidget* parent = nullptr);

    TMisc() = delete;
};

}  // namespace kv
