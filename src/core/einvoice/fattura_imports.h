#pragma once
// Filling an invoice from another archive's record: a work card, an estimate or
// a transport document, a warehouse article. Each mapping is a pure function
// from the source record to the invoice fields it writes (named as in
// fatturaLayout), in the order they must be written, with the problems found.
// The caller reads the source record whole first and writes nothing when the
// result is not ok.
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

#include "common/record_layout.h"
#include "documents/documento_record.h"
#include "registries/magazzino_record.h"
#include "einvoice/xml/invoice_data.h"

namespace kv {

struct InvoiceFill {
    bool ok = true;  // false: nothing may be written (message says why)
    QString message;
    // Invoice field name and text, in writing order.
    std::vector<std::pair<QString, QString>> fields;
    // Imported lines whose VAT data the data check will refuse (an unknown rate,
    // or a rate together with an exemption nature), with the warning to show.
    std::vector<int> flaggedLines;
    QStringList warnings;
};

// The warning about a line's VAT rate `rate` (trimmed) that none of the
// configured `rates` gives, compared by value ("22" is "22,00"): "Attenzione:
// l'aliquota IVA "99,00" della riga 01 non è tra quelle previste nelle
// impostazioni." followed by `remedy`, what the user must do about it where the
// rate came in. Empty for an empty rate and for a configured one. The invoice's
// imports end it with "Correggere la riga prima di creare il file XML."; every
// other import of a rate into a line says it with this same first sentence.
QString unconfiguredRateWarning(const QString& rate, int line, const einvoice::VatRates& rates, const QString& remedy);

// The rate an import writes into a line for a stored rate: the rate trimmed,
// and no rate for one that reads as zero ("0", "0,00"). An electronic invoice
// takes a line without VAT only with an exemption nature beside no rate (the
// data check refuses a zero rate), so an article or a document line of zero
// VAT comes in as such a line, and keeps the nature its line has.
QString importedRate(const QString& stored);

// The warning about a line's VAT rate `rate` (trimmed) that reads as zero and
// was imported as no rate into a line that has no exemption nature: "Attenzione:
// l'aliquota IVA "0,00" della riga 08 vale zero: la riga è stata importata senza
// aliquota, perché una riga senza IVA si indica con la sua natura di
// esenzione." followed by `remedy`. Empty for any other rate.
QString zeroRateWarning(const QString& rate, int line, const QString& remedy);

// A work card of a year's archive into invoice lines 1 to 20: quantity,
// description, unit price and discount come from the card (trimmed); the
// taxable amount, VAT rate, nature and total of each of those lines are emptied,
// so no amount of the invoice's earlier line survives beside the card's data.
// Lines 21 to 50 and everything else are left alone.
InvoiceFill workCardImport(const Record& card);

// An estimate or transport document (the same 50-line record) into the
// invoice: all eight columns of the fifty lines and the three totals; a
// transport document also gives its number and date (NumeroDDT, DataDDT).
// VAT data are checked against the configured rates: a rate that reads as zero
// becomes an empty rate; an unknown rate, or a rate beside a nature, is written
// as stored and flagged, so the data check refuses the invoice until it is put
// right. A transport document number longer than the invoice's 20 characters
// refuses the import (ok false) rather than being cut.
InvoiceFill documentImport(const Record& document, DocumentoKind kind, const einvoice::VatRates& rates);
constexpr int kInvoiceDdtNumberCapacity = 20;

// The list line of a document in the import dialogs: "N. " + Numero(10) +
// "  Data: " + Data(10) + "  " + Causale(34) (an estimate: its subject, the
// Aspetto field) + "  Cliente: " + (Cognome + " " + Nome)(30) + "  CF: " +
// CodFisc(16) + "  Tel. " + Recapito (trimmed only).
QString documentImportListLine(const Record& document, DocumentoKind kind);

// A warehouse article into invoice line `line` (1..50), from its description,
// price and VAT rate as the import dialog hands them, trimmed. The rate is
// checked as in documentImport against the line's nature `lineNature` (the
// line's exemption code as it stands beside the rate written, which the import
// leaves alone); a rate that reads as zero is written as no rate, and where the
// line has no nature it is flagged with zeroRateWarning, since the data check
// refuses a line with neither. line 0 writes nothing.
InvoiceFill articleImport(const QString& descrizione, const QString& prezzo, const QString& percIva, int line,
                          const QString& lineNature, const einvoice::VatRates& rates);

// The list line of an article in the import dialog: Codice(30) + "  " +
// Descrizione(45) + "  Prezzo: " + Prezzo(15) + "  Giacenza: " + Giacenza.
QString articleImportListLine(const Record& article);

// The stock update of an import: computed on the article as re-read at its
// position. The quantity (blank means 0) must be a number >= 0 and the stock and
// the cost (blank means 0) must be numbers; a quantity beyond the stock is
// refused with the dialog's warning. The new stock is written in its shortest
// form and the value is cost x new stock rounded to two decimals. On any
// refusal ok is false and `article` must not be written.
struct StockUpdate {
    bool ok = false;
    QString message;
    Record article;  // the re-read record with Giacenza and Valore replaced
    QString giacenza, valore;
    explicit StockUpdate(const Record& r) : article(r) {}
};
StockUpdate stockUpdate(const Record& article, const QString& quantity);

// The stock update of the warehouse archive at `path`: re-reads the article at
// `position`, checks that it still gives the chosen list line `listLine` (both
// trimmed), computes the update with stockUpdate and writes that record back at
// its own position. On any failure nothing is written and `message` says why;
// when ok, `update.article` is the record as written (its description, price
// and rate go into the invoice line).
struct StockWrite {
    bool ok = false;
    QString message;
    StockUpdate update{Record(magazzinoLayout())};
};
StockWrite writeStockUpdate(const QString& path, qint64 position, const QString& listLine, const QString& quantity);

}  // namespace kv
