#include "ui/text_rules.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QCompleter>
#include <QEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QStringList>
#include <QValidator>
#include <QVariant>
#include <algorithm>
#include <vector>

#include "common/cp1252.h"
#include "common/fixed_field.h"
#include "common/text.h"
#include "ui/field_notice.h"
#include "ui/list_only_combo.h"
#include "ui/status_line.h"

namespace kv {
namespace {

const char* const kStatusProperty = "kvStatusLabel";
const char* const kWholeTextProperty = "kvWholeText";
const char* const kCodeProperty = "kvHoldsCode";
// On a status text: the notice a field showed there last, and what the text
// said before it.
const char* const kNoticeProperty = "kvFieldNotice";
const char* const kBeforeNoticeProperty = "kvBeforeFieldNotice";
// On a status text: whether what it said before that notice was a hint, the
// field the notice is about, and the hint it shows (while its text is that).
// On a control: its hint.
const char* const kBeforeNoticeHintProperty = "kvBeforeNoticeHint";
const char* const kNoticeFieldProperty = "kvNoticeField";
const char* const kHintShownProperty = "kvHintShown";
const char* const kStatusHintProperty = "kvStatusHint";

// The field a notice or a hint is about: a drop-down's line edit stands for the
// drop-down.
const QWidget* ownerOf(const QWidget* w) {
    auto* combo = w ? qobject_cast<const QComboBox*>(w->parentWidget()) : nullptr;
    return combo && combo->lineEdit() == w ? combo : w;
}

// The field the notice on view in `status` is about, or nullptr when the line
// shows no notice. (Only compared, never used: the field may be gone.)
const QObject* noticeFieldOf(const QLabel* status) {
    const QVariant shown = status->property(kNoticeProperty);
    if (!shown.isValid() || shown.toString() != status->text()) return nullptr;
    return reinterpret_cast<const QObject*>(status->property(kNoticeFieldProperty).value<quintptr>());
}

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
        : QObject(parent), kind_(parent->metaObject()), type_(type), f_(std::move(f)) {}
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == type_ && stillWhole(watched, kind_)) f_();
        return false;
    }

private:
    const QMetaObject* kind_;
    QEvent::Type type_;
    std::function<void()> f_;
};

void onEvent(QWidget* w, QEvent::Type type, std::function<void()> f) {
    w->installEventFilter(new EventHook(w, type, std::move(f)));
}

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
        // Escape is the window's: it closes a dialog as its Cancel or Close
        // button does (its text, a control character, is no character typed).
        if (k->key() == Qt::Key_Escape) return false;
        // What a paste brings in is held to the rule by the field's validator.
        if (isPasteKey(k)) return false;
        // The filter filters characters: the caret keys move and select in every field.
        if (isCaretKey(k)) return false;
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

// A character's code as the user can look it up: "U+1F642", four hex digits
// at least.
QString charCode(char32_t u) {
    return QStringLiteral("U+") + QStringLiteral("%1").arg(static_cast<uint>(u), 4, 16, QLatin1Char('0')).toUpper();
}

// Whether `u` shows nothing of its own where it is written alone: a blank other
// than the space, a line or paragraph separator, a format character (a
// zero-width space, a soft hyphen), a mark that combines with the character
// before it, half of a pair of UTF-16 units.
bool showsNothingAlone(char32_t u) {
    switch (QChar::category(u)) {
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Other_Format:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Other_Surrogate:
        return true;
    default:
        return false;
    }
}

// The name of one character in the notices: a blank, a tab, a line break and
// the other control characters by name; a character of Windows-1252, which the
// program's fonts all draw, as it is. Any other (an emoji, a Chinese character)
// may be one that the status line's font has no drawing of, shown as a box:
// its code follows it (an emoji, then "U+1F642"). A character that shows
// nothing alone is named by its code alone ("U+00A0").
QString charName(const QString& c) {
    if (c == QLatin1String(" ")) return QStringLiteral("spazio");
    if (c == QLatin1String("\t")) return QStringLiteral("tabulazione");
    if (c == QLatin1String("\n") || c == QLatin1String("\r")) return QStringLiteral("a capo");
    if (c.size() == 1 && c.at(0).category() == QChar::Other_Control) return QStringLiteral("carattere di controllo");
    char32_t u = 0;
    if (c.size() == 1)
        u = c.at(0).unicode();
    else if (c.size() == 2 && c.at(0).isHighSurrogate() && c.at(1).isLowSurrogate())
        u = QChar::surrogateToUcs4(c.at(0), c.at(1));
    else
        return c;
    if (showsNothingAlone(u)) return charCode(u);
    if (u <= 0xFFFF && unicodeToCp1252(static_cast<char16_t>(u)) >= 0) return c;
    return c + QLatin1Char(' ') + charCode(u);
}

