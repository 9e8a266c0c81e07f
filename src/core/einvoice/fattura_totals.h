#pragma once
#include <QString>
#include <vector>

namespace kv {

// The line and invoice totals of the invoice form ("Calcola Totale Fattura >>",
// and the first step of save, print, VAT summary and data check), as a pure
// function over the texts of the lines.
//
// For every line whose quantity or unit price is not blank: an empty quantity
// becomes "1,00" and an empty unit price "0,00"; taxable = price x quantity less
// the discount percentage, total = taxable plus VAT at the line's rate (an empty
// discount or rate counts 0), both written with four decimals at most and two at
// least. A line whose quantity and price are both blank keeps its texts, and its
// result fields still count in the totals. Then the invoice total (sum of the line
// totals), the taxable total (sum of the taxable amounts) and the tax total
// (invoice total less taxable total), each rounded to two decimals on its own.
//
// Everything is read and computed before anything is given back: a text that is
// not a number, or a result that its field cannot hold, gives an error naming the
// line and the field, and no new text at all.
struct FatturaLineTexts {
    QString quant;       // "Quant01"
    QString prezzoUni;   // "PrezzoUni01"
    QString percSconto;  // "PercSconto01"
    QString percIva;     // "PercIva01"
    QString imponibile;  // "Imponibile01"
    QString prezzoTot;   // "PrezzoTot01"
};

struct FatturaTotals {
    bool ok = false;
    // When ok: every line as it is to be shown (quantity and price defaults,
    // taxable amount and total of the lines in use; the other lines as given), and
    // the three invoice totals.
    std::vector<FatturaLineTexts> lines;
    QString allImponibile;  // "AllImponibile"
    QString allImposta;     // "AllImposta"
    QString totFattura;     // "TotFattura"
    // When not ok: the line (1-based; 0 for an invoice total), the record field
    // ("PrezzoUni07", "TotFattura") and the warning to show.
    int line = 0;
    QString field;
    QString message;
};

FatturaTotals computeFatturaTotals(const std::vector<FatturaLineTexts>& lines);

}  // namespace kv
