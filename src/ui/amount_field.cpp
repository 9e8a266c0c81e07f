#include "ui/amount_field.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <vector>

#include "common/fixed_field.h"
#include "ui/messages.h"
#include "ui/text_rules.h"

namespace kv {
namespace {

const QString kRuleName = QStringLiteral("kvAmountRule");

// The rule of one amount field, a child of its line edit.
class AmountField : public QObject {
public:
    AmountField(QLineEdit* field, AmountRule rule)
        : QObject(field), field_(field), rule_(std::move(rule)), written_(field->text()) {
        static quint64 installed = 0;
        order_ = ++installed;
        setObjectName(kRuleName);
        // A change the user makes is signalled as edited, then as changed; one the
        // program makes only as changed. A rule that rewrites the text in answer
        // to the user's change (a typing limit cutting it) makes a change inside
        // the user's: it is the user's too, and the outer change's own signal,
        // which comes after it with the text it replaced, is stale.
        connect(field, &QLineEdit::textEdited, this, [this](const QString& text) {
            if (field_->text() != text) {
                written_ = writtenBefore_;  // the rewrite was taken for the program's
                return;
            }
            edited_ = true;
        });
        connect(field, &QLineEdit::textChanged, this, [this](const QString& text) {
            if (text != field_->text()) return;
            if (!edited_) {
                writtenBefore_ = written_;
                written_ = text;
            }
            edited_ = false;
        });
    }

    QLineEdit* field() const { return field_; }
    const AmountRule& rule() const { return rule_; }
    quint64 order() const { return order_; }

    AmountCheck state() const {
        const QString text = field_->text();
        if (trimBlanks(text).isEmpty()) {
            AmountCheck r;
            r.text = rule_.emptyAsZero ? rule_.zero : QString();
            return r;
        }
        // No amount is typed negative: a text with a sign is read only as the
        // program wrote it; once the user changed it, it is no number the field takes.
        if (text != written_ && text.contains(QLatin1Char('-'))) return AmountCheck{AmountCheck::Unreadable, QString()};
        return rule_.normalise ? rule_.normalise(text) : checkAmount(text, rule_.decimals, rule_.capacity);
    }

    // Gives the field the text leaving it gives; false (the text untouched) when
    // the text is not a valid number that fits.
    bool settle() {
        const AmountCheck r = state();
        if (r.status != AmountCheck::Ok) return false;
        if (field_->text() != r.text) field_->setText(r.text);
        return true;
    }

    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::FocusOut && stillWhole(watched, &QLineEdit::staticMetaObject))
            leave(static_cast<QFocusEvent*>(e)->reason());
        return false;
    }

private:
    void leave(Qt::FocusReason reason) {
        // The window losing the focus, or a menu opening, is not leaving the field.
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return;
        if (settle()) return;
        // The text stays as typed. The user is told when they moved on to another
        // field; a command that took the focus checks the field itself, and a
        // move made by the program (a command leaving the field) says nothing.
        if (!movedOnByUser(reason)) return;
        const AmountCheck r = state();
        Messages::warning(amountWarning(rule_, r.status), field_->window());
        QPointer<QLineEdit> f = field_;
        // After the focus change has ended, so that the field keeps its selection.
        QTimer::singleShot(0, field_, [f] {
            if (!f) return;
            f->setFocus(Qt::OtherFocusReason);
            f->selectAll();
        });
    }

    bool movedOnByUser(Qt::FocusReason reason) const {
        switch (reason) {
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
        case Qt::MouseFocusReason:
        case Qt::ShortcutFocusReason:
            break;
        default:
            return false;
        }
        // The widget taking the focus is already the application's focus widget.
        QWidget* next = QApplication::focusWidget();
        if (!next || next == field_ || next->window() != field_->window()) return false;
        return !qobject_cast<QPushButton*>(next) && !qobject_cast<QToolButton*>(next);
    }

    QLineEdit* field_;
    AmountRule rule_;
    quint64 order_ = 0;
    QString written_;        // the text the program last wrote
    QString writtenBefore_;  // the one it wrote before that
    bool edited_ = false;    // the change being signalled is the user's
};

