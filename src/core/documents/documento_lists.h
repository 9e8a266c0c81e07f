#pragma once
#include <QString>

#include "common/record_layout.h"

namespace kv {

// The line of a 50-line document in the search list: number, date, subject (the
// goods' appearance in a transport document), customer, tax code and telephone
// in fixed-width columns, so that the list reads as a table in a fixed font:
// "N. " number(10) "  Data: " date(10) "  " subject(34) "  Cliente: "
// surname and name(30) "  CF: " tax code(16) "  Tel. " telephone (whole).
// Every value is trimmed first; a column is padded with blanks or cut.
QString documentoListLine(const Record& r);

}  // namespace kv
