#pragma once
#include <QString>

#include "common/numbers.h"

namespace kv {

// The article-import quantity on leaving its field: empty stays empty,
// unreadable text gives "0", otherwise the value rounded to four decimals as its
// shortest text (2 stays 2, 1,23456 gives 1,2346). False when the value would
// need an exponent; `out` is then untouched.
bool leaveImportQuantity(const QString& text, QString* out);

// The help page of the work cards.
QString lavoroHelpTitle();
QString lavoroHelpText();

}  // namespace kv
