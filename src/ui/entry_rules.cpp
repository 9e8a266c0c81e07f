#include "ui/entry_rules.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include "common/text.h"
#include "ui/record_binding.h"

namespace kv {
namespace {

QLineEdit* editOf(QWidget* field) {
    if (auto* e = qobject_cast<QLineEdit*>(field)) return e;
    if (auto* c = qobject_cast<QComboBox*>(field)) return c->lineEdit();
    return nullptr;
}

// Rewrites the edit's text, keeping the cursor at the same place relative to the
// characters that stayed.
void rewrite(QLineEdit* e, const TextTransform& t) {
    const QString before = e->text();
    const QString after = t(before);
    if (after == before) return;
    int cursor = e->cursorPosition();
    // Characters removed in front of the cursor move it back.
    const QString head = t(before.left(cursor) + QChar(0xE000));
    const int marker = head.indexOf(QChar(0xE000));
    if (marker >= 0) cursor = marker;
    e->setText(after);
    e->setCursorPosition(qBound(0, cursor, after.size()));
}

class EventRule : public QObject {
public:
    EventRule(QWidget* field, QLineEdit* edit, QEvent::Type type, TextTransform t)
        : QObject(field), edit_(edit), type_(type), t_(std::move(t)) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == type_ && edit_) rewrite(edit_, t_);
        return false;
    }
private:
    QPointer<QLineEdit> edit_;
    QEvent::Type type_;
    TextTransform t_;
};

class NoSelection : public QObject {
public:
    explicit NoSelection(QComboBox* c) : QObject(c), combo_(c) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::FocusIn && combo_->currentIndex() != -1) {
            const QString text = combo_->currentText();
            combo_->setCurrentIndex(-1);
            combo_->setEditText(text);
        }
        return false;
    }
private:
    QComboBox* combo_;
};

class StatusClear : public QObject {
public:
    StatusClear(QWidget* area, QLabel* status) : QObject(area), status_(status) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if ((e->type() == QEvent::MouseMove || e->type() == QEvent::Enter) && status_) status_->clear();
        return false;
    }
private:
    QPointer<QLabel> status_;
};

}  // namespace

QString trimmedText(const QString& text) { return trimmed(text); }
QString upperText(const QString& text) { return upperAZ(text); }
QString trimmedUpperText(const QString& text) { return upperAZ(trimmed(text)); }

void transformWhileTyping(QWidget* field, TextTransform transform) {
    QLineEdit* e = editOf(field);
    if (!e) return;
    QObject::connect(e, &QLineEdit::textEdited, e, [e, transform] { rewrite(e, transform); });
}

void transformOnKeyRelease(QWidget* field, TextTransform transform) {
    QLineEdit* e = editOf(field);
    if (!e) return;
    // Key events of an editable combo arrive at the combo itself.
    field->installEventFilter(new EventRule(field, e, QEvent::KeyRelease, std::move(transform)));
}

void transformOnLeave(QWidget* field, TextTransform transform) {
    QLineEdit* e = editOf(field);
    if (!e) return;
    field->installEventFilter(new EventRule(field, e, QEvent::FocusOut, std::move(transform)));
}

void noSelectionOnFocus(QComboBox* combo) { combo->installEventFilter(new NoSelection(combo)); }

void addStatusClear(QWidget* area, QLabel* status) {
    area->setMouseTracking(true);
    area->installEventFilter(new StatusClear(area, status));
}

void setFieldText(QWidget* field, const QString& text) { RecordBinding::setText(field, text); }
QString fieldText(const QWidget* field) { return RecordBinding::text(field); }

}  // namespace kv