// The names of `chars` without repeats, in their order: one name a kind.
QStringList kindNames(const QStringList& chars) {
    QStringList names;
    for (const QString& c : chars) {
        const QString name = charName(c);
        if (!names.contains(name)) names << name;
    }
    return names;
}

// How many characters `text` holds: a pair of UTF-16 units (a character outside
// the basic plane, as an emoji is) is one.
qsizetype characterCount(const QString& text) {
    qsizetype n = text.size();
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i).isHighSurrogate() && text.at(i + 1).isLowSurrogate()) {
            --n;
            ++i;
        }
    }
    return n;
}

bool isLineSpace(QChar c) {
    const char16_t u = c.unicode();
    return u == '\t' || u == '\n' || u == '\r' || u == 0x0B || u == 0x0C || u == 0x85 || u == 0x2028 || u == 0x2029;
}

// A pasted text as one line: a tab or a line break, with the blanks and other
// tabs and line breaks next to it, becomes one blank; then the blanks at both
// ends go. Blanks between words with no tab or line break among them stay as
// they are, as typing them would leave them.
QString pastedLine(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text.at(i);
        if (c != QLatin1Char(' ') && !isLineSpace(c)) {
            out.append(c);
            ++i;
            continue;
        }
        qsizetype j = i;
        bool lineSpace = false;
        while (j < text.size() && (text.at(j) == QLatin1Char(' ') || isLineSpace(text.at(j)))) {
            lineSpace = lineSpace || isLineSpace(text.at(j));
            ++j;
        }
        if (lineSpace)
            out.append(QLatin1Char(' '));
        else
            out.append(text.mid(i, j - i));
        i = j;
    }
    qsizetype b = 0, e = out.size();
    while (b < e && out.at(b) == QLatin1Char(' ')) ++b;
    while (e > b && out.at(e - 1) == QLatin1Char(' ')) --e;
    return out.mid(b, e - b);
}

// The one validator of a field, holding its rules on what a change may bring
// in. Qt runs the validator on every change of the text, typed, pasted or
// dropped, before the change is shown or signalled, so a refused character
// never reaches the field. A change the validator rewrites is shown and
// signalled once, as rewritten.
//  - Characters that Windows-1252 cannot hold are left out of a text that the
//    program writes, the rest of the text staying (refuseOutsideCp1252).
//  - What a change made by the user brings in is taken as typing it would be
//    (text_rules.h): a paste or a drop is made one line and trimmed; a
//    character that a rule refuses (a control character, one outside
//    Windows-1252, one of the field's typing rules) is left out of a text
//    field and refuses the change whole in a field of a number or a code;
//    last, what goes beyond the typing limit is cut off its end
//    (limitTypedLength). Text that the program sets is not held to the typing
//    rules.
class EntryRules : public QValidator {
public:
    EntryRules(QLineEdit* edit, QWidget* field) : QValidator(edit), edit_(edit), field_(field), last_(edit->text()) {
        // The text selected before a change: the edit tells a new selection only
        // once the change that replaced the old one has been validated.
        connect(edit, &QLineEdit::selectionChanged, this, [this] {
            if (edit_) selected_ = edit_->selectedText();
        });
        // A paste of the very text it replaced leaves the text as it was: the
        // validator sees no change, but the edit signals one, and the paste went
        // in whole.
        connect(edit, &QLineEdit::textEdited, this, [this] {
            if (!sameTextPasted_) return;
            sameTextPasted_ = false;
            if (field_) clearFieldNotice(field_);
        });
        // How a change arrives tells a paste from typing (arrivals below): the
        // edit's own events, and a drop-down's, which hands its keys and its
        // context menu to its edit.
        edit->installEventFilter(this);
        if (auto* combo = qobject_cast<QComboBox*>(edit->parentWidget()); combo && combo->lineEdit() == edit)
            combo->installEventFilter(this);
    }

