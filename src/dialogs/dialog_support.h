#pragma once
#include <QColor>
#include <QString>
#include <functional>

#include "ui/gradient_dialog.h"

class QLineEdit;

namespace kv {

// Frame of the small settings, check and picker dialogs: fixed size, a title bar
// without buttons, a gradient from `top` to white. Enter presses only the button
// that has the focus, never a default button from a field that has no Enter rule.
class SmallDialog : public GradientDialog {
    Q_OBJECT
public:
    explicit SmallDialog(QWidget* parent, const QColor& top = QColor(0x46, 0x82, 0xB4));

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

// The user can type or paste at most `max` characters into `edit`; a longer text set
// by the program is kept whole (and can still be shortened). Install it before any
// handler that changes the text while the user types.
void limitTyping(QLineEdit* edit, int max);
// Each change the user makes turns the text into itself trimmed of blanks at both
// ends, with the letters a-z in capitals.
void upperTrimWhileTyping(QLineEdit* edit);
// Runs `action` when the focus leaves `field` for another control (not when the
// window is deactivated or a popup opens).
void onFocusOut(QWidget* field, std::function<void()> action);

// The control named `name` that belongs to `form` itself (not to a dialog open on
// it), or nullptr.
QWidget* namedControl(QWidget* form, const QString& name);

}  // namespace kv
