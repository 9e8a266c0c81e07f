#include "ui/field_helpers.h"

#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeySequence>
#include <QMimeData>
#include <QMouseEvent>
#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

namespace kv {
namespace {

class Highlight : public QObject {
public:
    Highlight(QWidget* field, QFrame* eff) : QObject(field), field_(field), eff_(eff) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (!eff_) return false;
        switch (e->type()) {
        case QEvent::FocusIn:
            place();
            eff_->show();
            break;
        case QEvent::FocusOut:
            eff_->hide();
            break;
        case QEvent::Move:
        case QEvent::Resize:
            place();
            break;
        default:
            break;
        }
        return false;
    }
    void place() {
        eff_->setGeometry(field_->geometry().adjusted(-3, -3, 3, 3));
        eff_->stackUnder(field_);
    }

private:
    QWidget* field_;
    QPointer<QFrame> eff_;
};

class EnterAction : public QObject {
public:
    EnterAction(QObject* parent, std::function<void()> f) : QObject(parent), f_(std::move(f)) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::KeyPress && isEnter(static_cast<QKeyEvent*>(e))) {
            f_();
            return true;
        }
        return false;
    }

private:
    std::function<void()> f_;
};

class PickerField : public QObject {
public:
    PickerField(QLineEdit* field, std::function<void()> f, bool enterOpens, PickedFrom from)
        : QObject(field), field_(field), f_(std::move(f)), enterOpens_(enterOpens), from_(from) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        if (isEnter(k) && !enterOpens_) return false;
        if (const auto taken = sharedPickedKey(field_, k, from_)) return *taken;
        if (k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Delete) {
            field_->clear();
            return true;
        }
        f_();
        return true;
    }

private:
    QLineEdit* field_;
    std::function<void()> f_;
    bool enterOpens_;
    PickedFrom from_;
};

// The value a picked field shows, or the part of it selected, without the
// blanks that pad it to the size of its record field ("N4  " is copied "N4").
QString shownValue(QWidget* field) {
    QLineEdit* e = qobject_cast<QLineEdit*>(field);
    if (auto* combo = qobject_cast<QComboBox*>(field)) e = combo->lineEdit();
    if (!e) return QString();
    QString value = e->hasSelectedText() ? e->selectedText() : e->text();
    while (!value.isEmpty() && value.back() == QLatin1Char(' ')) value.chop(1);
    return value;
}

// What the mouse or an input method brings into a picked field: taken here,
// named, and never given to the field.
class PickedText : public QObject {
public:
    PickedText(QWidget* field, PickedFrom from) : QObject(field), field_(field), from_(from) {}
    bool eventFilter(QObject*, QEvent* e) override {
        switch (e->type()) {
        case QEvent::InputMethod: {
            const auto* im = static_cast<QInputMethodEvent*>(e);
            if (!im->commitString().isEmpty()) refuse();
            // A text being composed is not shown either.
            return !im->commitString().isEmpty() || !im->preeditString().isEmpty();
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease: {
            // A middle click pastes the selection where the system has one.
            if (static_cast<QMouseEvent*>(e)->button() != Qt::MiddleButton) return false;
            const QClipboard* clipboard = QGuiApplication::clipboard();
            if (e->type() == QEvent::MouseButtonRelease && clipboard->supportsSelection() &&
                !clipboard->text(QClipboard::Selection).isEmpty())
                refuse();
            return true;
        }
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // A text dragged over the field is let come, so that its drop is
            // refused with the reason rather than with no word.
            auto* d = static_cast<QDropEvent*>(e);
            if (!d->mimeData() || !d->mimeData()->hasText()) return false;
            d->acceptProposedAction();
            return true;
        }
        case QEvent::Drop: {
            auto* d = static_cast<QDropEvent*>(e);
            if (!d->mimeData() || !d->mimeData()->hasText()) return false;
            refuse();
            // Nothing was taken: a text moved from elsewhere stays where it was.
            d->setDropAction(Qt::IgnoreAction);
            d->ignore();
            return true;
        }
        default:
            return false;
        }
    }

private:
    void refuse() {
        if (field_) showFieldNotice(field_, pastePickedText(from_));
    }

    QPointer<QWidget> field_;
    PickedFrom from_;
};

// Puts the caret at the start of a text that the program writes, so that a
// field narrower than its text shows the text's start. A change the user makes
// is signalled as edited, then as changed, with the same text; one the program
// makes (a load, a pick, a rule rewriting the user's text) only as changed. A
// rule that rewrites the text in answer to the user's change places the caret
// itself after writing.
class StartShown : public QObject {
public:
    explicit StartShown(QLineEdit* edit) : QObject(edit), edit_(edit) {
        connect(edit, &QLineEdit::textEdited, this, [this](const QString& text) {
            edited_ = text;
            pending_ = true;
        });
        connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) {
            if (pending_ && text == edited_) {
                pending_ = false;
                return;
            }
            edit_->setCursorPosition(0);
        });
    }

private:
    QLineEdit* edit_;
    QString edited_;
    bool pending_ = false;
};

class FocusOut : public QObject {
public:
    FocusOut(QObject* parent, std::function<void()> f)
        : QObject(parent), kind_(parent->metaObject()), f_(std::move(f)) {}
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::FocusOut && stillWhole(watched, kind_)) {
            const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
            if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason) f_();
        }
        return false;
    }

