#include "ui/text_rules.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QCompleter>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QValidator>
#include <algorithm>
#include <vector>

#include "common/cp1252.h"
#include "common/fixed_field.h"
#include "common/text.h"
#include "ui/amount_field.h"
#include "ui/field_helpers.h"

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
const char* const kTypedLengthName = "kvTypedLength";

class TypedLength : public QObject {
public:
    TypedLength(QLineEdit* edit, int length) : QObject(edit), edit_(edit), length_(length), last_(edit->text()) {
        setObjectName(QLatin1String(kTypedLengthName));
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

    int length() const { return length_; }

private:
    QLineEdit* edit_;
    int length_;
    QString last_, before_;
};

// The one validator of a field, holding its rules on characters. Qt runs the
// validator on every change of the text, typed, pasted or dropped, before the
// change is shown or signalled, so a refused character never reaches the field.
//  - Characters that Windows-1252 cannot hold are left out, whoever writes them,
//    the rest of the text staying (refuseOutsideCp1252).
//  - A change made by the user that brings in a character one of the field's
//    typing rules refuses is refused as a whole: the text stays as it was
//    (refuseInserted). Text that the program sets is not checked.
class EntryRules : public QValidator {
public:
    EntryRules(QLineEdit* edit, QWidget* field) : QValidator(edit), edit_(edit), field_(field), last_(edit->text()) {}

    void refuseOutsideCp1252() { cp1252_ = true; }
    void refuse(std::function<bool(QChar)> refuses) { refusals_.push_back(std::move(refuses)); }

    State validate(QString& input, int& pos) const override {
        QString refused;
        if (cp1252_) leaveOutNonCp1252(input, pos, refused);
        // The program's setText starts the edit's undo history anew; a change that
        // the user made (typing, a paste, a drop, an input method) is in it.
        const bool byUser = edit_ && edit_->isUndoAvailable();
        if (byUser && !refusals_.empty()) {
            // What the change brought in: the text between what it kept of the
            // old text at its start and at its end.
            const qsizetype shorter = std::min(input.size(), last_.size());
            qsizetype head = 0;
            while (head < shorter && input.at(head) == last_.at(head)) ++head;
            qsizetype tail = 0;
            while (tail < shorter - head && input.at(input.size() - 1 - tail) == last_.at(last_.size() - 1 - tail))
                ++tail;
            const QString inserted = input.mid(head, input.size() - head - tail);
            const QString bad = firstRefused(inserted);
            if (!bad.isEmpty()) {
                refused = bad;
                input = last_;
                pos = static_cast<int>(std::min<qsizetype>(head, input.size()));
            }
        }
        last_ = input;
        if (!refused.isEmpty() && field_) showFieldNotice(field_, refusedCharText(refused));
        return Acceptable;
    }

private:
    static void leaveOutNonCp1252(QString& input, int& pos, QString& refused) {
        QString kept;
        int before = 0;  // refused units before the cursor
        for (int i = 0; i < input.size(); ++i) {
            const QChar c = input.at(i);
            if (unicodeToCp1252(c.unicode()) >= 0) {
                kept.append(c);
                continue;
            }
            const bool pair = c.isHighSurrogate() && i + 1 < input.size() && input.at(i + 1).isLowSurrogate();
            if (refused.isEmpty()) refused = pair ? input.mid(i, 2) : QString(c);
            if (i < pos) before += pair ? 2 : 1;
            if (pair) ++i;
        }
        if (refused.isEmpty()) return;
        input = kept;
        pos = std::max(0, pos - before);
    }

    // The first character of `text` that a rule refuses (a pair of UTF-16 units
    // whole), or the empty text.
    QString firstRefused(const QString& text) const {
        for (int i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            const bool pair = c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
            for (const auto& refuses : refusals_)
                if (refuses(c) || (pair && refuses(text.at(i + 1)))) return pair ? text.mid(i, 2) : QString(c);
            if (pair) ++i;
        }
        return QString();
    }

    QPointer<QLineEdit> edit_;
    QPointer<QWidget> field_;
    bool cp1252_ = false;
    std::vector<std::function<bool(QChar)>> refusals_;
    mutable QString last_;  // the text before the change being validated
};

// The rules of the field's line edit, made the first time a rule is given.
EntryRules* entryRules(QWidget* field) {
    QLineEdit* e = editOf(field);
    if (!e) return nullptr;
    if (auto* rules = dynamic_cast<EntryRules*>(const_cast<QValidator*>(e->validator()))) return rules;
    auto* rules = new EntryRules(e, field);
    e->setValidator(rules);
    return rules;
}

}  // namespace

void makeFreeTextCombo(QComboBox* combo) {
    if (!combo->isEditable()) {
        // The combo's own editor would come with a completer of the combo's list,
        // costly to build and dropped at once below: a line edit that has a
        // completer already keeps the combo from building one (a form with fifty
        // rate combos opens several times faster).
        static QPointer<QCompleter> placeholder;  // one for every combo: none keeps it
        if (!placeholder) placeholder = new QCompleter(QCoreApplication::instance());
        auto* edit = new QLineEdit(combo);
        edit->setPalette(combo->palette());
        edit->setCompleter(placeholder);
        combo->setLineEdit(edit);
    }
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCompleter(nullptr);
}

void refuseOutsideCp1252(QWidget* field) {
    if (EntryRules* rules = entryRules(field)) rules->refuseOutsideCp1252();
}

void refuseInserted(QWidget* field, std::function<bool(QChar)> refuses) {
    if (EntryRules* rules = entryRules(field)) rules->refuse(std::move(refuses));
}

void cutToCapacity(QWidget* field, int capacity) {
    QLineEdit* e = editOf(field);
    if (!e || capacity <= 0) return;
    QObject::connect(e, &QLineEdit::textChanged, e, [e, capacity] {
        if (isAmountField(e)) return;
        const QString t = trimBlanks(e->text());
        if (t.size() > capacity) e->setText(t.left(capacity));
    });
}

void limitTypedLength(QLineEdit* field, int length) { new TypedLength(field, length); }

int typedLengthLimit(const QLineEdit* field) {
    if (!field) return -1;
    for (QObject* o : field->children())
        if (o->objectName() == QLatin1String(kTypedLengthName))
            if (auto* t = dynamic_cast<TypedLength*>(o)) return t->length();
    return -1;
}

void upperTrimWhileTyping(QWidget* field) {
    QLineEdit* e = editOf(field);
    if (!e) return;
    // The edit's current text, not the signal's: an earlier rule may have refused the change.
    QObject::connect(e, &QLineEdit::textEdited, e, [e] { replaceText(e, upperAZ(trimBlanks(e->text()))); });
}

void upperWhileTyping(QLineEdit* field) {
    QObject::connect(field, &QLineEdit::textEdited, field, [field] {
        // Same length, so the cursor stays where it was.
        const QString upper = upperAZ(field->text());
        if (upper == field->text()) return;
        const int cursor = field->cursorPosition();
        field->setText(upper);
        field->setCursorPosition(cursor);
    });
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
