#include "ui/text_rules.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>

#include "common/fixed_field.h"
#include "common/text.h"

namespace kv {
namespace {

QLineEdit* editOf(QWidget* field) {
    if (auto* e = qobject_cast<QLineEdit*>(field)) return e;
    if (auto* c = qobject_cast<QComboBox*>(field)) return c->lineEdit();
    return nullptr;
}

// Replaces the text keeping the cursor on the same character where it can.
void replaceText(QLineEdit* e, const QString& text) {
    if (e->text() == text) return;
    const QString old = e->text();
    int cursor = e->cursorPosition();
    int lead = 0;
    while (lead < old.size() && old.at(lead).unicode() <= 0x20) ++lead;
    cursor = std::max(0, std::min<int>(cursor - std::min(cursor, lead), text.size()));
    e->setText(text);
    e->setCursorPosition(cursor);
}

class EventHook : public QObject {
public:
    EventHook(QObject* parent, QEvent::Type type, std::function<void()> f)
        : QObject(parent), type_(type), f_(std::move(f)) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == type_) f_();
        return false;
    }

private:
    QEvent::Type type_;
    std::function<void()> f_;
};

void onEvent(QWidget* w, QEvent::Type type, std::function<void()> f) {
    w->installEventFilter(new EventHook(w, type, std::move(f)));
}

// Remembers the text before each change, whichever of textChanged and
// textEdited the edit signals first for a change made by the user.
class TypedLength : public QObject {
public:
    TypedLength(QLineEdit* edit, int length) : QObject(edit), edit_(edit), length_(length), last_(edit->text()) {
        // The edit's own text, not the signal's: after a refused change, Qt still
        // signals the refused text once the revert has been made.
        connect(edit, &QLineEdit::textChanged, this, [this] {
            before_ = last_;
            last_ = edit_->text();
        });
        connect(edit, &QLineEdit::textEdited, this, [this](const QString& t) {
            const QString previous = last_ == t ? before_ : last_;
            if (t.size() <= length_ || t.size() <= previous.size()) return;
            // What was typed or pasted ends at the cursor: its end is cut so that
            // the text keeps its limit (or, when the program set a longer text,
            // does not grow).
            const int excess = static_cast<int>(t.size() - std::max<qsizetype>(length_, previous.size()));
            const int cursor = edit_->cursorPosition();
            if (cursor - excess < 0 || cursor > t.size()) {
                edit_->setText(previous);
                return;
            }
            edit_->setText(t.left(cursor - excess) + t.mid(cursor));
            edit_->setCursorPosition(cursor - excess);
        });
    }

private:
    QLineEdit* edit_;
    int length_;
    QString last_, before_;
};

}  // namespace

void limitTypedLength(QLineEdit* field, int length) { new TypedLength(field, length); }

void upperTrimWhileTyping(QWidget* field) {
    QLineEdit* e = editOf(field);
    if (!e) return;
    // The edit's current text, not the signal's: an earlier rule may have refused the change.
    QObject::connect(e, &QLineEdit::textEdited, e, [e] { replaceText(e, upperAZ(trimBlanks(e->text()))); });
}

void upperOnKeyRelease(QLineEdit* field) {
    onEvent(field, QEvent::KeyRelease, [field] { replaceText(field, upperAZ(field->text())); });
}

void trimOnKeyReleaseAndLeave(QLineEdit* field) {
    auto trim = [field] { replaceText(field, trimBlanks(field->text())); };
    onEvent(field, QEvent::KeyRelease, trim);
    onEvent(field, QEvent::FocusOut, trim);
}

void upperTrimOnLeave(QWidget* field) {
    QLineEdit* e = editOf(field);
    if (!e) return;
    auto rule = [e] { replaceText(e, upperAZ(trimBlanks(e->text()))); };
    onEvent(field, QEvent::FocusOut, rule);
    if (e != field) onEvent(e, QEvent::FocusOut, rule);
}

void clearSelectionOnFocus(QComboBox* combo) {
    auto clear = [combo] {
        if (combo->currentIndex() < 0) return;
        const QString t = combo->currentText();
        const QSignalBlocker block(combo);
        combo->setCurrentIndex(-1);
        combo->setEditText(t);
    };
    onEvent(combo, QEvent::FocusIn, clear);
    if (combo->lineEdit()) onEvent(combo->lineEdit(), QEvent::FocusIn, clear);
}

void upperTrimOnKeyRelease(QLineEdit* field) {
    onEvent(field, QEvent::KeyRelease, [field] { replaceText(field, upperAZ(trimBlanks(field->text()))); });
}

void replaceOnLeave(QLineEdit* field, std::function<QString(const QString&)> rule) {
    onEvent(field, QEvent::FocusOut, [field, rule] { replaceText(field, rule(field->text())); });
}

}  // namespace kv