private:
    const QMetaObject* kind_;
    std::function<void()> f_;
};

class Hint : public QObject {
public:
    Hint(QWidget* control, QLabel* status, QString hint)
        : QObject(control), control_(control), status_(status), hint_(std::move(hint)) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Enter && status_) showStatusHint(control_, status_, hint_);
        return false;
    }

private:
    QWidget* control_;
    QPointer<QLabel> status_;
    QString hint_;
};

}  // namespace

QFrame* addFocusHighlight(QWidget* field, const QString& effName, const QColor& color) {
    QWidget* parent = field->parentWidget();
    auto* eff = new QFrame(parent);
    eff->setObjectName(effName);
    eff->setAutoFillBackground(true);
    QPalette pal = eff->palette();
    pal.setColor(QPalette::Window, color);
    eff->setPalette(pal);
    eff->setAttribute(Qt::WA_TransparentForMouseEvents);
    eff->hide();
    auto* h = new Highlight(field, eff);
    field->installEventFilter(h);
    h->place();
    return eff;
}

void enterMovesTo(QWidget* field, QWidget* next) {
    QPointer<QWidget> target(next);
    enterRuns(field, [target] {
        // As Tab: a line edit reached this way has its text selected.
        if (target) target->setFocus(Qt::TabFocusReason);
    });
}

void enterChain(const std::vector<QWidget*>& fields, bool cycle) {
    for (size_t i = 0; i + 1 < fields.size(); ++i) enterMovesTo(fields[i], fields[i + 1]);
    if (cycle && fields.size() > 1) enterMovesTo(fields.back(), fields.front());
}

void enterRuns(QWidget* field, std::function<void()> action) {
    field->installEventFilter(new EnterAction(field, std::move(action)));
}

void makePickerField(QLineEdit* field, std::function<void()> openPicker, bool enterOpens, PickedFrom from) {
    field->setReadOnly(true);
    field->installEventFilter(new PickerField(field, std::move(openPicker), enterOpens, from));
    refuseTextIntoPicked(field, from);
}

PickedKey pickedFieldKey(QWidget* field, const QKeyEvent* key, PickedFrom from) {
    if (isPasteKey(key)) {
        // Named, so that the paste never just vanishes nor opens a picker unasked.
        showFieldNotice(field, pastePickedText(from));
        return PickedKey::Taken;
    }
    if (key->matches(QKeySequence::Copy)) {
        const QString value = shownValue(field);
        if (!value.isEmpty()) QGuiApplication::clipboard()->setText(value);
        return PickedKey::Taken;
    }
    if (isTab(key) || isCaretKey(key) || isModifierOnly(key) || key->key() == Qt::Key_Escape) return PickedKey::Pass;
    if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete) return PickedKey::Own;
    if (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) return PickedKey::Taken;
    return PickedKey::Own;
}

std::optional<bool> sharedPickedKey(QWidget* field, const QKeyEvent* key, PickedFrom from) {
    switch (pickedFieldKey(field, key, from)) {
    case PickedKey::Pass:
        return false;
    case PickedKey::Taken:
        return true;
    case PickedKey::Own:
        break;
    }
    return std::nullopt;
}

void refuseTextIntoPicked(QWidget* field, PickedFrom from) {
    auto* filter = new PickedText(field, from);
    field->installEventFilter(filter);
    QLineEdit* edit = qobject_cast<QLineEdit*>(field);
    if (auto* combo = qobject_cast<QComboBox*>(field); combo && combo->lineEdit()) {
        edit = combo->lineEdit();
        edit->installEventFilter(filter);
    }
    // A refusal no longer stands once the field has a new value. (A field being
    // destroyed takes nothing back.)
    if (edit)
        QObject::connect(edit, &QLineEdit::textChanged, filter,
                         [field = QPointer<QWidget>(field), kind = field->metaObject()] {
                             if (stillWhole(field, kind)) clearFieldNotice(field);
                         });
}

void showStartWhenWritten(QWidget* field) {
    QLineEdit* e = qobject_cast<QLineEdit*>(field);
    if (auto* combo = qobject_cast<QComboBox*>(field)) e = combo->lineEdit();
    if (!e || e->property("kvStartShown").toBool()) return;
    e->setProperty("kvStartShown", true);
    new StartShown(e);
}

void onFocusOut(QWidget* field, std::function<void()> action) {
    field->installEventFilter(new FocusOut(field, std::move(action)));
}

QWidget* namedControl(QWidget* form, const QString& name) {
    if (!form) return nullptr;
    if (auto* onDemand = dynamic_cast<ControlsOnDemand*>(form)) onDemand->makeControlNamed(name);
    for (QWidget* w : form->findChildren<QWidget*>(name)) {
        bool inDialog = false;
        for (QWidget* p = w->parentWidget(); p && p != form; p = p->parentWidget())
            if (qobject_cast<QDialog*>(p)) inDialog = true;
        if (!inDialog) return w;
    }
    return nullptr;
}

void addStatusHint(QWidget* control, QLabel* status, const QString& hint) {
    setStatusHintText(control, hint);
    control->installEventFilter(new Hint(control, status, hint));
}

}  // namespace kv
