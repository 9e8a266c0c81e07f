#pragma once
#include <QString>
#include <QUrl>

namespace kv {

// Hands one text to the desktop, which opens it with the program registered for
// it: a path (callers may wrap it in double quotes, which are removed), a
// "mailto:" link or a web address. Links composed from data (an e-mail with its
// subject and body, a web search) are built as a QUrl and passed as such, so
// their parts are percent-encoded. Nothing goes through a command shell.
// The answer is true when the desktop took the request; callers that have
// nothing to say about a failure may ignore it.
class TMisc {
public:
    static bool Open(const QString& sCommand);
    static bool Open(const QUrl& url);

    TMisc() = delete;
};

}  // namespace kv
