#pragma once
// A drop-down whose value can only be picked from its list (days, months, hours
// of the date fields that have no calendar): nothing can be typed or pasted;
// Backspace and Delete empty it, Left and Right pass, the arrows and F4 pick from
// the list, every other key is dropped
// (Tab and Enter keep their own rules). On leaving, a text that `valid` refuses is
// emptied. The combo keeps its text when its selection is reset, as the program's
// drop-downs do, so it is made editable with a read-only text.
#include <functional>

class QComboBox;
class QString;

namespace kv {

void makeListOnly(QComboBox* combo, std::function<bool(const QString&)> valid);

}  // namespace kv
