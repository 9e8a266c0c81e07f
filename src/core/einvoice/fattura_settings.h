#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace kv {

class IniValues;

// The invoice's settings in "Dorvessa.ini" (program folder), beside the VAT rates
// of section "Aliquote IVA" (dialogs/settings_files.h, AliquoteIva):
// - "Ditta Emittente": the issuing business, read when the invoice form is shown
//   and written when it is closed;
// - "Numerazione Fatture", key "Inizio": the start of the invoice numbering;
// - "Dati Venditore": the seller of the 50-line estimates and transport documents.
// Every reader gets the empty text for a missing file, section or key, and gives
// the values as stored; a file that cannot be read gives nothing, never the
// empty texts (common/ini_file.h); every writer stores trimmed texts and writes its keys as one
// replacement of the file (all or nothing), leaving the other sections as they are.
namespace Dorvessa {
QString file();  // program folder + "Dorvessa.ini" (the file of AliquoteIva::file())
}

namespace DittaEmittente {
QString section();  // "Ditta Emittente"
struct Key {
    QString key;    // the key of the file ("Denominazione Ditta")
    QString field;  // the invoice record's field that holds the same text ("DenominazioneDitta")
};
// The seventeen keys of the issuer's texts, in the order they are written.
const QList<Key>& keys();
// "Inserimento Xml": "Affermativo" when the company name goes into the XML file,
// "Negativo" when the owner's surname and name do.
QString xmlKey();
QString xmlYes();  // "Affermativo"
QString xmlNo();   // "Negativo"

struct Values {
    QStringList texts;                // the seventeen texts in the order of keys()
    bool denominazioneInXml = false;  // "Inserimento Xml" is exactly "Affermativo" (after trimming)
    // The text of a record field ("CapDitta"); empty for a field that is not an issuer key.
    QString text(const QString& field) const;
    void setText(const QString& field, const QString& text);
};
// The values in a reading of the file (the form reads it once, for these and the
// VAT rates).
Values of(const IniValues& ini);
// Writes the seventeen keys, then "Inserimento Xml". False (with the reason in
// `error`) when the file cannot be written; the file is then left as it was.
bool write(const Values& values, QString* error = nullptr);
// The message of a write that failed: what was not saved, in which file, and why
// it may have failed.
QString writeFailure();
// The message of "Dorvessa.ini" that cannot be read as the invoice form is shown.
QString readFailure();
}  // namespace DittaEmittente

namespace NumerazioneFatture {
QString section();  // "Numerazione Fatture"
QString key();      // "Inizio"
// The stored start value as it stands (empty when missing); nextFatturaNumber
// (einvoice/fattura_record.h) reads it. Nothing when the file cannot be read.
std::optional<QString> read();
bool write(const QString& start, QString* error = nullptr);
// The message of "Dorvessa.ini" that cannot be read for the start value.
QString readFailure();
}  // namespace NumerazioneFatture

namespace DatiVenditore {
QString section();  // "Dati Venditore"
// "Venditore", "Indirizzo", "Telefono", in the order they are written.
const QStringList& keys();
struct Values {
    QString venditore, indirizzo, telefono;
};
// The values in a reading of the file (the forms read it once, for these and the
// VAT rates).
Values of(const IniValues& ini);
bool write(const Values& values, QString* error = nullptr);
}  // namespace DatiVenditore

}  // namespace kv
