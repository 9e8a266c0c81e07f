#pragma once
// A drop-down whose value can only be picked from its list (days, months, hours
// of the date fields that have no calendar, a VAT rate): nothing can be typed
// or pasted, by the keys, the context menu, a middle click, a drop or an input
// method, and a character typed or a paste is named in the form's status text
// (refuseTextIntoPicked), a paste key also while the list is dropped down; Backspace and Delete empty it; the caret keys (Home,
// End, Left, Right, Ctrl+A, with or without Shift) work in its text, and the
// copy key copies it (pickedFieldKey); Up, Down, Page Up and Page Down step
// along the list from the item it shows (Down from "08" gives "09", also after
// entering the drop-down cleared its selection), and F4 / Alt+Down open the list
// there; a click opens it there too. From a text that is no item of the list,
// Down gives the first item. Tab, Enter and Esc keep theirs (Esc opens nothing);
// every other key is dropped.
// On leaving, a text that `valid` refuses is emptied. The combo keeps its text
// when its selection is reset, as the program's drop-downs do, so it is made
// editable with a read-only text.
#include <functional>

class QComboBox;
class QString;

namespace kv {

void makeListOnly(QComboBox* combo, std::function<bool(const QString&)> valid);

// The program's drop-downs clear their selection on entering and keep their
// text, so a combo may show an item with no item selected: the item shown is
// selected again (without signals), so that stepping with the arrows and the
// list start from it. A text that is no item leaves no item selected, so that
// Down gives the first.
void selectShownItem(QComboBox* combo);

}  // namespace kv