    // Notes how the change that the event may bring arrives: the paste keys, a
    // drop, a middle click (the selection), the context menu (its paste item) or
    // an input method's text of more than one character bring a paste, whatever
    // it holds; a typed key brings typing. Anything else the user does first
    // ends what was noted.
    bool eventFilter(QObject*, QEvent* e) override {
        switch (e->type()) {
        case QEvent::KeyPress:
            pasting_ = isPasteKey(static_cast<QKeyEvent*>(e));
            break;
        case QEvent::MouseButtonRelease:
            pasting_ = static_cast<QMouseEvent*>(e)->button() == Qt::MiddleButton;
            break;
        case QEvent::Drop:
        case QEvent::ContextMenu:
            pasting_ = true;
            break;
        case QEvent::InputMethod:
            pasting_ = characterCount(static_cast<QInputMethodEvent*>(e)->commitString()) > 1;
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            pasting_ = false;
            break;
        default:
            break;
        }
        return false;
    }

    void refuseOutsideCp1252() { cp1252_ = true; }
    void refuse(std::function<bool(QChar)> refuses) { refusals_.push_back(std::move(refuses)); }
    // The typing limit is the one the field was given, or the width of the
    // record field it is stored in (cutToCapacity), whichever is smaller: what
    // the user types never goes beyond what the record keeps.
    void limitLength(int length) {
        given_ = length;
        length_ = typingLimit();
    }
    void holdToWidth(int width) {
        width_ = width;
        length_ = typingLimit();
    }
    int lengthLimit() const { return length_; }

    State validate(QString& input, int& pos) const override {
        QStringList notices;
        // The program's setText starts the edit's undo history anew; a change that
        // the user made (typing, a paste, a drop, an input method) is in it.
        const bool byUser = edit_ && edit_->isUndoAvailable();
        // Typing one character over a selection changes the text unless the
        // selection was that character: a text of more left as it was is a paste
        // over the same text (taken for one once the edit signals the change).
        // A paste, told by how it arrived, of the very text selected changes
        // nothing either; without knowing how, more than one character.
        sameTextPasted_ = byUser && input == last_ && selected_.size() > (pasting_ ? 0 : 1);
        bool wholePaste = false;
        if (byUser && input != last_) {
            wholePaste = takeUsersChange(input, pos, notices);
        } else if (cp1252_) {
            QStringList refused;
            leaveOutNonCp1252(input, pos, refused);
            if (!refused.isEmpty()) notices << refusedCharsText(refused);
        }
        last_ = input;
        if (!notices.isEmpty() && field_) showFieldNotice(field_, notices.join(QStringLiteral("; ")));
        // A paste that goes in whole takes back the refusal of an earlier one.
        if (wholePaste && notices.isEmpty() && field_) clearFieldNotice(field_);
        return Acceptable;
    }

private:
    // Takes the user's change as typing it would be; true when it was a paste
    // (or a drop) that went in whole: nothing left out, nothing cut off.
    bool takeUsersChange(QString& input, int& pos, QStringList& notices) const {
        qsizetype head = 0, tail = 0;
        splitChange(input, pos, head, tail);
        const QString before = input.left(head);
        const QString after = input.right(tail);
        const QString brought = input.mid(head, input.size() - head - tail);
        // An undo (a step that can be redone) gives back what the field held: it
        // is neither trimmed nor cut.
        const bool undo = edit_->isRedoAvailable();
        // A change that arrived as a paste (the paste keys, the context menu, a
        // drop, a middle click) is one, whatever it brings: one character, or a
        // text whose start or end is the text it replaces. Otherwise one
        // character (an emoji too, two UTF-16 units) is a key typed, and more at
        // once an input method's text (or the program pasting), taken as a paste.
        const bool paste = !undo && !brought.isEmpty() && (pasting_ || characterCount(brought) > 1);

        // 1-2. A paste is made one line and trimmed.
        QString inserted = paste ? pastedLine(brought) : brought;
        // 3. The characters the field refuses.
        QStringList refused;
        QString kept = withoutRefused(inserted, refused);
        if (!refused.isEmpty()) {
            // A number or a code with a character left out would be another one:
            // it goes in whole or not at all, as does a change left with nothing.
            const QString rest = paste ? trimBlanks(kept) : kept;
            if (rest.isEmpty() || holdsCode(edit_) || keepsTextWhole(edit_)) {
                notices << (paste ? pasteRefusedText(refused) : refusedCharsText(refused));
                refuse(input, pos, head);
                return false;
            }
            notices << refusedCharsText(refused);
            inserted = rest;
        }
        // 4. The typing limit. What was typed or pasted ends at the cursor: its end
        // is cut so that the text keeps its limit (or, when the program set a
        // longer text, does not grow).
        if (length_ >= 0 && !undo) {
            const qsizetype size = before.size() + inserted.size() + after.size();
            const qsizetype excess = size - std::max<qsizetype>(length_, last_.size());
            if (excess > 0) {
                if (excess > inserted.size() || (paste && keepsTextWhole(edit_))) {
                    if (paste) notices << tooLongText(QString());
                    refuse(input, pos, head);
                    return false;
                }
                if (paste) notices << tooLongText(inserted.right(excess));
                inserted.chop(excess);
            }
        }
        const bool whole = paste && notices.isEmpty();
        const QString taken = before + inserted + after;
        if (taken == input) return whole;
        input = taken;
        pos = static_cast<int>(before.size() + inserted.size());
        return whole;
    }

