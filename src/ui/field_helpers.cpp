#include "ui/field_helpers.h"

#include <QDialog>
#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QToolTip>
#include <QVariant>

#include "ui/text_rules.h"

namespace kv {
namespace {

bool isEnter(const QKeyEvent* k) { return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter; }
bool isTab(const QKeyEvent* k) { return k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab; }
bool isModifierOnly(const QKeyEvent* k) {
    switch (k->key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
        return true;
    default:
        return false;
    }
}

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

// The character a key would type, when it types one (no control character, no
// shortcut with Ctrl, Alt or Meta).
QString typedChar(const QKeyEvent* k) {
    if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return QString();
    const QString t = k->text();
    if (t.isEmpty() || t.at(0).unicode() < 0x20 || t.at(0).unicode() == 0x7F) return QString();
    return t;
}

class KeyFilter : public QObject {
public:
    KeyFilter(QObject* parent, KeyRule rule) : QObject(parent), rule_(rule) {}
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        if (isEnter(k) || isTab(k) || isModifierOnly(k)) return false;
        // What a paste brings in is held to the rule by the field's validator.
        if (isPasteKey(k)) return false;
        if (isCaretKey(k) && isNumberEntry(watched)) return false;
        if (!refuses(k)) return false;
        // A refused character is named, so that it never just vanishes.
        const QString c = typedChar(k);
        if (!c.isEmpty() && watched->isWidgetType())
            showFieldNotice(static_cast<QWidget*>(watched), refusedCharText(c));
        return true;
    }

private:
    bool refuses(const QKeyEvent* k) const {
        const QString t = k->text();
        switch (rule_) {
        case KeyRule::Digits:
        case KeyRule::Amount:
        case KeyRule::Date:
        case KeyRule::LettersDigits:
            switch (k->key()) {
            case Qt::Key_Backspace:
            case Qt::Key_Delete:
            case Qt::Key_Left:
            case Qt::Key_Right:
                return false;
            default:
                return t.size() != 1 || keyRuleRefuses(rule_, t.at(0));
            }
        case KeyRule::Restricted:
        case KeyRule::RestrictedNoDegree:
            return t.size() == 1 && keyRuleRefuses(rule_, t.at(0));
        }
        return false;
    }

