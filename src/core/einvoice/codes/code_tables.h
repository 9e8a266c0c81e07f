#pragma once
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace kv {

// The FatturaPA code tables that the invoice's pick lists offer: nine tables of one
// design (document types, currencies, Italian provinces, tax regimes, liquidation
// states, countries, payment terms, payment methods, sole shareholder) and the
// nature codes of lines without VAT. The tables are constants of the program.
enum class CodeList {
    TipoDocumento,
    Divisa,
    Provincia,
    RegimeFiscale,
    StatoLiquidazione,
    Paese,
    CondizioniPagamento,
    ModalitaPagamento,
    SocioUnico,
    Natura,
};

struct CodeRow {
    QString code;         // "TD01", "EUR", "N2.1"
    QString description;  // "Fattura"
    // A code no longer in use that stored invoices may still hold (a former
    // province, a replaced currency): kept so that such invoices read as before.
    bool historical = false;
};

// Where a pick writes: a caller token and the invoice field that receives the row
// (or only its code).
struct CodeTarget {
    QString token;  // compared after trimming, case included
    QString field;  // invoice record field ("TipoDocumento")
    bool codeOnly = false;
};

struct CodeTable {
    CodeList list;
    QString form;         // "TfrmImpTipoDocumento"
    QString caption;      // " Tabella tipi di documento" (with its leading blank)
    QString printTitle;   // the caption without its leading blank
    QString banner;       // "TIPI DI DOCUMENTO"
    int itemWidth = 0;    // width of the list's items
    int codeWidth = 0;    // every code is padded with blanks to this width in a row
    QList<CodeRow> rows;  // in the order the table lists them
    QList<CodeTarget> targets;

    // The row as the list shows it and a field stores it: the code padded to the
    // code width, " - ", the description ("TD01 - Fattura", "N1   - Escluse ex art. 15").
    QString rowText(const CodeRow& row) const;
    // Every row text, in table order and in the order the list shows them (sorted as
    // the program's lists sort: a-z compared as A-Z, other characters by code).
    QStringList rowTexts() const;
    QStringList sortedRowTexts() const;
    // The row of a code (compared exactly after trimming), or nullptr.
    const CodeRow* find(const QString& code) const;
    // True when the code is in use today: a row of the table that is not historical.
    // The invoice's data check lets a code of the tables whose codes the file format
    // enumerates into the file only when this is true.
    bool inUse(const QString& code) const;
    // The target of a caller token, or nullptr.
    const CodeTarget* target(const QString& token) const;
    // What a pick of `rowText` writes for `target`: the trimmed row, or its code.
    static QString pickedValue(const CodeTarget& target, const QString& rowText);
};

const CodeTable& codeTable(CodeList list);
// The ten tables: the nine code tables in the order above, then the natures.
const QList<CodeList>& codeLists();

// The code at the front of a row or of a stored field ("TD01 - Fattura" -> "TD01",
// "N1" -> "N1"): the text up to its first blank, after trimming.
QString leadingCode(const QString& text);

}  // namespace kv
