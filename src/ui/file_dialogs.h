#pragma once
#include <QString>
#include <functional>

class QWidget;

namespace kv {

// Open and save dialogs. Tests return a prepared path (empty = cancelled).
class FileDialogs {
public:
    static QString openFile(QWidget* parent, const QString& title, const QString& dir, const QString& filter);
    static QString saveFile(QWidget* parent, const QString& title, const QString& path, const QString& filter);

    enum class Kind { Open, Save };
    using Handler = std::function<QString(Kind, const QString& title, const QString& path, const QString& filter)>;
    static void setHandler(Handler h);
};

}  // namespace kv