    KeyRule rule_;
};

// Number entry: a click that brings the focus selects the whole text once the
// button is released (so that the press, which places the caret, and a drag
// over part of the text keep their usual effect).
const char* const kNumberEntryProperty = "kvNumberEntry";

class NumberEntry : public QObject {
public:
    explicit NumberEntry(QLineEdit* field) : QObject(field), field_(field) {}
    bool eventFilter(QObject*, QEvent* e) override {
        switch (e->type()) {
        case QEvent::FocusIn:
            selectOnRelease_ = static_cast<QFocusEvent*>(e)->reason() == Qt::MouseFocusReason;
            break;
        case QEvent::MouseButtonPress:
            // A click into a window that is not active yet (coming back from
            // another program): the field takes the focus only when the window is
            // activated, which may be after the button is released.
            if (!field_->hasFocus()) selectOnRelease_ = true;
            break;
        case QEvent::FocusOut:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
            selectOnRelease_ = false;
            break;
        case QEvent::MouseButtonRelease:
            if (selectOnRelease_ && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
                selectOnRelease_ = false;
                if (!field_->hasSelectedText()) field_->selectAll();
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    QLineEdit* field_;
    bool selectOnRelease_ = false;
};

class PickerField : public QObject {
public:
    PickerField(QLineEdit* field, std::function<void()> f, bool enterOpens)
        : QObject(field), field_(field), f_(std::move(f)), enterOpens_(enterOpens) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        if ((isEnter(k) && !enterOpens_) || isTab(k) || isModifierOnly(k)) return false;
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

class Hint : public QObject {
public:
    Hint(QWidget* control, QLabel* status, QString hint) : QObject(control), status_(status), hint_(std::move(hint)) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Enter && status_) status_->setText(hint_);
        return false;
    }

private:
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

bool isRestrictedChar(QChar c, bool withDegree) {
    const char16_t u = c.unicode();
    if (u == 0x20AC) return true;  // the euro sign
    if (u < 32 || u > 255) return false;
    switch (u) {
    case '&':
    case '/':
    case '<':
    case '>':
    case 0xA3:
        return true;
    case 0xB0:
        return withDegree;
    default:
        break;
    }
    static const QString accented = QString::fromUtf8(
        "\u00c0\u00c1\u00c2\u00c4\u00c7\u00c8\u00c9\u00ca\u00cb\u00cc\u00cd\u00ce\u00cf\u00d1\u00d2\u00d3\u00d4\u00d6"
        "\u00d9\u00da\u00db\u00dc\u00e0\u00e1\u00e2\u00e4\u00e7\u00e8\u00e9\u00ea\u00eb\u00ec\u00ed\u00ee\u00ef\u00f1"
        "\u00f2\u00f3\u00f4\u00f6\u00f9\u00fa\u00fb\u00fc");
    return accented.contains(c);
}

bool keyRuleRefuses(KeyRule rule, QChar c) {
    const char16_t u = c.unicode();
    const bool digit = u >= '0' && u <= '9';
    switch (rule) {
    case KeyRule::Digits:
        return !digit;
    case KeyRule::Amount:
        // The full stop and the minus sign are taken as the comma is: dropping
        // any of them from a number typed with it would make another number
        // (12.50 would be 1250, -5 would be 5), where the amount's own check
        // refuses the text whole (amount_field.h).
        return !digit && u != ',' && u != '.' && u != '-';
    case KeyRule::Date:
        return !digit && u != '/';
    case KeyRule::LettersDigits:
        return !digit && !(u >= 'A' && u <= 'Z') && !(u >= 'a' && u <= 'z');
    case KeyRule::Restricted:
        return isRestrictedChar(c, true);
    case KeyRule::RestrictedNoDegree:
        return isRestrictedChar(c, false);
    }
    return false;
}

void addKeyFilter(QWidget* field, KeyRule rule) {
    field->installEventFilter(new KeyFilter(field, rule));
    refuseInserted(field, [rule](QChar c) { return keyRuleRefuses(rule, c); });
}

void makeNumberEntry(QLineEdit* field) {
    if (isNumberEntry(field)) return;
    field->setProperty(kNumberEntryProperty, true);
    field->installEventFilter(new NumberEntry(field));
}

bool isNumberEntry(const QObject* field) { return field && field->property(kNumberEntryProperty).toBool(); }

bool isCaretKey(const QKeyEvent* k) {
    if (k->matches(QKeySequence::SelectAll)) return true;
    if (k->modifiers() & (Qt::AltModifier | Qt::MetaModifier)) return false;
    switch (k->key()) {
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        return true;
    default:
        return false;
    }
}

bool isPasteKey(const QKeyEvent* k) { return k->matches(QKeySequence::Paste); }

void makePickerField(QLineEdit* field, std::function<void()> openPicker, bool enterOpens) {
    field->installEventFilter(new PickerField(field, std::move(openPicker), enterOpens));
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
    control->installEventFilter(new Hint(control, status, hint));
}

namespace {
const char* const kStatusProperty = "kvStatusLabel";
}

void setStatusLabel(QWidget* window, QLabel* status) {
    // Status texts show what the program and the user wrote, never markup.
    status->setTextFormat(Qt::PlainText);
    window->setProperty(kStatusProperty, QVariant::fromValue(static_cast<QObject*>(status)));
}

QLabel* statusLabelOf(const QWidget* field) {
    for (const QWidget* w = field; w; w = w->parentWidget()) {
        const QVariant v = w->property(kStatusProperty);
        if (v.isValid()) return qobject_cast<QLabel*>(v.value<QObject*>());
        if (w->isWindow()) break;  // a dialog never writes into the form behind it
    }
    return nullptr;
}

void showFieldNotice(QWidget* field, const QString& text) {
    if (QLabel* status = statusLabelOf(field)) {
        status->setText(text);
        return;
    }
    QToolTip::showText(field->mapToGlobal(QPoint(0, field->height())), text, field);
}

QString refusedCharText(const QString& c) {
    return QStringLiteral("Carattere non ammesso: ") + (c == QLatin1String(" ") ? QStringLiteral("spazio") : c);
}

}  // namespace kv
