#pragma once
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>

#include "common/record_layout.h"

namespace kv {

// The two 30-line documents handed over the counter: the short estimate, one
// record of 4886 bytes (246 fields) per estimate in "Preventivi_30_Voci.pro", and
// the short transport document, one record of 4957 bytes (247 fields) per document
// in "DDT_30_Voci.pro". Both records hold, in stored order:
// - the 22 fields of number, date, issuer, customer and conditions ("NumFatt" ..
//   "Iban"), the same in both;
// - the document's own block: the six vehicle fields of the estimate ("Veicolo" ..
//   "Targa") or the seven transport fields of the transport document ("Vettore" ..
//   "Porto"), shown in hidden labels "mem" + field;
// - the thirty lines stored column by column ("Quant", "Codice", "Desc", "Prezzo",
//   "PercSconto", "Importo", "Es");
// - the five totals with the VAT rate among them, the note and the flag "Saldata".
// A field is named after its control without the control's prefix.
enum class BreveKind { Preventivo, DDT };

constexpr int kBreveLines = 30;
constexpr int kBreveLinesPerPage = 5;
constexpr int kBrevePages = kBreveLines / kBreveLinesPerPage;
constexpr int kBreveCommonHeaderFields = 22;
constexpr int kPreventivoBreveRecordSize = 4886;
constexpr int kPreventivoBreveFields = 246;
constexpr int kDDTBreveRecordSize = 4957;
constexpr int kDDTBreveFields = 247;

const RecordLayout& breveLayout(BreveKind kind);

// The seven line columns in stored order.
const QStringList& breveLineColumns();
// The field of line `line` (1..30) of a column: breveLineField("Quant", 7) is "Quant07".
QString breveLineField(const QString& column, int line);
// The yes/no flags of a record: "Es01".."Es30" and "Saldata".
bool isBreveFlagField(const QString& field);
// The five computed totals in stored order (the VAT rate, stored among them, is typed).
const QStringList& breveTotalFields();

// The issuer and conditions kept in "Numerazione.ini", section "Ditta Emittente":
// the key and the record field (= control name without "txt") of each, in the order
// they are read and written.
struct BreveIssuerKey {
    QString key;    // "Partita IVA"
    QString field;  // "IvaDitta"
};
const QList<BreveIssuerKey>& breveIssuerKeys();

// A field of the document's own block (vehicle or transport data): the record
// field, its hidden label and the caption of the dialog that fills it.
struct BreveBlockField {
    QString field;    // "Colore"
    QString control;  // "memColore"
    QString caption;  // "Telaio:"
};

// A value the save requires, in the order of the checks.
struct BreveRequired {
    enum Test { NotBlank, ValidDate };
    QString control;  // "txtCliente"
    Test test = NotBlank;
    QString message;
};

// Everything that differs between the two forms; the rest is one behaviour.
struct BreveTwin {
    BreveKind kind;
    QString formClass;             // "TfrmPreventiviBrevi", "TfrmDDTBrevi"
    QString caption;               // " Kavelto 9.0 - Archivio Preventivi"
    QString archiveFile;           // "Preventivi_30_Voci.pro"
    int recordSize = 0;            // 4886, 4957
    QString token;                 // the numbering dialog's caller token: "preventivi_pb", "ddt_pb"
    QString numberingSection;      // "Numerazione Preventivi Brevi" of "Numerazione.ini"
    QString numberingCaption;      // " Impostazione inizio numerazione preventivi"
    int numberLimit = 30;          // typing limit of txtNumFatt (DDT: 10)
    int dateLimit = 20;            // typing limit of txtData (DDT: 10)
    bool dateReadOnly = false;     // the DDT date is set by the picker, the today button or "Nuovo"
    QString grandTotalCaption;     // "TOTALE PREVENTIVO:", "TOTALE DDT:"
    QString saldataCaption;        // the check box chkSaldata: "In sospeso", "Consegnato"
    QString singular;              // how navigation hints name one document: "preventivo", "Documento di Trasporto"
    QList<BreveBlockField> block;  // vehicle (6) or transport (7) fields, stored order
    QString blockDialogClass;      // "TfrmDatiVeicolo_PB", "TfrmDatiTrasporto_PB"
    QString blockDialogCaption;    // " Dati veicolo", " Dati trasporto"
    QString blockButton;           // the form's button: "Dati veicolo", "Dati trasporto"
    // The caller token the form writes into the block dialog, and the only one for
    // which "Applica e chiudi" writes the labels back: "preventivi_pb", "ddt".
    QString blockToken;
    QList<BreveRequired> required;                   // the save's four checks, in order
    QList<QPair<QString, QString>> navigationHints;  // cmdPrimo, cmdIndietro, cmdAvanti, cmdUltimo

    const RecordLayout& layout() const { return breveLayout(kind); }
    // Program folder + archiveFile.
    QString archivePath() const;
    // The control that shows a record field: "txt" + field, "mem" + field for the
    // block, "chk" + field for a flag; empty for a name the layout lacks.
    QString controlName(const QString& field) const;
};

const BreveTwin& breveTwin(BreveKind kind);

// What "Applica e chiudi" of the vehicle or transport dialog writes: the trimmed
// text of each of the dialog's edits (by record field) into the hidden label of the
// same field, in stored order, an empty edit as an empty label; nothing at all when
// `token` (trimmed, case-sensitive) is not twin.blockToken. Each pair is (label,
// text); a text is cut to its field's capacity.
QList<QPair<QString, QString>> breveBlockWrites(const BreveTwin& twin, const QString& token,
                                                const std::function<QString(const QString& field)>& edit);

// The page of five lines (1..6) that shows line `line` (1..30).
int brevePageOfLine(int line);

}  // namespace kv
