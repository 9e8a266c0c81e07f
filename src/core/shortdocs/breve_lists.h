#pragma once
// What the lists of the 30-line documents show: the search list, the list of
// documents still pending (estimates "In sospeso", transport documents not
// "Consegnato") and the spreadsheet export of a whole archive.
#include <QString>

#include "common/record_layout.h"
#include "shortdocs/breve_record.h"

namespace kv {

// The line of a stored document in the search and pending lists, in fixed-width
// columns so that the list reads as a table in a fixed font; every value is
// trimmed first, a column is padded with blanks or cut:
// prefix ("Prev. n. " or "DDT n. ") + "<number> del <date>" (25) + "  " +
// customer (35) + "  P.I. " + VAT number (11) + "  Rif. " + references (35) +
// "  Tot. € " + total (whole).
QString breveListLine(BreveKind kind, const Record& r);

// Whether a stored document belongs in the pending list: an estimate flagged
// "In sospeso", a transport document not flagged "Consegnato". A flag is ticked
// only by "Sì" (blanks around it aside), as the form shows it.
bool breveIsPending(BreveKind kind, const Record& r);

// The caller token the form gives its search, and the only one for which a
// double-click in that search loads the document: "preventivi_pb", "ddt".
QString breveSearchToken(BreveKind kind);

}  // namespace kv
