#pragma once
#include <QString>
#include <vector>

#include "common/record_layout.h"

namespace kv {

// The totals of the 30-line documents ("Calcola", and the first step of the save),
// as a pure function over the texts of the lines and the document's one VAT rate.
//
// A line whose quantity and price are both blank does not take part: its texts
// stay, and its amount counts as it stands (blank counts 0), in the exempt or the
// taxable sum by its flag. Every other line: a blank quantity becomes "1" and a
// blank price "0,00"; amount = price x quantity less the discount percentage (blank
// discount: 0), written to 15 significant digits, read back and rounded to four
// decimals, with two decimals at least. A blank VAT rate becomes "0".
//
// The taxable sum S (amounts of the lines not exempt) and the exempt sum E are
// shown rounded to two decimals from their 15-digit text; the tax I = rate x S / 100,
// the total with VAT V = S + I and the grand total G = V + E are formed from the
// unrounded values and each rounded to two decimals on its own, so the shown
// totals can differ by a cent from the sums of the shown ones. Rounding is half up,
// symmetric for negative amounts.
//
// Everything is read and computed before anything is given back: a text that is not
// a number, or an amount that no text of its ten-character field holds (amounts are
// never written with an exponent or cut), gives an error naming the line and the
// field, and no new text at all.
struct BreveLineTexts {
    QString quant;        // "Quant01"
    QString prezzo;       // "Prezzo01"
    QString percSconto;   // "PercSconto01"
    QString importo;      // "Importo01"
    bool esente = false;  // "Es01" ticked
};

struct BreveTotals {
    bool ok = false;
    // When ok: the lines as they are to be shown, the VAT rate ("0" when it was
    // blank) and the five totals.
    std::vector<BreveLineTexts> lines;
    QString percIva;
    QString totImponibile;
    QString totImposta;
    QString totIva;
    QString totEsente;
    QString totFattura;
    // When not ok: the line (1-based; 0 for the rate or a total), the record field
    // ("PercSconto05", "PercIva", "TotFattura") and the warning to show.
    int line = 0;
    QString field;
    QString message;
};

BreveTotals computeBreveTotals(const std::vector<BreveLineTexts>& lines, const QString& percIva);

}  // namespace kv
