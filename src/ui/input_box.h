#pragma once
// The input box: a caption, a prompt, one line of text with a proposed answer,
// OK and Annulla. It runs through Modal, so tests answer it with a script.
#include <QString>

class QWidget;

namespace kv {

// False when the user cancels; otherwise `answer` holds the text as typed.
bool askText(QWidget* parent, const QString& caption, const QString& prompt, const QString& proposed, QString* answer);

}  // namespace kv
