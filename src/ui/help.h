#pragma once
#include <QString>

class QWidget;

namespace kv {

// Opens the help viewer with a topic title and its text (paragraphs separated
// by an empty line), modal over `owner`.
void showHelp(QWidget* owner, const QString& title, const QString& text);

}  // namespace kv
