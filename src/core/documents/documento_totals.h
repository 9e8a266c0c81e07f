#pragma once
#include <vector>

#include "common/record_layout.h"
#include "einvoice/fattura_totals.h"

namespace kv {

// The line and document totals of the 50-line documents ("Calcola Totale >>", and
// the first step of the save). They are the invoice's computation on the same
// line columns (einvoice/fattura_totals.h), with one difference: a line whose
// quantity and unit price are both blank is not in use, contributes nothing, and
// comes back with its taxable amount and line total emptied, whatever stale text
// they held.
//
// For every line in use: an empty quantity becomes "1,00" and an empty unit price
// "0,00"; taxable = price x quantity less the discount percentage, total = taxable
// plus VAT at the line's rate (an empty discount or rate counts 0), each rounded to
// four decimals (symmetrically for negative amounts) and written with two decimals
// at least. Then the document total (sum of the line totals), the taxable total
// (sum of the taxable amounts) and the tax total (document total less taxable
// total), each rounded to two decimals on its own: the shown total can differ by a
// cent from taxable plus tax.
//
// Everything is read and computed before anything is given back: a text that is
// not a number, or a result that no exact text fits in its 15-character field
// (amounts are never written with an exponent or cut), gives an error naming the
// line and the field, and no new text at all.
using DocumentoLineTexts = FatturaLineTexts;
using DocumentoTotals = FatturaTotals;

DocumentoTotals computeDocumentoTotals(const std::vector<DocumentoLineTexts>& lines);

}  // namespace kv
