#pragma once
#include <QColor>
#include <QString>
#include <functional>
#include <initializer_list>
#include <vector>

class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QWidget;

namespace kv {

// Focus highlight: a coloured rectangle (named eff + field) drawn behind the field,
// shown while the field has the focus and hidden otherwise. The rectangle follows
// the field's geometry. Returns the rectangle.
QFrame* addFocusHighlight(QWidget* field, const QString& effName, const QColor& color = QColor(0xFF, 0xFF, 0x00));

// Enter (Return or keypad Enter) moves the focus to `next` as Tab does: a line
// edit reached by Enter has its text selected, so typing replaces it.
void enterMovesTo(QWidget* field, QWidget* next);
// Enter moves along the chain; the last field goes back to the first when `cycle`.
void enterChain(const std::vector<QWidget*>& fields, bool cycle = false);
// Enter runs `action`.
void enterRuns(QWidget* field, std::function<void()> action);

// Key filters for typed characters. Tab, Shift+Tab and Enter always pass, and so
// do the paste keys: what a paste (or a drop) brings in is held to the same rule
// as a whole, and refused as a whole when the rule refuses one of its characters
// (refuseInserted). A refused character is named in the form's status text
// (showFieldNotice). In a number field (makeNumberEntry) the caret keys pass too.
enum class KeyRule {
    Digits,             // digits, Backspace, Delete, Left, Right
    Amount,             // digits, the comma, the full stop, the minus, Backspace, Delete, Left, Right
    Date,               // digits, the slash, Backspace, Delete, Left, Right
    LettersDigits,      // digits, A-Z, a-z, Backspace, Delete, Left, Right
    Restricted,         // refuses & / < > € £ ° and the accented letters of the set
    RestrictedNoDegree  // the same set without "°"
};
void addKeyFilter(QWidget* field, KeyRule rule);
// True when a typed character is refused by the restricted set.
bool isRestrictedChar(QChar c, bool withDegree = true);
// True when `rule` refuses the character `c` wherever it comes from.
bool keyRuleRefuses(KeyRule rule, QChar c);

// Number entry, the way every amount and quantity field is entered, so that
// what is typed is the number the field holds:
//  - a click that brings the focus from elsewhere selects the whole text, as Tab
//    and Enter do, so that typing replaces the number the field offers (a click
//    in the field that has the focus places the caret, a drag selects what it
//    covers);
//  - the caret keys always work, whatever key filter the field has.
void makeNumberEntry(QLineEdit* field);
bool isNumberEntry(const QObject* field);
// The keys that move the caret or select: Home, End and the arrows, with Shift
// or Ctrl or neither, and select-all (Ctrl+A).
bool isCaretKey(const QKeyEvent* key);
// The paste keys (Ctrl+V, Shift+Insert).
bool isPasteKey(const QKeyEvent* key);

// A field that accepts no typing: Backspace and Delete empty it, any other key
// (Tab excepted, and Enter unless `enterOpens`) runs `openPicker`.
void makePickerField(QLineEdit* field, std::function<void()> openPicker, bool enterOpens = false);

// Runs `action` when the focus leaves `field` for another control (not when the
// window is deactivated or a popup opens).
void onFocusOut(QWidget* field, std::function<void()> action);

// A form whose controls are partly made when first used: asked for a control by
// name, it makes that control first.
class ControlsOnDemand {
public:
    virtual void makeControlNamed(const QString& name) = 0;

protected:
    ~ControlsOnDemand() = default;
};

// The control named `name` that belongs to `form` itself (not to a dialog open
// on it), or nullptr. A form that makes controls on demand makes it first.
QWidget* namedControl(QWidget* form, const QString& name);

// Moving the mouse over the control writes `hint` into `status`.
void addStatusHint(QWidget* control, QLabel* status, const QString& hint);

// The status text of a form or dialog: the notices of its fields (a refused
// character, ...) are written there. `window` is the form itself.
void setStatusLabel(QWidget* window, QLabel* status);
// The status text of the window that holds `field` (not of a form behind a
// dialog), or nullptr.
QLabel* statusLabelOf(const QWidget* field);
// Shows a short notice about `field`: in its window's status text, or, in a
// window without one, as a tooltip at the field.
void showFieldNotice(QWidget* field, const QString& text);
// "Carattere non ammesso: à" (a blank is named "spazio"). `c` may be a whole
// character outside the basic plane (two UTF-16 units).
QString refusedCharText(const QString& c);

}  // namespace kv
