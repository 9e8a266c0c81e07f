#pragma once
#include <QColor>
#include <QDialog>
#include <QString>
#include <functional>

class QLineEdit;

namespace kv {

class GradientWindow;

// Frame of the program's small dialogs: fixed size, a title bar without buttons and
// a vertical gradient behind the controls, which are placed on body(). Enter never
// presses a button other than the one that has the focus.
class GradientDialog : public QDialog {
    Q_OBJECT
public:
    explicit GradientDialog(QWidget* parent, const QColor& top = QColor(0x46, 0x82, 0xB4));
    QWidget* body() const;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    GradientWindow* body_;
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
