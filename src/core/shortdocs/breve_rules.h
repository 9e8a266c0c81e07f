#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "common/numbers.h"
#include "documents/documento_rules.h"
#include "shortdocs/breve_record.h"

namespace kv {

// ---- "Numerazione.ini" ----------------------------------------------------------

// Program folder + "Numerazione.ini": the issuer of both 30-line forms (section
// "Ditta Emittente") and their numbering starts (key "Inizio" of
// twin.numberingSection).
QString breveSettingsFile();
QString breveIssuerSection();  // "Ditta Emittente"
QString breveInizioKey();      // "Inizio"

// The issuer and conditions as stored, by record field ("Ditta" -> "Officina
// Rossi"); a missing file or key reads as the empty text, a file that cannot be
// read gives nothing (the caller reports breveSettingsReadFailure()).
std::optional<QHash<QString, QString>> readBreveIssuer();
// Writes the 13 keys of "Ditta Emittente" from the values by record field (a
// missing field is written empty), trimmed and with control characters removed,
// as one replacement of the file: all or nothing. False, with `error` set, when the
// file cannot be written; the caller reports breveIssuerWriteFailure() and the
// form closes all the same.
bool writeBreveIssuer(const QHash<QString, QString>& values, QString* error = nullptr);
QString breveIssuerWriteFailure();

// The stored numbering start of a form, as it stands ("" when missing); nothing
// when the file cannot be read.
std::optional<QString> readBreveInizio(const BreveTwin& twin);
// The report of "Numerazione.ini" that cannot be read: `what` could not be read.
QString breveSettingsReadFailure(const QString& what);
// The largest start the numbering dialog takes (five digits).
constexpr qint64 kBreveMaxInizio = 99999;
// The start as the numbering dialog leaves it: a whole number from 0 to 99999
// (rounded half up), "1" for an empty, unreadable or out-of-range text.
QString normalizzaBreveInizio(const QString& text);
// Writes the start ("Applica e chiudi"); control characters removed. False, with
// `error` set, when the file cannot be written: the caller reports
// breveInizioWriteFailure().
bool writeBreveInizio(const BreveTwin& twin, const QString& start, QString* error = nullptr);
QString breveInizioWriteFailure();

// The number of a new document: nextDocumentNumber (dialogs/document_number.h).

// ---- Save -----------------------------------------------------------------------

// The first of the save's four checks that fails (twin.required, in order), or
// nullptr. `text` gives a control's text by name. The date must be a date in the
// program's format "d/m/yyyy" (common/text.h IsDate); the form then stores it as
// normalisedDate() gives it ("dd/mm/yyyy").
const BreveRequired* firstFailingBreveCheck(const BreveTwin& twin,
                                            const std::function<QString(const QString& control)>& text);

// ---- Browsing -------------------------------------------------------------------

// The four browsing commands follow the same rule table as the 50-line documents
// (documents/documento_rules.h): the position on screen and the record count give
// the record to read, nothing, the empty-archive notice or the archive failure.
inline DocumentoBrowseStep breveBrowseStep(DocumentoBrowse command, const QString& position, qint64 count) {
    return documentoBrowseStep(command, position, count);
}

// ---- Amount fields --------------------------------------------------------------

// The four amount families a user types into.
enum class BreveAmount { Prezzo, Quant, PercSconto, PercIva };

struct BreveAmountRule {
    QString column;        // the record field, or the line column ("Prezzo")
    QString fieldCaption;  // how a warning names it as a field ("Prezzo"), as the form captions it
    int capacity = 0;
    bool line = true;
    bool amountText = false;  // written with two decimals at least (prices); else shortest text
};
const BreveAmountRule& breveAmountRule(BreveAmount family);
// The field as the amount field's warnings name it, after "nel campo": "Prezzo
// della linea 7", "IVA".
QString breveAmountFieldName(BreveAmount family, int line);

// Leaving an amount field. A blank text gives the empty text for a price and is
// left as it stands for the others (status Ok, text unchanged). Otherwise the
// value rounded to four decimals: a price with two decimals at least ("12,00",
// "3,1416"), a quantity, discount or rate in its shortest text ("12", "2,5"); where
// the price's text does not fit its field, its shortest exact text ("9999999999").
// A text that cannot be read (a point, a second comma, letters) is Unreadable; one
// whose value needs an exponent or fits no text of the field is TooLarge: in both
// cases the text comes back as typed, and the amount field keeps it and warns
// (ui/amount_field.h). Nothing is ever emptied or set to "0,00".
AmountCheck leaveBreveAmount(BreveAmount family, const QString& text);

// Typing in an amount field. Every key first empties the results that depend on
// the field: the line's "txtImportoNN" and then the five totals, or the five totals
// alone for the VAT rate. Enter moves the focus to a fixed field of the same line
// ("txtCodiceNN", "txtPercScontoNN", "chkEsNN"; "txtNote" from the rate). What a
// key may type is the rule of every amount field (ui/amount_field.h).
QStringList breveAmountClears(BreveAmount family, int line);
QString breveAmountEnterTarget(BreveAmount family, int line);

}  // namespace kv
