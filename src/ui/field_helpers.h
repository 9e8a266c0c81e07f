#pragma once
// Field helpers built on the typing rules (text_rules.h, included for their
// users): the focus highlight, the Enter chain, picker fields, leaving a field,
// controls by name and status hints.
#include <QColor>
#include <QString>
#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

#include "ui/text_rules.h"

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

// ---- Fields whose value is picked ---------------------------------------------
//
// A value chosen from a list or from the calendar comes from there alone: no
// way of bringing text in (typing, a paste key, the context menu, a middle
// click with the selection, a drop, an input method) puts text into the field,
// and what the user meant to bring in is named in the status text. The field
// shows its value as any field does: the caret keys move and select, and the
// copy key copies it.

// A field that accepts no typing: Backspace and Delete empty it, the keys that
// every picked field shares do what pickedFieldKey says, and any other key
// (Enter unless `enterOpens`) runs `openPicker`. The field is made read-only, so
// that the context menu offers no paste, and takes no text from the mouse or an
// input method (refuseTextIntoPicked). `from` says where its value comes from.
void makePickerField(QLineEdit* field, std::function<void()> openPicker, bool enterOpens = false,
                     PickedFrom from = PickedFrom::List);

// What a key pressed in a field whose value is picked does, whatever picks it
// (a picker, a list that drops down, a list-only drop-down):
enum class PickedKey {
    // The key goes on as in any field: Tab, the caret keys (isCaretKey), a key
    // that only changes the others, and Esc, which opens nothing and stays the
    // window's (a dialog closes).
    Pass,
    // Done here, the caller takes the key: a paste key is refused naming why
    // (pastePickedText), no picker opening unasked; the copy key (Ctrl+C,
    // Ctrl+Insert) copies the value shown, or the part of it selected, without
    // the blanks that pad it to the size of its record field; another
    // key held with Ctrl or Meta (a shortcut, not a character) does nothing.
    Taken,
    // The field's own: Backspace and Delete (which empty it), Enter, and the keys
    // that pick or type (which open its picker, or are refused by a list).
    Own
};
PickedKey pickedFieldKey(QWidget* field, const QKeyEvent* key, PickedFrom from);
// The same, as a key filter answers it: whether the filter takes the key (Taken)
// or lets it go on (Pass), or nothing when the key is the field's own.
std::optional<bool> sharedPickedKey(QWidget* field, const QKeyEvent* key, PickedFrom from);

// Text that the mouse or an input method brings into a field whose value is
// picked is refused, naming why (pastePickedText): the selection brought by a
// middle click, a text dropped on the field, an input method's text. `field` is
// a line edit, or a drop-down whose line edit is held to it too. A value that
// then comes in (picked, emptied) takes back such a refusal, as a paste that
// goes in whole does elsewhere.
void refuseTextIntoPicked(QWidget* field, PickedFrom from);

// A text that the program writes into the field (a load, a pick, an import)
// is shown from its start, the caret at 0, as a text the user typed is shown
// around the caret. `field` is a line edit or an editable combo box (made
// editable before). Record bindings give it to every field they bind.
void showStartWhenWritten(QWidget* field);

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

}  // namespace kv
