#include "ui/list_only_combo.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace kv {
namespace {

class ListOnly : public QObject {
public:
    ListOnly(QComboBox* combo, std::function<bool(const QString&)> valid)
        : QObject(combo), combo_(combo), valid_(std::move(valid)) {}

    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::KeyPress) return key(static_cast<QKeyEvent*>(e));
        if (e->type() == QEvent::FocusOut) {
            const auto reason = static_cast<QFocusEvent*>(e)->reason();
            // The list popping up or the window losing the focus is not leaving the field.
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason && valid_ &&
                !valid_(combo_->currentText()))
                empty();
        }
        return false;
    }

private:
    bool key(QKeyEvent* k) {
        switch (k->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_Meta:
        // Picking from the list with the keyboard: the arrows move along it and
        // F4 / Alt+Down open it, so the value still comes only from the list.
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_F4:
            return false;
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
            empty();
            return true;
        default:
            return true;
        }
    }
    void empty() {
        combo_->setCurrentIndex(-1);
        combo_->setEditText(QString());
    }

    QComboBox* combo_;
    std::function<bool(const QString&)> valid_;
};

}  // namespace

void makeListOnly(QComboBox* combo, std::function<bool(const QString&)> valid) {
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCompleter(nullptr);  // nothing completes a text: a value is picked from the list
    combo->lineEdit()->setReadOnly(true);
    combo->lineEdit()->setContextMenuPolicy(Qt::NoContextMenu);
    auto* filter = new ListOnly(combo, std::move(valid));
    combo->installEventFilter(filter);
    combo->lineEdit()->installEventFilter(filter);
}

}  // namespace kv
