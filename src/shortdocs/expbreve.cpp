#include "shortdocs/expbreve.h"

#include "common/fixed_field.h"
#include "common/help_page.h"
#include "dialogs/guida.h"

namespace kv {
namespace {

// A column of the export: the record field it shows (trimmed), the grid's
// header and width, the file's header and width (null: the grid's header), and
// whether the file aligns its cells right. The number, the grand total and the
// flag are captioned by each document in its own words (twinHeader).
struct Column {
    const char* field;
    const char* gridHeader;
    int gridWidth;
    const char* fileHeader;
    int fileWidth;
    bool right;
};

const Column kColumns[] = {
    {"NumFatt", nullptr, 160, nullptr, 160, false},
    {"Data", "Data emissione", 120, nullptr, 120, false},
    {"Ditta", "Ditta emittente", 250, nullptr, 250, false},
    {"CittaDitta", "Citt\u00e0", 250, nullptr, 250, false},
    {"IvaDitta", "Partita IVA", 150, nullptr, 150, false},
    {"CodFiscDitta", "Codice fiscale", 150, nullptr, 150, false},
    {"Cliente", "Cognome e nome o ragione sociale Cliente", 250, "Cognome e nome Cliente", 250, false},
    {"ViaCliente", "Via e numero civico", 250, nullptr, 250, false},
    {"CapCliente", "CAP", 100, nullptr, 70, false},
    {"CittaCliente", "Citt\u00e0", 250, nullptr, 250, false},
    {"ProvCliente", "Prov.", 50, nullptr, 50, false},
    {"IvaCliente", "Partita IVA Cliente", 150, nullptr, 150, false},
    {"CodFiscCliente", "Codice fiscale Cliente", 150, nullptr, 150, false},
    {"Riferimenti", "Riferimenti", 250, nullptr, 250, false},
    {"Pagamento", "Pagamento", 250, nullptr, 250, false},
    {"Banca", "Banca d'appoggio", 250, nullptr, 250, false},
    {"Iban", "IBAN", 250, nullptr, 250, false},
    {"TotImponibile", "Totale imponibile", 150, nullptr, 150, true},
    {"PercIva", "% IVA", 100, nullptr, 100, true},
    {"TotImposta", "Totale imposta", 150, nullptr, 150, true},
    {"TotIva", "Totale IVA inclusa", 150, nullptr, 150, true},
    {"TotEsente", "Totale esente", 150, nullptr, 150, true},
    {"TotFattura", nullptr, 150, nullptr, 150, true},
    {"Note", "Note", 350, nullptr, 350, false},
    {"Saldata", nullptr, 100, nullptr, 100, false},
};

// The headers that name the document: (grid, file).
std::pair<QString, QString> twinHeader(BreveKind kind, const QString& field) {
    const bool pre = kind == BreveKind::Preventivo;
    if (field == QLatin1String("NumFatt")) {
        const QString h = pre ? QStringLiteral("Preventivo n.") : QStringLiteral("DDT n.");
        return {h, h};
    }
    if (field == QLatin1String("TotFattura"))
        return pre ? std::pair{QStringLiteral("TOTALE PREVENTIVO"), QStringLiteral("TOTALE PREVENTIVO")}
                   : std::pair{QStringLiteral("TOTALE NDC"), QStringLiteral("TOTALE DDT")};
    const QString flag = breveTwin(kind).saldataCaption;  // "In sospeso", "Consegnato"
    return {flag, flag};
}

ExportSetup exportSetup(BreveKind kind) {
    const bool pre = kind == BreveKind::Preventivo;
    const BreveTwin& twin = breveTwin(kind);
    ExportSetup s;
    s.caption = pre ? QStringLiteral(" Esporta archivio preventivi in Microsoft Excel")
                    : QStringLiteral(" Esporta archivio Documenti di Trasporto in Microsoft Excel");
    s.archivePath = [kind] { return breveTwin(kind).archivePath(); };
    s.layout = &twin.layout();
    for (const Column& c : kColumns) {
        const QString field = QLatin1String(c.field);
        QString grid, file;
        if (c.gridHeader) {
            grid = QString::fromUtf8(c.gridHeader);
            file = c.fileHeader ? QString::fromUtf8(c.fileHeader) : grid;
        } else {
            std::tie(grid, file) = twinHeader(kind, field);
        }
        // Every column is read-only: the file holds what the archive holds.
        s.columns.push_back({QStringLiteral("col") + field, grid, c.gridWidth, false, file, c.fileWidth,
                             [field](const Record& r) { return trimBlanks(r.get(field)); }, c.right});
    }
    s.fileName = pre ? QStringLiteral("Preventivi_30_Voci.xls") : QStringLiteral("DDT.xls");
    s.worksheet = pre ? QStringLiteral("Riepilogo preventivi") : QStringLiteral("Riepilogo DDT");
    s.helpTitle = pre ? QStringLiteral("Esportazione archivio preventivi in Microsoft Excel.")
                      : QStringLiteral("Esportazione archivio Documenti di Trasporto in Microsoft Excel.");
    s.helpParagraphs =
        helpParagraphs(pre ? QStringLiteral("shortdocs/exppreventivi_pb") : QStringLiteral("shortdocs/expddt_pb"));
    s.help = helpViewer;
    return s;
}

}  // namespace

TfrmExpBreve::TfrmExpBreve(QWidget* owner, BreveKind kind) : SpreadsheetExportDialog(owner, exportSetup(kind)) {}

TfrmExpPreventivi_PB::TfrmExpPreventivi_PB(QWidget* owner) : TfrmExpBreve(owner, BreveKind::Preventivo) {
    setObjectName(QStringLiteral("frmExpPreventivi_PB"));
}

TfrmExpDDT_PB::TfrmExpDDT_PB(QWidget* owner) : TfrmExpBreve(owner, BreveKind::DDT) {
    setObjectName(QStringLiteral("frmExpDDT_PB"));
}

}  // namespace kv
