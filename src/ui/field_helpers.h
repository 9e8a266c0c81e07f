#pragma once
// Field helpers built on the typing rules (text_rules.h, included for their
// users): the focus highlight, the Enter chain, picker fields, leaving a field,
// controls by name and status hints.
#include <QColor>
#include <QString>
#include <functional>
#include <initializer_list>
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

// A field that accepts no typing: Backspace and Delete empty it, the caret keys
// (isCaretKey) move and select, a paste key is refused (refusePasteIntoPicked),
// any other key (Tab excepted, and Enter unless `enterOpens`) runs `openPicker`.
// The field is made read-only, so that nothing else (a paste from the context
// menu, a drop) brings text into it. `from` says where its value comes from.
void makePickerField(QLineEdit* field, std::function<void()> openPicker, bool enterOpens = false,
                     PickedFrom from = PickedFrom::List);

// A paste key (isPasteKey) pressed in a field whose value is picked: the paste
// is refused, the status text saying why (pastePickedText), and no picker opens
// unasked. True when `key` is a paste key (which the caller then takes).
bool refusePasteIntoPicked(QWidget* field, const QKeyEvent* key, PickedFrom from);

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
