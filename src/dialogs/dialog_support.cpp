#include "dialogs/dialog_support.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include "common/text.h"

namespace kv {
namespace {

// The text is read from the edit itself, never from the signal's argument: a handler
// that replaces the text while the user types makes Qt emit the older text after it.
class TypingLimit : public QObject {
public:
    TypingLimit(QLineEdit* edit, int max) : QObject(edit), edit_(edit), max_(max), last_(edit->text()) {
        // textEdited comes before textChanged, so last_ still holds the text as it
        // was before the user's change.
        connect(edit, &QLineEdit::textEdited, this, [this] {
            const QString t = edit_->text();
            if (t.size() > max_ && t.size() > last_.size()) {
                const int pos = std::min<int>(edit_->cursorPosition() - (t.size() - last_.size()), last_.size());
                edit_->setText(last_);
                edit_->setCursorPosition(std::max(0, pos));
            }
        });
        connect(edit, &QLineEdit::textChanged, this, [this] { last_ = edit_->text(); });
    }

private:
    QLineEdit* edit_;
    int max_;
    QString last_;
};

class FocusOut : public QObject {
public:
    FocusOut(QObject* parent, std::function<void()> f) : QObject(parent), f_(std::move(f)) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::FocusOut) {
            const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
            if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason) f_();
        }
        return false;
    }

private:
    std::function<void()> f_;
};

}  // namespace

SmallDialog::SmallDialog(QWidget* parent, const QColor& top) : GradientDialog(parent, top, Qt::white) {}

void SmallDialog::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        e->accept();
        return;
    }
    GradientDialog::keyPressEvent(e);
}

void limitTyping(QLineEdit* edit, int max) { new TypingLimit(edit, max); }

void upperTrimWhileTyping(QLineEdit* edit) {
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit] {
        const QString t = edit->text();
        const QString u = upperAZ(trimmed(t));
        if (u == t) return;
        int lead = 0;
        while (lead < t.size() && t.at(lead).unicode() <= ' ') ++lead;
        const int pos = std::clamp<int>(edit->cursorPosition() - lead, 0, u.size());
        edit->setText(u);
        edit->setCursorPosition(pos);
    });
}

void onFocusOut(QWidget* field, std::function<void()> action) {
    field->installEventFilter(new FocusOut(field, std::move(action)));
}

QWidget* namedControl(QWidget* form, const QString& name) {
    if (!form) return nullptr;
    for (QWidget* w : form->findChildren<QWidget*>(name)) {
        bool inDialog = false;
        for (QWidget* p = w->parentWidget(); p && p != form; p = p->parentWidget())
            if (qobject_cast<QDialog*>(p)) inDialog = true;
        if (!inDialog) return w;
    }
    return nullptr;
}

}  // namespace kv
