#include "ui/help.h"

#include "ui/messages.h"

namespace kv {

// Until the help viewer is part of the program, the topic is shown in a plain box.
void showHelp(QWidget* owner, const QString& title, const QString& text) {
    Messages::plain(title + QStringLiteral("\n\r\n\r") + text, owner);
}

}  // namespace kv