    // Where the change lies: the text it kept of the old text at its start
    // (`head` characters) and at its end (`tail`). The cursor ends what was
    // brought in when the text after it is the old text's end; otherwise the
    // longest common start and end are taken.
    void splitChange(const QString& input, int pos, qsizetype& head, qsizetype& tail) const {
        const qsizetype after = input.size() - pos;
        if (pos >= 0 && after >= 0 && after <= last_.size() &&
            QStringView(input).mid(pos) == QStringView(last_).right(after)) {
            tail = after;
            head = 0;
            const qsizetype limit = std::min<qsizetype>(pos, last_.size() - tail);
            while (head < limit && input.at(head) == last_.at(head)) ++head;
            return;
        }
        const qsizetype shorter = std::min(input.size(), last_.size());
        head = 0;
        while (head < shorter && input.at(head) == last_.at(head)) ++head;
        tail = 0;
        while (tail < shorter - head && input.at(input.size() - 1 - tail) == last_.at(last_.size() - 1 - tail)) ++tail;
    }

    void refuse(QString& input, int& pos, qsizetype head) const {
        input = last_;
        pos = static_cast<int>(std::min<qsizetype>(head, input.size()));
    }

    QString tooLongText(const QString& cutOff) const {
        const QString limit = QString::fromUtf8("Il campo accetta al massimo %1 caratteri: ").arg(length_);
        if (cutOff.isEmpty()) return limit + QString::fromUtf8("il testo incollato non \u00e8 stato inserito.");
        return limit + QString::fromUtf8("\"%1\" non \u00e8 stato inserito.").arg(cutOff);
    }

    static void leaveOutNonCp1252(QString& input, int& pos, QStringList& refused) {
        QString kept;
        int before = 0;  // refused units before the cursor
        for (int i = 0; i < input.size(); ++i) {
            const QChar c = input.at(i);
            if (unicodeToCp1252(c.unicode()) >= 0) {
                kept.append(c);
                continue;
            }
            const bool pair = c.isHighSurrogate() && i + 1 < input.size() && input.at(i + 1).isLowSurrogate();
            refused << (pair ? input.mid(i, 2) : QString(c));
            if (i < pos) before += pair ? 2 : 1;
            if (pair) ++i;
        }
        if (refused.isEmpty()) return;
        input = kept;
        pos = std::max(0, pos - before);
    }

    // `text` without the characters the field refuses (a pair of UTF-16 units
    // taken whole), which are put in `refused` in their order: control
    // characters (a field holds one line, and no record stores them), those
    // that Windows-1252 cannot hold, and those a typing rule refuses.
    QString withoutRefused(const QString& text, QStringList& refused) const {
        QString kept;
        kept.reserve(text.size());
        for (int i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            const bool pair = c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
            const QString whole = pair ? text.mid(i, 2) : QString(c);
            if (pair) ++i;
            bool out = c.category() == QChar::Other_Control;
            for (const QChar u : whole) out = out || (cp1252_ && unicodeToCp1252(u.unicode()) < 0);
            for (const auto& refuses : refusals_)
                for (const QChar u : whole) out = out || refuses(u);
            if (out)
                refused << whole;
            else
                kept.append(whole);
        }
        return kept;
    }

