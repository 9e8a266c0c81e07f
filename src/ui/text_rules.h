#pragma once
// Typing rules of entry fields, installed as event filters like the other field
// helpers: upper-casing (A-Z only) and trimming while the user types, on key
// release or on leaving, and the drop-down that forgets its selection when it
// takes the focus. Text set by the program (a load, a pick) is not touched until
// the user types or leaves the field.
#include <QString>
#include <functional>

class QComboBox;
class QLineEdit;
class QWidget;

namespace kv {

// Limits what the user types or pastes to `length` characters. Text that the
// program sets is not cut by this rule (a field bound to a record cuts it at
// once, see cutToCapacity); a longer text set by the program can still be
// shortened by the user.
void limitTypedLength(QLineEdit* field, int length);
// The limit that limitTypedLength gave the field, or -1 when it has none.
int typedLengthLimit(const QLineEdit* field);

// After every change made by typing, the text becomes its trimmed text with
// a-z turned to A-Z (a blank typed at the end disappears at once). `field` is
// a line edit or an editable combo box.
void upperTrimWhileTyping(QWidget* field);
// After every change made by typing, a-z in the text become A-Z; blanks and
// every other character stay as they are.
void upperWhileTyping(QLineEdit* field);
// After every key release, a-z become A-Z (no trimming).
void upperOnKeyRelease(QLineEdit* field);
// After every key release and when the field loses the focus, the text is trimmed.
void trimOnKeyReleaseAndLeave(QLineEdit* field);
// When the field loses the focus, its text is trimmed and a-z become A-Z.
void upperTrimOnLeave(QWidget* field);
// Just before the combo takes the focus its selected item becomes none; the
// text stays.
void clearSelectionOnFocus(QComboBox* combo);

// Makes the combo a free-text drop-down: editable, the list only offering texts;
// what the user types stays as typed (nothing completes it to an item, nothing
// is added to the list).
void makeFreeTextCombo(QComboBox* combo);

// Characters that Windows-1252 cannot hold are refused as they are typed, pasted
// or dropped into the field (a line edit or an editable combo box): they are left
// out, the rest of the text stays, and the first refused character is named in
// the status text (showFieldNotice). What the field shows is what its record
// stores.
void refuseOutsideCp1252(QWidget* field);

// A change the user makes to the field's text (typing, a paste by keys or from
// the context menu, a drop) that brings in a character `refuses` is true for is
// refused as a whole: the text stays as it was, and that character is named in
// the status text. What the rule fully accepts goes in as it is. Text that the
// program sets is not checked. A field may have several such rules; they share
// the field's one validator with refuseOutsideCp1252.
void refuseInserted(QWidget* field, std::function<bool(QChar)> refuses);

// A text longer than `capacity` (once trimmed) is cut to its first `capacity`
// characters at once, whoever writes it (a load, a pick, an import), so that the
// field shows what its record stores. Amount fields are never cut: their own
// check refuses a text that does not fit (see amount_field.h).
void cutToCapacity(QWidget* field, int capacity);

// After every key release, the text becomes its trimmed text with a-z turned to A-Z.
void upperTrimOnKeyRelease(QLineEdit* field);
// When the field loses the focus, its text becomes rule(text).
void replaceOnLeave(QLineEdit* field, std::function<QString(const QString&)> rule);

}  // namespace kv
