#pragma once
// The equipment inventory "Attrezzature.pro": the record, the checks of the
// card's save, the revision lists, the total value, the export columns and the
// printed card.
#include <QDate>
#include <QString>
#include <functional>

#include "common/numbers.h"
#include "common/record_layout.h"
#include "common/record_list.h"
#include "registries/registry_export.h"

namespace kv {

// The equipment card: 28 fixed-width fields, 3448 bytes.
const RecordLayout& attrezzatureLayout();
QString attrezzatureArchivePath();
constexpr int kAttrezzatureRecordSize = 3448;

// The revision-done flag: ticked only by "Sì"; any other text reads as "No".
bool revisioneEffettuata(const Record& r);

// Leaving the value field: blanks give "0,00"; otherwise the value with two to
// four decimals, refused (Unreadable, TooLarge) when it is not a number or does
// not fit its 15 characters.
AmountCheck leaveEuro(const QString& text);
// Leaving the notice field: blanks give "0"; days in digits stay as typed
// (leading zeros too); a text with any other character (a comma, a sign) is
// Unreadable and stays for correction.
AmountCheck leavePreavviso(const QString& text);

// The checks of "Salva", on the card's texts as a record: the five required
// fields in the order of the card (code, make and model, value, revision date,
// notice days), then the value must be a number that fits its field, the
// revision date a real date "dd/mm/yyyy" (also typed "d/m/yyyy") and the
// notice one to three digits. The first failure names its field and gives its
// warning; when every check passes, the texts to store for the three checked
// fields come back normalised.
struct AttrezzaturaSaveCheck {
    bool ok = false;
    QString field;                     // the field to correct ("Euro"); its control is "txt" + field
    QString message;                   // the warning
    QString euro, dataSca, preavviso;  // ok: the texts to store
};
AttrezzaturaSaveCheck checkAttrezzaturaSave(const Record& card);

// The line of the equipment search and of the revision lists: "Cod. " code
// (25), "  " make (30), "  Scad. " date (10), "  Tel. ass. " telephone (15),
// " Note: " and the notes whole.
QString attrezzatureLine(const Record& r);

// The revisions due or overdue: not done, and the revision date less the notice
// days is today or earlier. The overdue revisions: not done, and the date is
// before today. A date or notice that cannot be read sets the record aside
// (only for revisions not done: a done one is never listed).
ListVerdict revisioneInScadenza(const Record& r, const QDate& today);
ListVerdict revisioneScaduta(const Record& r, const QDate& today);
RecordList attrezzatureScadenzeList(const QString& path, const QDate& today);
RecordList attrezzatureScaduteList(const QString& path, const QDate& today);
QString attrezzatureScadenzeCaption();  // " Riepilogo revisioni in scadenza o scadute"
QString attrezzatureScadenzeTitle();
QString attrezzatureScaduteCaption();  // " Riepilogo revisioni scadute"
QString attrezzatureScaduteTitle();

// The total value list: "Cod. " code (25), "  " make (30), "  Tel. ass. "
// telephone (15), "  Valore: € " value (12), "  " and the notes whole.
QString attrezzatureValoreLine(const Record& r);
// Every piece of equipment with a value (a blank value is left out), and the
// sum of the values: "€ " and the sum with two to four decimals. A value that
// is not a number keeps its line but not its place in the sum, and is named in
// `list.skipped`.
struct ValoreTotaleAttrezzature {
    RecordList list;
    QString totale = QString::fromUtf8("\u20ac 0,00");
    bool complete() const { return list.complete(); }
};
ValoreTotaleAttrezzature attrezzatureValoreTotale(const QString& path);
QString attrezzatureValoreCaption();  // " Calcolo valore totale attrezzature"
// "Valore totale attrezzature: " and the total.
QString attrezzatureValorePrintTitle(const QString& totale);

// The export "Attrezzature.xls": 21 columns.
const RegistryExport& attrezzatureExport();

// The printed card: its title and 24 rows (20 and four empty) from the card's
// controls, `text` giving a control's text by its name ("txtCodice").
QString attrezzatureCardTitle();
CardPrintRows attrezzatureCardRows(const std::function<QString(const QString& control)>& text);

}  // namespace kv
