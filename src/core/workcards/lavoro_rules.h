#pragma once
#include <QString>

#include "common/numbers.h"

namespace kv {

// Leaving an amount field of the work card (line quantity, price, discount, and
// the invoice total): blanks only give the empty text (or "0,00" when
// `emptyAsZero`), unreadable text "0,00", otherwise the value rounded to
// `decimals` with at least two decimals. A value whose text would need an
// exponent or would not fit `capacity` comes back TooLarge with an empty text.
AmountCheck leaveWorkCardAmount(const QString& text, int decimals, int capacity, bool emptyAsZero = false);

// The article-import quantity on leaving its field: empty stays empty,
// unreadable text gives "0", otherwise the value rounded to four decimals as its
// shortest text (2 stays 2, 1,23456 gives 1,2346). False when the value would
// need an exponent; `out` is then untouched.
bool leaveImportQuantity(const QString& text, QString* out);

// The number of a new card: the start value (blank = 1) plus the cards stored.
// False when the start value is not a whole number.
bool nextCardNumber(const QString& start, qint64 stored, QString* out);

// The help page of the work cards.
QString lavoroHelpTitle();
QString lavoroHelpText();

}  // namespace kv
