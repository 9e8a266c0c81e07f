#pragma once
// Amount fields: the one rule of every field that holds an amount, a quantity, a
// percentage or a rate, installed on the line edit like the other field helpers.
//
//  - Typing: digits, the comma and the full stop (KeyRule::Amount); a refused
//    character is named in the status text, and a paste holding one goes in not
//    at all. No separator is dropped: "1,,5" and "12.50" stay as typed and are
//    refused as unreadable on leaving (below), never read as 1,5 or 1250.
//  - Entering: the field is entered as every number field is (makeNumberEntry):
//    a click from elsewhere selects the whole text, so that typing replaces the
//    "0,00" the field offers, and Home, End, the arrows and Ctrl+A always work.
//  - Leaving the field: a blank text becomes empty (or "0,00" where the field
//    says so); a text that reads as a number and fits is replaced by its
//    normalised text. A text that cannot be read, or whose number does not fit
//    the field, is never replaced: it stays as typed. When the user moved on to
//    another field (Tab, Enter, a click), the warning names the field and the
//    focus comes back to it with its text selected for correction; a command
//    button that takes the focus checks for itself (amountFieldsReady).
//  - Commands that store or total amounts call amountFieldsReady first: it
//    refuses, naming the first field that is not a valid number and putting the
//    focus there, until every amount field is corrected.
#include <QString>
#include <functional>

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
    // A blank field becomes "0,00" on leaving; otherwise it becomes empty.
    bool emptyAsZero = false;
    // The normalised text of a text that is not blank; by default
    // checkAmount(text, decimals, capacity).
    std::function<AmountCheck(const QString&)> normalise;
};

// Makes `field` an amount field (see above).
void installAmountField(QLineEdit* field, const AmountRule& rule);

// Makes `field` a quantity field: digits only (KeyRule::Digits), entered as an
// amount field is (makeNumberEntry). What leaving it does is the form's own rule.
void installQuantityField(QLineEdit* field);

// True when `field` is a line edit made an amount field.
bool isAmountField(const QWidget* field);

// What the field's text gives now: Ok with the text it would take on leaving
// (also for a blank text), or Unreadable / TooLarge. A field that is not an
// amount field is Ok with its own text.
AmountCheck amountFieldState(const QLineEdit* field);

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

}  // namespace kv
