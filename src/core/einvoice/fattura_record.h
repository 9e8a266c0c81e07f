#pragma once
#include <QString>
#include <QStringList>

#include "common/record_layout.h"

namespace kv {

class Archive;

// The electronic invoice of the archive "Archivio_Fatture.sdi": 487 fields in
// stored order, 23390 bytes. The header, the issuer, the customer and the other
// data come first, then the fifty lines stored column by column (quantities, then
// descriptions, unit prices, discounts, taxable amounts, VAT rates, nature codes,
// line totals), the three invoice totals, the texts of the VAT summary (three
// exigibilities, three rate references, 21 nature references), seven yes/no flags
// and the three attachments.
//
// A field is named after the control that shows it, without its "txt" or "lbl"
// prefix ("TipoDocumento", "Quant07", "AllImponibile", "File01"); the summary texts
// keep their names ("RepEsigibilita01", "RepRife0N21"). The seven flags keep their
// control's whole name ("optDenominazioneDitta", "chkCodiceDest", "chkSaldata"):
// without the prefix most of them would take the name of a text field.
const RecordLayout& fatturaLayout();
constexpr int kFatturaRecordSize = 23390;
constexpr int kFatturaFields = 487;
constexpr int kFatturaLines = 50;

// The control of the invoice form that shows a field: "txt" + name for the edits,
// "lbl" + name for the totals and the attachments, the name itself for the summary
// texts and the flags. Empty for a name the layout lacks.
QString fatturaControlName(const QString& field);

// The field of line `line` (1..50) of a line column: fatturaLineField("Quant", 7)
// is "Quant07".
QString fatturaLineField(const QString& column, int line);
// The eight line columns in stored order: "Quant", "DescBene", "PrezzoUni",
// "PercSconto", "Imponibile", "PercIva", "Esenz", "PrezzoTot".
const QStringList& fatturaLineColumns();
// The 21 nature references of the VAT summary in stored order ("RepRife00N1",
// "RepRife0N21", ... "RepRife00N7"); natureReferenceField("N2.1") is "RepRife0N21".
const QStringList& fatturaNatureReferenceFields();
QString natureReferenceField(const QString& natureCode);

// The seven yes/no flags. The issuer's radio buttons and the two customer pairs
// are exclusive: each pair's second flag is stored as the opposite of its first.
struct FatturaFlags {
    bool denominazioneDitta = false;    // the issuer's company name goes into the XML file
    bool denominazioneCliente = false;  // the customer's company name goes into the XML file
    bool codiceDest = false;            // the recipient code (not the PEC address) goes into it
    bool saldata = false;               // the invoice has been paid
};
void writeFatturaFlags(Record& record, const FatturaFlags& flags);
// Each pair is decided by its first flag; a flag that is neither "Sì" nor "No"
// reads as "No".
FatturaFlags readFatturaFlags(const Record& record);

// The name of a record field as a message tells the user of it: the field's
// caption on the form and whose it is ("Comune del cliente", "Quantit\u00e0 della
// riga 3", "Codice Destinatario"); the two flags of a pair share one name.
QString fatturaFieldName(const QString& field);
// The fields named for the user, each name once, in the order given: "A, B e C";
// past `most` names, the rest counted ("A, B e altri 3 campi").
QString fatturaFieldNames(const QStringList& fields, int most = 8);

// The archive in the program folder: folder + "Archivio_Fatture.sdi".
QString fatturaArchivePath();

// The number of a new invoice: the last five digits of the start value ("Inizio"
// of "Numerazione Fatture"; blank means 1) plus the invoices stored, with leading
// zeros. Past 99999 the number starts again from 00000, so that a start value
// set near the end gives 00001 for the first invoice of a new year (95001 with
// 5,000 invoices stored); a number that the year already holds is refused when
// the invoice is saved (findSameNumberInYear). A start value that is not a whole
// number from 0 to 99999 is refused as such.
constexpr int kMaxFatturaNumber = 99999;
struct FatturaNumber {
    enum Status { Ok, UnreadableStart };
    Status status = Ok;
    QString text;     // "00008"; empty unless Ok
    QString message;  // the warning to show; empty when Ok
};
FatturaNumber nextFatturaNumber(const QString& start, qint64 stored);

// The year of an issue date "dd/mm/yyyy", or 0 when the text is not a date.
int fatturaYear(const QString& date);
// Whether two invoice numbers are one number: numbers made only of digits are
// compared by their value ("38", "038" and "00038" are one number), any other
// number as text, blanks at both ends left out. A blank number is no number.
bool sameFatturaNumber(const QString& a, const QString& b);
// Looks through the archive for another invoice (any position but `self`; 0 for
// an invoice not stored yet) that has the same number (sameFatturaNumber) and an
// issue date in the same year. `position` is the first such record, 0 when there
// is none or when the date has no year to compare; the message names that
// invoice by its number as stored.
struct SameNumber {
    bool ok = true;  // false: the archive could not be read (error says why)
    qint64 position = 0;
    QString error;
    QString message;  // the warning to show when position > 0
};
SameNumber findSameNumberInYear(Archive& archive, const QString& number, const QString& date, qint64 self);

}  // namespace kv
