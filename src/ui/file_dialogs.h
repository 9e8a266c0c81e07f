#pragma once
#include <QString>
#include <functional>

class QWidget;

namespace kv {

// Open and save dialogs. Tests return a prepared path (empty = cancelled). The
// path chosen comes back absolute and clean ("/a/b/../c" as "/a/c"). A dialog
// given no folder, or a relative path, opens in the program folder whatever
// folder the program was started from (the tests' handler gets that path,
// absolute).
class FileDialogs {
public:
    static QString openFile(QWidget* parent, const QString& title, const QString& dir, const QString& filter);
    // A name typed without an extension takes `defaultSuffix` (when given); where
    // a file of the name so made is already there, the user is asked whether to
    // replace it, as the dialog asks of the name typed (No: nothing chosen).
    static QString saveFile(QWidget* parent, const QString& title, const QString& path, const QString& filter,
                            const QString& defaultSuffix = QString());

    enum class Kind { Open, Save };
    using Handler = std::function<QString(Kind, const QString& title, const QString& path, const QString& filter)>;
    static void setHandler(Handler h);
};

}  // namespace kv
