#include "ui/escape_button.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QPointer>

namespace kv {
namespace {

// Sees the Escape that no field of the window took (a key the focused field
// leaves goes on to the window).
class EscapeButton : public QObject {
public:
    EscapeButton(QWidget* window, QAbstractButton* button) : QObject(window), button_(button) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        const auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() != Qt::Key_Escape || k->modifiers() != Qt::NoModifier) return false;
        if (button_ && button_->isEnabled()) button_->click();
        return true;
    }

private:
    QPointer<QAbstractButton> button_;
};

}  // namespace

void escapePresses(QWidget* window, QAbstractButton* button) {
    window->installEventFilter(new EscapeButton(window, button));
}

}  // namespace kv