    QPointer<QLineEdit> edit_;
    QPointer<QWidget> field_;
    bool cp1252_ = false;
    std::vector<std::function<bool(QChar)>> refusals_;
    int typingLimit() const { return given_ < 0 ? width_ : width_ < 0 ? given_ : std::min(given_, width_); }

    int given_ = -1;        // the limit given by limitTypedLength, -1 for none
    int width_ = -1;        // the width of the record field stored, -1 for none
    int length_ = -1;       // the typing limit, -1 for none
    mutable QString last_;  // the text before the change being validated
    QString selected_;      // the text selected before the change being validated
    mutable bool sameTextPasted_ = false;
    bool pasting_ = false;  // the change being made arrived as a paste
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

void setStatusLabel(QWidget* window, QLabel* status) {
    // Status texts show what the program and the user wrote, never markup, on
    // one line that never widens the window.
    status->setTextFormat(Qt::PlainText);
    makeStatusLine(status);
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
    // A status line out of view (on a panel not shown) would tell the user
    // nothing: the notice then shows at the field.
    QLabel* status = statusLabelOf(field);
    if (status && status->isVisibleTo(status->window())) {
        // What the line said before a run of notices is what taking them back gives.
        const QVariant shown = status->property(kNoticeProperty);
        if (!shown.isValid() || shown.toString() != status->text()) {
            status->setProperty(kBeforeNoticeProperty, status->text());
            const bool hint =
                !status->text().isEmpty() && status->property(kHintShownProperty).toString() == status->text();
            status->setProperty(kBeforeNoticeHintProperty, hint);
        }
        status->setText(text);
        status->setProperty(kNoticeProperty, text);
        status->setProperty(kNoticeFieldProperty, QVariant::fromValue(reinterpret_cast<quintptr>(ownerOf(field))));
        return;
    }
    showNoticeAt(field, text);
}

void clearFieldNotice(QWidget* field) {
    if (QLabel* status = statusLabelOf(field)) {
        const QVariant shown = status->property(kNoticeProperty);
        // A text written since (a hint, a message) is not the notice's to take back.
        if (shown.isValid() && shown.toString() == status->text()) {
            QString before = status->property(kBeforeNoticeProperty).toString();
            // A hint shown before belongs to the control the mouse was over then
            // (the refused field, a button beside it): the field taking the notice
            // back gives its own hint (or none) instead.
            if (status->property(kBeforeNoticeHintProperty).toBool()) before = statusHintText(field);
            status->setText(before);
        }
        status->setProperty(kNoticeProperty, QVariant());
        status->setProperty(kNoticeFieldProperty, QVariant());
        status->setProperty(kBeforeNoticeProperty, QVariant());
        status->setProperty(kBeforeNoticeHintProperty, QVariant());
    }
    hideNoticeAt(field);
}

void setStatusHintText(QWidget* control, const QString& hint) { control->setProperty(kStatusHintProperty, hint); }

void showStatusHint(const QWidget* control, QLabel* status, const QString& hint) {
    if (!status) return;
    if (const QObject* about = noticeFieldOf(status); about && about == ownerOf(control)) return;
    status->setText(hint);
    status->setProperty(kHintShownProperty, hint);
}

QString statusHintText(const QWidget* control) {
    if (!control) return QString();
    const QVariant own = control->property(kStatusHintProperty);
    if (own.isValid()) return own.toString();
    auto* combo = qobject_cast<const QComboBox*>(control->parentWidget());
    if (combo && combo->lineEdit() == control) return combo->property(kStatusHintProperty).toString();
    return QString();
}

namespace {
// "carattere non ammesso: /" or "caratteri non ammessi: /, ü", one name a kind.
QString refusedNames(const QStringList& chars) {
    const QStringList names = kindNames(chars);
    if (names.size() == 1) return QStringLiteral("carattere non ammesso: ") + names.first();
    return QStringLiteral("caratteri non ammessi: ") + names.join(QStringLiteral(", "));
}
}  // namespace

QString refusedCharText(const QString& c) { return refusedCharsText({c}); }

QString refusedCharsText(const QStringList& chars) {
    QString text = refusedNames(chars);
    text[0] = text.at(0).toUpper();
    return text;
}

QString pasteRefusedText(const QStringList& chars) {
    return QString::fromUtf8("Il testo incollato non \u00e8 stato inserito (") + refusedNames(chars) +
           QStringLiteral(").");
}

QString pastePickedText(PickedFrom from) {
    const QString why = from == PickedFrom::Calendar ? QStringLiteral("la data si sceglie dal calendario")
                                                     : QString::fromUtf8("il valore si sceglie dall'elenco");
    return QString::fromUtf8("Il testo incollato non \u00e8 stato inserito: ") + why + QStringLiteral(".");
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
    if (rule != KeyRule::Restricted && rule != KeyRule::RestrictedNoDegree) holdCode(field);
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

void applyPasteRules(QWidget* field) { entryRules(field); }

void holdCode(QWidget* field) {
    if (QLineEdit* e = editOf(field)) {
        e->setProperty(kCodeProperty, true);
        entryRules(field);
    }
}

bool holdsCode(const QWidget* field) {
    const QLineEdit* e = editOf(const_cast<QWidget*>(field));
    return e && e->property(kCodeProperty).toBool();
}

void cutToCapacity(QWidget* field, int capacity) {
    QLineEdit* e = editOf(field);
    if (!e || capacity <= 0) return;
    entryRules(field)->holdToWidth(capacity);
    QObject::connect(e, &QLineEdit::textChanged, e, [e, capacity] {
        if (keepsTextWhole(e)) return;
        const QString t = trimBlanks(e->text());
        if (t.size() <= capacity) return;
        // The caret stays where it was (at the end of what the user typed).
        const int cursor = e->cursorPosition();
        e->setText(t.left(capacity));
        e->setCursorPosition(std::min(cursor, capacity));
    });
}

void limitTypedLength(QWidget* field, int length) {
    if (EntryRules* rules = entryRules(field)) rules->limitLength(std::max(0, length));
}

void limitFieldLength(QWidget* field, int length) {
    limitTypedLength(field, length);
    cutToCapacity(field, length);
}

int typedLengthLimit(const QWidget* field) {
    QLineEdit* e = editOf(const_cast<QWidget*>(field));
    if (!e) return -1;
    auto* rules = dynamic_cast<const EntryRules*>(e->validator());
    return rules ? rules->lengthLimit() : -1;
}

void keepTextWhole(QWidget* field) {
    if (QLineEdit* e = editOf(field)) e->setProperty(kWholeTextProperty, true);
}

bool keepsTextWhole(const QWidget* field) {
    const QLineEdit* e = editOf(const_cast<QWidget*>(field));
    return e && e->property(kWholeTextProperty).toBool();
}

void upperTrimWhileTyping(QWidget* field) {
    QLineEdit* e = editOf(field);
    if (!e) return;
    holdCode(field);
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

namespace {

// The arrows of a drop-down whose selection was cleared on entering step along
// its list from the item it shows, not from the top.
class StepFromShown : public QObject {
public:
    explicit StepFromShown(QComboBox* combo) : QObject(combo), combo_(combo), kind_(combo->metaObject()) {}

    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::KeyPress || !stillWhole(combo_, kind_)) return false;
        const auto* k = static_cast<QKeyEvent*>(e);
        switch (k->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            if (!(k->modifiers() & Qt::AltModifier)) selectShownItem(combo_);
            break;
        default:
            break;
        }
        return false;
    }

private:
    QComboBox* combo_;
    const QMetaObject* kind_;
};

}  // namespace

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
    auto* step = new StepFromShown(combo);
    combo->installEventFilter(step);
    if (combo->lineEdit()) combo->lineEdit()->installEventFilter(step);
}

void upperTrimOnKeyRelease(QLineEdit* field) {
    onEvent(field, QEvent::KeyRelease, [field] { replaceText(field, upperAZ(trimBlanks(field->text()))); });
}

}  // namespace kv
