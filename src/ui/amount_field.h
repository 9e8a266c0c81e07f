#pragma once
// Amount fields: the one rule of every field that holds an amount, a quantity, a
// percentage or a rate, installed on the line edit like the other field helpers.
//
//  - Typing: digits, the comma, the full stop and the minus sign
//    (KeyRule::Amount); a refused character is named in the status text, and a
//    paste holding one goes in not at all. No character that belongs to a number
//    is dropped: "1,,5", "12.50" and "-5" stay as typed, never read as 1,5, 1250
//    or 5.
//  - A sign: no amount is typed negative. A text holding a minus sign is read
//    only as the program wrote it (a stored record, an import, a computed
//    amount): a stored negative amount loads, leaves and saves unchanged. Once
//    the user changed such a text (typing, a paste, a drop), it is not a valid
//    number for the field (refused on leaving and by the commands, below), also
//    where the sign was the program's: the user corrects it to a number without
//    a sign, or undoes the change. The field tells the two writers apart by its
//    signals: a change the user makes is signalled as edited, one the program
//    makes only as changed; the field remembers the last text the program wrote.
//  - Entering: the field is entered as every number field is (makeNumberEntry):
//    a click from elsewhere selects the whole text, so that typing replaces the
//    "0,00" the field offers, and Home, End, the arrows and Ctrl+A always work.
//  - Leaving the field: a blank text becomes empty (or the field's zero where it
//    says so); a text that reads as a number and fits is replaced by its
//    normalised text. A text that cannot be read, or whose number does not fit
//    the field, is never replaced: it stays as typed. When the user moved on to
//    another field (Tab, Enter, a click), the warning names the field and the
//    focus comes back to it with its text selected for correction; a command
//    button that takes the focus checks for itself (amountFieldsReady).
//  - Commands that store or total amounts call amountFieldsReady first, before
//    they write any amount field (what the program writes is the program's
//    text): it refuses, naming the first field that is not a valid number and
//    putting the focus there, until every amount field is corrected.
//
// Quantities and counts typed in digits (a stock, a number of days) are amount
// fields of whole numbers (installQuantityField): they keep a comma, a point or
// a sign as typed too, so that "1,5" never becomes 15 nor "-3" 3; what leaving
// makes of a number is the field's own rule (the stock is rounded to a whole
// number), and a text that rule cannot take is kept and refused as above.
#include <QString>
#include <functional>
#include <vector>

#include "common/numbers.h"

class QLineEdit;
class QWidget;

namespace kv {

struct AmountRule {
    // Names the field in the warnings ("Importo totale", "Quant. della riga 3").
    QString caption;
    int decimals = 2;
    // Characters of the record field the text is stored in (0: not limited).
    int capacity = 0;
    // A blank field becomes `zero` on leaving; otherwise it becomes empty.
    bool emptyAsZero = false;
    QString zero = QStringLiteral("0,00");
    // The normalised text of a text that is not blank; by default
    // checkAmount(text, decimals, capacity).
    std::function<AmountCheck(const QString&)> normalise;
    // A whole number (a quantity or a count): the warning asks for one.
    bool whole = false;
};

// Makes `field` an amount field (see above).
void installAmountField(QLineEdit* field, const AmountRule& rule);

// Makes `field` a quantity or a count typed in digits: an amount field (see
// above) of whole numbers, whose `rule.normalise` is the field's own rule on
// leaving (by default: a text of digits only stays as it is, anything else is
// unreadable, see checkCount). The rule is made one of no decimals (`whole`).
void installQuantityField(QLineEdit* field, AmountRule rule);

// A count written in digits only, as the digit-only fields hold it: Ok with the
// text without blanks at its ends; a text with any other character (a comma, a
// point, a sign) is Unreadable.
AmountCheck checkCount(const QString& text);

// The warning shown for an amount field whose text is Unreadable or TooLarge.
QString amountWarning(const AmountRule& rule, AmountCheck::Status status);

// The check run first by every command that stores or totals amounts. The
// amount field being edited (the form's focus widget) is normalised as leaving
// it would; a field whose text does not fit its record is given its normalised
// text when that fits. Then the amount fields of `form` (not those of a dialog
// open on it) are checked in the order they were installed: at the first that
// is not a valid number that fits, `reveal` (when given) brings it on screen,
// the warning names it, the focus goes to it with its text selected, and the
// answer is false.
bool amountFieldsReady(QWidget* form, const std::function<void(QLineEdit*)>& reveal = {});
// The same check over `fields` alone (amount fields of `form`, in the order
// given): for a command that computes with these fields only.
bool amountFieldsReady(const std::vector<QLineEdit*>& fields, QWidget* form,
                       const std::function<void(QLineEdit*)>& reveal = {});

}  // namespace kv