AmountField* ruleOf(const QWidget* field) {
    if (!field) return nullptr;
    for (QObject* o : field->children())
        if (o->objectName() == kRuleName)
            if (auto* a = dynamic_cast<AmountField*>(o)) return a;
    return nullptr;
}

// The first of `fields` whose text is not a valid number that fits its record
// field (a text the program wrote whole that fits in another form is given
// that form); `reveal` brings it on screen, the warning names it and the focus
// goes to it with its text selected. True when there is none.
bool ready(const std::vector<AmountField*>& fields, QWidget* form, const std::function<void(QLineEdit*)>& reveal) {
    // The field being edited is read as leaving it would leave it.
    if (AmountField* current = ruleOf(form->focusWidget())) current->settle();
    for (AmountField* a : fields) {
        QLineEdit* f = a->field();
        const AmountCheck r = a->state();
        if (r.status == AmountCheck::Ok) {
            // A text that the program wrote whole (an import) is stored in the
            // form that fits, never cut.
            const int capacity = a->rule().capacity;
            if (capacity > 0 && trimBlanks(f->text()).size() > capacity) f->setText(r.text);
            continue;
        }
        if (reveal) reveal(f);
        Messages::warning(amountWarning(a->rule(), r.status), form);
        f->setFocus(Qt::OtherFocusReason);
        f->selectAll();
        return false;
    }
    return true;
}

// The amount fields of `form` itself, not of a dialog open on it, in the order
// they were installed.
std::vector<AmountField*> amountFieldsOf(QWidget* form) {
    std::vector<AmountField*> out;
    for (QObject* o : form->findChildren<QObject*>(kRuleName)) {
        auto* a = dynamic_cast<AmountField*>(o);
        if (!a) continue;
        bool inDialog = false;
        for (QWidget* p = a->field(); p && p != form; p = p->parentWidget())
            if (p->isWindow()) inDialog = true;
        if (!inDialog) out.push_back(a);
    }
    std::sort(out.begin(), out.end(), [](AmountField* a, AmountField* b) { return a->order() < b->order(); });
    return out;
}

}  // namespace

void installAmountField(QLineEdit* field, const AmountRule& rule) {
    addKeyFilter(field, KeyRule::Amount);
    makeNumberEntry(field);
    keepTextWhole(field);
    field->installEventFilter(new AmountField(field, rule));
}

void installQuantityField(QLineEdit* field, AmountRule rule) {
    rule.decimals = 0;
    rule.whole = true;
    if (!rule.normalise) rule.normalise = checkCount;
    installAmountField(field, rule);
}

AmountCheck checkCount(const QString& text) {
    const QString t = trimBlanks(text);
    if (t.isEmpty() || !std::all_of(t.begin(), t.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return AmountCheck{AmountCheck::Unreadable, QString()};
    return AmountCheck{AmountCheck::Ok, t};
}

QString amountWarning(const AmountRule& rule, AmountCheck::Status status) {
    if (status == AmountCheck::TooLarge) {
        if (rule.capacity > 0)
            return QString::fromUtf8(
                       "Attenzione: il valore indicato nel campo %1 non pu\u00f2 essere archiviato "
                       "perch\u00e9 supera i %2 caratteri disponibili.")
                .arg(rule.caption)
                .arg(rule.capacity);
        return QString::fromUtf8(
                   "Attenzione: il valore indicato nel campo %1 \u00e8 troppo grande per essere "
                   "archiviato.")
            .arg(rule.caption);
    }
    return QString::fromUtf8("Attenzione: il valore indicato nel campo %1 non \u00e8 un numero valido.\n\r\n\r")
               .arg(rule.caption) +
           (rule.whole ? QStringLiteral("Indicare un numero intero, ad esempio 12.")
                       : QStringLiteral("Indicare un numero con la virgola per i decimali, ad esempio 250,50."));
}

bool amountFieldsReady(QWidget* form, const std::function<void(QLineEdit*)>& reveal) {
    return ready(amountFieldsOf(form), form, reveal);
}

bool amountFieldsReady(const std::vector<QLineEdit*>& fields, QWidget* form,
                       const std::function<void(QLineEdit*)>& reveal) {
    std::vector<AmountField*> rules;
    for (QLineEdit* f : fields)
        if (AmountField* a = ruleOf(f)) rules.push_back(a);
    return ready(rules, form, reveal);
}

}  // namespace kv
