#include "ui/list_only_combo.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>

#include "common/fixed_field.h"
#include "ui/field_helpers.h"

namespace kv {
namespace {

class ListOnly : public QObject {
public:
    ListOnly(QComboBox* combo, std::function<bool(const QString&)> valid)
        : QObject(combo), combo_(combo), kind_(combo->metaObject()), valid_(std::move(valid)) {}

    bool eventFilter(QObject*, QEvent* e) override {
        // Nothing is read from a drop-down being destroyed (its edit's focus
        // leaves inside the destructor).
        if (!stillWhole(combo_, kind_)) return false;
        switch (e->type()) {
        case QEvent::KeyPress:
            return key(static_cast<QKeyEvent*>(e));
        case QEvent::MouseButtonPress:
            // The list opened by a click shows the item the combo shows.
            selectShownItem(combo_);
            break;
        case QEvent::ChildPolished:
            // The list, made when it first drops down, is ready to be shown.
            watchList();
            break;
        case QEvent::FocusOut: {
            const auto reason = static_cast<QFocusEvent*>(e)->reason();
            // The list popping up or the window losing the focus is not leaving the field.
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason && valid_ &&
                !valid_(combo_->currentText()))
                empty();
            break;
        }
        default:
            break;
        }
        return false;
    }

    // The keys go to the list while it is dropped down: a paste key there is
    // refused as in the closed drop-down, naming why, the list staying open.
    // (The list itself is made only when first dropped down: a form with many
    // such drop-downs makes none of them before.)
    void watchList() {
        QAbstractItemView* list = combo_->findChild<QAbstractItemView*>();
        if (!list || list->property("kvListOnlyWatched").toBool()) return;
        list->setProperty("kvListOnlyWatched", true);
        // The keys come to the list, or to the frame around it that drops down.
        list->installEventFilter(&listKeys_);
        if (QWidget* frame = list->parentWidget(); frame && frame != combo_) frame->installEventFilter(&listKeys_);
    }

private:
    class ListKeys : public QObject {
    public:
        explicit ListKeys(QComboBox* combo) : combo_(combo) {}
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() != QEvent::KeyPress || !combo_ || !isPasteKey(static_cast<QKeyEvent*>(e))) return false;
            showFieldNotice(combo_, pastePickedText(PickedFrom::List));
            return true;
        }

    private:
        QPointer<QComboBox> combo_;
    };

    bool key(QKeyEvent* k) {
        switch (k->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return false;
        // Picking from the list with the keyboard: the arrows step along it from
        // the item shown, and F4 / Alt+Down open it there, so the value still
        // comes only from the list.
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_F4:
            selectShownItem(combo_);
            return false;
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
            empty();
            return true;
        default:
            break;
        }
        if (const auto taken = sharedPickedKey(combo_, k, PickedFrom::List)) return *taken;
        // Nothing is typed: the character is named.
        const QString t = k->text();
        const bool typed = !t.isEmpty() && t.at(0).unicode() >= 0x20 && t.at(0).unicode() != 0x7F &&
                           !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        if (typed) showFieldNotice(combo_, refusedCharText(t));
        return true;
    }

    void empty() {
        combo_->setCurrentIndex(-1);
        combo_->setEditText(QString());
    }

    QComboBox* combo_;
    const QMetaObject* kind_;
    std::function<bool(const QString&)> valid_;
    ListKeys listKeys_{combo_};
};

}  // namespace

void selectShownItem(QComboBox* combo) {
    const QString shown = trimBlanks(combo->currentText());
    if (combo->currentIndex() >= 0 && combo->itemText(combo->currentIndex()) == shown) return;
    const int i = combo->findText(shown, Qt::MatchExactly);
    const QSignalBlocker block(combo);
    if (i >= 0) {
        combo->setCurrentIndex(i);
    } else if (combo->currentIndex() >= 0) {
        // A text that is no item: nothing is selected, so that Down gives the first item.
        const QString text = combo->currentText();
        combo->setCurrentIndex(-1);
        combo->setEditText(text);
    }
}

void makeListOnly(QComboBox* combo, std::function<bool(const QString&)> valid) {
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCompleter(nullptr);  // nothing completes a text: a value is picked from the list
    combo->lineEdit()->setReadOnly(true);
    combo->lineEdit()->setContextMenuPolicy(Qt::NoContextMenu);
    auto* filter = new ListOnly(combo, std::move(valid));
    combo->installEventFilter(filter);
    combo->lineEdit()->installEventFilter(filter);
    filter->watchList();  // a list made already
    // Nor does the mouse or an input method bring text in.
    refuseTextIntoPicked(combo, PickedFrom::List);
}

}  // namespace kv
