#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include "common/record_layout.h"

namespace kv {

// The 50-line document of the archives "Archivio_DDT.pro" (transport documents)
// and "Archivio_Preventivi.pro" (estimates): one record layout for both, 437
// fields in stored order, 20710 bytes. The 34 header fields come first (number
// and date, seller, customer, goods and transport or offer conditions), then the
// fifty lines stored column by column (quantities, descriptions, unit prices,
// discounts, taxable amounts, VAT rates, nature codes, line totals), then the
// three document totals.
//
// A field is named after the control of the transport-document form that shows
// it, without its "txt" or "lbl" prefix ("Numero", "Aspetto", "Quant07",
// "TotFattura"); the one exception is "InizioTrasporto", shown in "txtInizio".
// The estimate form shows ten of the header fields in controls of its own
// (DocumentoTwin::header); the record is the same.
const RecordLayout& documentoLayout();
constexpr int kDocumentoRecordSize = 20710;
constexpr int kDocumentoFields = 437;
constexpr int kDocumentoHeaderFields = 34;
constexpr int kDocumentoLines = 50;
constexpr int kDocumentoLinesPerPage = 10;
constexpr int kDocumentoPages = kDocumentoLines / kDocumentoLinesPerPage;

// The eight line columns in stored order: "Quant", "DescBene", "PrezzoUni",
// "PercSconto", "Imponibile", "PercIva", "Esenz", "PrezzoTot".
const QStringList& documentoLineColumns();
// The field of line `line` (1..50) of a column: documentoLineField("Quant", 7)
// is "Quant07".
QString documentoLineField(const QString& column, int line);
// The three totals in stored order: "AllImponibile", "AllImposta", "TotFattura".
const QStringList& documentoTotalFields();

// The caption of a page of ten lines (1..5): "-----  Linee da 11 a 20  -----".
QString documentoPageCaption(int page);
// The page (1..5) that shows line `line` (1..50).
int documentoPageOfLine(int line);

// The two forms that work on this record. They are one form with other texts:
// everything that differs between them is in DocumentoTwin.
enum class DocumentoKind { DDT, Preventivi };

struct DocumentoHeaderField {
    enum Panel { Intestazione, Condizioni };
    QString field;             // the record field ("Aspetto")
    QString control;           // the control of this form ("txtAspetto"; "txtOggetto" in the estimate form)
    QString caption;           // the label beside it ("Aspetto esteriore dei beni:")
    Panel panel = Condizioni;  // the header panel (always on view) or the customer section
};

// A value that the save requires, in the order of the checks: the control, the
// warning when it is blank, and what is brought into view before the focus goes there.
struct DocumentoRequired {
    enum View { Unchanged, CustomerSection, LinesFirstPage };
    QString control;
    QString message;
    View view = Unchanged;
};

// The status hint of a control ("cmdSalva"); "impLinea" stands for the fifty
// warehouse-import pictures "impLinea01" to "impLinea50".
struct DocumentoHint {
    QString control;
    QString text;
};

struct DocumentoTwin {
    DocumentoKind kind;
    QString formClass;    // "TfrmDDT"
    QString objectName;   // "frmDDT"
    QString caption;      // " Kavelto 9.0 - Documenti di Trasporto"
    QString archiveFile;  // "Archivio_DDT.pro"
    // The caller token of the search dialog, the customer picker and the numbering
    // dialog ("ddt"); the numbering section of "Kavelto.ini" is the one that
    // the numbering dialog keeps for this token.
    QString token;
    QString dateToken;             // the date picker: "ddt_data"
    QString exemptionTokenPrefix;  // the nature picker of line NN: prefix + NN ("esenz_ddt_07")
    QString condizioniCaption;     // the customer-section button: "Cliente e trasporto"
    QString singular;              // how messages name one document: "DDT", "preventivo"
    QString plural;                // and several: "DDT", "preventivi"
    // The dialogs of this form and their captions.
    QString searchCaption;               // " Trova DDT in archivio"
    QString exportCaption;               // " Esporta archivio DDT in Microsoft Excel"
    QString exportFile;                  // "DDT.xls"
    QString printFrontCaption;           // " Stampa DDT (fronte)"
    QString printBackCaption;            // " Stampa DDT (retro)"
    QList<DocumentoHeaderField> header;  // the 34 header fields in stored (and tab) order
    QList<DocumentoRequired> required;   // the nine values the save requires, in order
    QList<DocumentoHint> hints;          // the 23 status hints

    // Program folder + archiveFile.
    QString archivePath() const;
    // "Kavelto.ini" section of the numbering start ("Numerazione Documenti di
    // Trasporto").
    QString numberingSection() const;
    // The control that shows a record field: the header control of this form,
    // "txt" + field for a line field, "lbl" + field for a total; empty for a name
    // the layout lacks.
    QString controlName(const QString& field) const;
    // The header field of a control ("txtGaranzie" -> "Causale"); empty when none.
    QString fieldOfControl(const QString& control) const;
    // The caller token of the nature picker of a line: "esenz_ddt_07".
    QString exemptionToken(int line) const;
    // The hint of a control; empty when it has none.
    QString hint(const QString& control) const;
};

const DocumentoTwin& documentoTwin(DocumentoKind kind);

}  // namespace kv
