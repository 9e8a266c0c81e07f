#pragma once
// Typing rules of entry fields, the one home of every rule on what the user may
// type, paste or drop into a field: key filters, the characters a record can
// hold, typing limits, upper-casing (A-Z only) and trimming while the user
// types, on key release or on leaving, how a number field is entered, and the
// notices that name what a rule refused. Text set by the program (a load, a
// pick) is not touched until the user types or leaves the field.
//
// The other field helpers (field_helpers.h) and the amount fields
// (amount_field.h) are built on these rules; this file uses neither.
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QObject;
class QWidget;

namespace kv {

// ---- Status notices ------------------------------------------------------

// The status text of a form or dialog: the notices of its fields (a refused
// character, ...) are written there. `window` is the form itself. The text
// becomes a status line (status_line.h): whatever it says, it never widens the
// window.
void setStatusLabel(QWidget* window, QLabel* status);
// The status text of the window that holds `field` (not of a form behind a
// dialog), or nullptr.
QLabel* statusLabelOf(const QWidget* field);
// Shows a short notice about `field`: in its window's status text, or, in a
// window without one, in a note beside the field that covers no other control
// and lets every click through (field_notice.h).
void showFieldNotice(QWidget* field, const QString& text);
// Takes back the notice that a field of `field`'s window showed last: a status
// text that still shows it gets back what it said before the notice (a notice
// following another gives back what was there before the first), and the note
// beside a field goes away. A paste or a drop that goes in whole does so, so
// that the refusal of an earlier one does not stay as if it were about it.
//
// A hint belongs to the control the mouse was over: when the line showed a
// hint (showStatusHint) before the notice, taking the notice back gives the
// line the hint (statusHintText) of the field taking it back, or nothing when
// it has none: a refusal taken back never brings back the hint of another
// control (the field the focus has left, or a button beside it).
void clearFieldNotice(QWidget* field);
// The hint that moving the mouse over `control` writes into its window's status
// text (addStatusHint), kept with the control; empty when it has none. A combo's
// hint stands for its line edit too.
void setStatusHintText(QWidget* control, const QString& hint);
QString statusHintText(const QWidget* control);
// Writes the hint of `control` (the mouse having come over it) into `status`,
// unless the line shows a notice about that very control: the notice says what
// just happened there (a text dropped on the field and refused, after which the
// system tells the field that the mouse is over it), and stays until another
// control's hint, a message or a new value replaces it.
void showStatusHint(const QWidget* control, QLabel* status, const QString& hint);
// "Carattere non ammesso: à" (a blank is named "spazio", a tab "tabulazione",
// a line break "a capo", any other control character "carattere di
// controllo"). A character outside Windows-1252, which the status line's font
// may not draw, is followed by its code ("Carattere non ammesso: 中 U+4E2D");
// one that shows nothing alone (a blank other than the space, a combining mark)
// is named by its code alone ("U+00A0"). `c` may be a whole character outside
// the basic plane (two UTF-16 units).
QString refusedCharText(const QString& c);
// The same for every kind of character that was left out, in the order given
// (each a character as for refusedCharText): "Carattere non ammesso: /" for one,
// "Caratteri non ammessi: /, ü" for several.
QString refusedCharsText(const QStringList& chars);
// The notice of a paste refused whole for the characters it holds: "Il testo
// incollato non è stato inserito (carattere non ammesso: D)" or "(caratteri
// non ammessi: D, E)".
QString pasteRefusedText(const QStringList& chars);
// Where the value of a field that takes no typing comes from.
enum class PickedFrom {
    Calendar,  // a date, chosen from the calendar
    List       // a value chosen from a list
};
// The notice of a paste into such a field, which takes no paste either: "Il
// testo incollato non è stato inserito: la data si sceglie dal calendario."
QString pastePickedText(PickedFrom from);

// ---- Fields being destroyed ---------------------------------------------

// Whether `watched` is still the kind of widget it was made as (`kind`, its
// metaObject() when a rule was installed). A field destroyed while it has the
// focus loses it inside QWidget's destructor, when it is a plain QWidget: that
// is no user leaving the field, and a rule must not read or write it then.
inline bool stillWhole(const QObject* watched, const QMetaObject* kind) {
    return watched && watched->metaObject() == kind;
}

// ---- Key filters ---------------------------------------------------------

// Key filters for typed characters: a key filter filters the characters typed.
// Tab, Shift+Tab and Enter always pass, and so do the caret keys (isCaretKey:
// Home, End, the arrows and Ctrl+A, with or without Shift) in every field, and
// the paste keys: what a paste (or a drop) brings in is held to the same rule
// (see "What a change may bring in" below). A refused character is named in the
// form's status text (showFieldNotice). A field with a rule of digits, amounts,
// dates or letters and digits holds a number or a code (holdCode).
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
//  - the caret keys work, as in every field, whatever key filter it has.
void makeNumberEntry(QLineEdit* field);
bool isNumberEntry(const QObject* field);
// The keys that move the caret or select: Home, End and the arrows, with Shift
// or Ctrl or neither, and select-all (Ctrl+A).
bool isCaretKey(const QKeyEvent* key);
// The paste keys (Ctrl+V, Shift+Insert).
bool isPasteKey(const QKeyEvent* key);
// Enter (either key), Tab (either way), and a key that only changes the others
// (Shift, Ctrl, Alt, Meta, AltGr, Caps Lock, Num Lock).
bool isEnter(const QKeyEvent* key);
bool isTab(const QKeyEvent* key);
bool isModifierOnly(const QKeyEvent* key);

// ---- What a change may bring in --------------------------------------------
//
// Every rule below that checks the user's changes shares the field's one
// validator, which sees each change (typing, a paste by keys or from the
// context menu, a drop) before the field shows it. A paste is told from typing
// by how it arrives (the paste keys, the context menu, a drop, a middle click,
// an input method's text of more than one character), whatever it brings: one
// character, or a text that shares its start with the text it replaces, is a
// paste too. A paste gives what typing the same characters would, in this
// order:
//  1. a tab or a line break (a run of them, with the blanks around them) becomes
//     one blank: a field holds one line, and words pasted from several lines
//     stay apart;
//  2. the blanks at its ends are trimmed;
//  3. it is held to the field's rules on characters (control characters,
//     refuseOutsideCp1252, refuseInserted, the key rule): in a text field each
//     character refused is left out and the rest goes in (trimmed again); in a
//     field that holds a number or a code (holdCode, keepTextWhole) a paste
//     holding a refused character goes in not at all, since a number or a code
//     with a character left out is another one;
//  4. what goes beyond the field's typing limit is cut off its end
//     (limitTypedLength); a field whose text is kept whole (keepTextWhole)
//     takes such a paste not at all.
// The status text names every kind of character left out, what was cut off,
// or that the paste was not inserted and why (showFieldNotice); a paste that
// goes in whole takes back such a notice of an earlier change (clearFieldNotice),
// also one that replaces a selection of the very text it brings and so leaves
// the field as it was.
// No control character reaches the field.

// Gives the field the rules above on pastes and drops, also where it has no
// other rule (a search criterion, the find box of a list): what is pasted is
// trimmed and holds no control character.
void applyPasteRules(QWidget* field);

// The field holds a number or a code (a tax code, a plate, a post code, a VAT
// number): a paste or a drop holding a character its rules refuse goes in not
// at all (see above). Fields with a key rule of digits, amounts, dates or
// letters and digits, and fields upper-cased and trimmed while typing (no blank
// can be typed inside them), hold one.
void holdCode(QWidget* field);
bool holdsCode(const QWidget* field);

// Characters that Windows-1252 cannot hold are refused as they are typed, pasted
// or dropped into the field (a line edit or an editable combo box), and left out
// of a text that the program writes, the rest of the text staying; what was
// left out is named in the status text (showFieldNotice). What the field shows
// is what its record stores.
void refuseOutsideCp1252(QWidget* field);

// A change the user makes to the field's text (typing, a paste by keys or from
// the context menu, a drop) is held to `refuses` as to a key rule: a character
// for which it is true is refused (a paste as said above). Text that the
// program sets is not checked. A field may have several such rules; they share
// the field's one validator with refuseOutsideCp1252.
void refuseInserted(QWidget* field, std::function<bool(QChar)> refuses);

// Limits what the user types or pastes to `length` characters. Text that the
// program sets is not cut by this rule (a field bound to a record cuts it at
// once, see cutToCapacity); a longer text set by the program can still be
// shortened by the user. `field` is a line edit or an editable combo box. A
// field that holds a record field (cutToCapacity) never takes more than the
// record keeps, whatever length is given here.
//
// A field's length is limited this way, never by QLineEdit::setMaxLength: a
// maximum length cuts a pasted text before any rule sees it, so that " 2026 "
// pasted into a field of four would give " 202" where the paste rules give
// "2026".
void limitTypedLength(QWidget* field, int length);
// The limit that limitTypedLength gave the field, or -1 when it has none.
int typedLengthLimit(const QWidget* field);
// A field that holds at most `length` characters whoever writes them: the user
// as limitTypedLength says, the program as cutToCapacity says (a longer text it
// writes is cut at once). What a maximum length gave such a field, without its
// cutting a paste before it is trimmed.
void limitFieldLength(QWidget* field, int length);

// The field holds a number: its text is never cut, by a paste or by
// cutToCapacity, since a number cut is another number; its own check refuses a
// text that does not fit (see amount_field.h).
void keepTextWhole(QWidget* field);
bool keepsTextWhole(const QWidget* field);

// A text longer than `capacity` (once trimmed) is cut to its first `capacity`
// characters at once, whoever writes it (a load, a pick, an import), so that the
// field shows what its record stores. Fields whose text is kept whole (amount
// fields) are never cut. What the user types or pastes is held to `capacity`
// too, as limitTypedLength holds it (a smaller typing limit stays): a character
// typed past it is refused, and a paste is cut naming what was left out, so
// that no typed character is taken in and then cut off the end unseen.
void cutToCapacity(QWidget* field, int capacity);

// ---- Casing and trimming -----------------------------------------------------

// After every change made by typing, the text becomes its trimmed text with
// a-z turned to A-Z (a blank typed at the end disappears at once). `field` is
// a line edit or an editable combo box; it holds a code (holdCode).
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
// After every key release, the text becomes its trimmed text with a-z turned to A-Z.
void upperTrimOnKeyRelease(QLineEdit* field);

// ---- Drop-downs --------------------------------------------------------------

// Just before the combo takes the focus its selected item becomes none; the
// text stays. Up, Down, Page Up and Page Down step along the list from the item
// the combo shows.
void clearSelectionOnFocus(QComboBox* combo);

// Makes the combo a free-text drop-down: editable, the list only offering texts;
// what the user types stays as typed (nothing completes it to an item, nothing
// is added to the list).
void makeFreeTextCombo(QComboBox* combo);

}  // namespace kv
