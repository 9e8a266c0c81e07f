#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "common/numbers.h"
#include "documents/documento_record.h"

namespace kv {

// ---- Numbering ----------------------------------------------------------------

// The stored start value of a form's numbering: key "Inizio" of its section of
// "Kavelto.ini", as it stands (empty when the file, section or key is missing);
// nothing when the file cannot be read (the caller reports
// documentoInizioReadFailure()).
std::optional<QString> readDocumentoInizio(const DocumentoTwin& twin);
QString documentoInizioReadFailure();

// The number of a new document: nextDocumentNumber (dialogs/document_number.h).

// ---- Save ---------------------------------------------------------------------

// What the save refuses first: a required value that is blank (nothing left once
// characters up to U+0020 are removed at both ends), in the order of
// twin.required, or, right after the date's own check, a date that is not
// "d/m/yyyy" (a day and a month of one or two digits, a four-digit year, a day the
// calendar has), reported with documentoDateWarning() and the focus on the date;
// nullptr when the save may go on. The date is then stored as "dd/mm/yyyy"
// (normalisedDate).
const DocumentoRequired* firstRefusedValue(const DocumentoTwin& twin,
                                           const std::function<QString(const QString& control)>& text);
QString documentoDateWarning();

// ---- Browsing -----------------------------------------------------------------

// What one of the four browsing commands does, from the position on screen (the
// text of lblPosizione: empty for a document not stored yet) and the number of
// records in the archive (-1 when it cannot be opened or counted):
// - Read: read record `record` (1-based) whole, show it, and show `record` as the
//   position; when the read fails, Failure;
// - Nothing: no message, nothing changes;
// - Empty: the archive holds no document ("L'archivio non contiene nessuna
//   scheda."); the position becomes empty when `clearPosition`;
// - Failure: the archive message; the form and its position stay as they were.
// A position that is not a whole number is a Failure where the command reads it
// (next and previous), never a move to another record; so is a position that names
// no record the command can step from (next: below 0; previous: below 1 or more
// than one past the last record).
enum class DocumentoBrowse { First, Previous, Next, Last };
struct DocumentoBrowseStep {
    enum Outcome { Nothing, Read, Empty, Failure };
    Outcome outcome = Nothing;
    qint64 record = 0;
    bool clearPosition = false;
};
DocumentoBrowseStep documentoBrowseStep(DocumentoBrowse command, const QString& position, qint64 count);

// ---- Amount fields ------------------------------------------------------------

// The six amount families of the form: the three line amounts and the three free
// amounts of the customer section.
enum class DocumentoAmount { Quant, PrezzoUni, PercSconto, Prezzo, Acconto, Saldo };

struct DocumentoAmountRule {
    QString column;   // the record field, or the line column ("Quant")
    QString caption;  // how a warning names it ("Quant.", "Acconto")
    int decimals = 2;
    int capacity = 0;          // the characters of its record field
    bool blankAsZero = false;  // a blank text becomes "0,00" (otherwise empty)
    bool line = false;         // one field per line
};
const DocumentoAmountRule& documentoAmountRule(DocumentoAmount family);

// The name a warning gives an amount ("Quant. della linea 7", "Acconto"). `line`
// is 1..50 for the line families and ignored for the others.
QString documentoAmountCaption(DocumentoAmount family, int line);

// Leaving an amount field. A blank text (nothing but characters up to U+0020)
// gives the empty text, or "0,00" for the free amounts. Otherwise the text is
// read as a number, rounded to the family's decimals (symmetrically for negative
// values) and written with a decimal comma and at least two decimals, or in its
// shortest exact text where that alone fits the field ("10000000" in a quantity).
// A text that cannot be read is Unreadable, one whose value would need an
// exponent or does not fit the field is TooLarge: the text comes back as typed,
// the field keeps it and the caller warns, naming the field (documentoAmountCaption).
AmountCheck leaveDocumentoAmount(DocumentoAmount family, const QString& text);

// ---- Warehouse import -----------------------------------------------------------

// The warning about an article's VAT rate `rate` that a warehouse import brought
// into line `line` (1..50), whose exemption nature, once the rate is written, is
// `lineNature`. The rate is written as the invoice's imports write it
// (importedRate): a rate that reads as zero comes in as no rate, beside the
// line's nature, and where the line has none it is told as the invoice's import
// tells it (zeroRateWarning), with that the document can be saved so and needs
// the nature before it goes into an invoice. Any other rate is written as the
// article has it; when it is none of the rates `offered` by the line's list (the
// three of the settings), compared by value, the invoice's imports' first
// sentence follows, then that the line was imported with that rate, that the
// document can be saved so, and to correct the rate if it is wrong. Empty for an
// empty rate, an offered one, and a zero rate beside a nature.
QString documentoImportedRateWarning(const DocumentoTwin& twin, const QString& rate, int line,
                                     const QStringList& offered, const QString& lineNature);

// ---- Settings -----------------------------------------------------------------

// The report when the seller cannot be written to "Dorvessa.ini" as the form
// closes (the form closes all the same).
QString documentoSellerWriteFailure();
// The report when "Dorvessa.ini" cannot be read as the form is shown: the form
// does not open, and nothing is written back.
QString documentoSettingsReadFailure();

}  // namespace kv
