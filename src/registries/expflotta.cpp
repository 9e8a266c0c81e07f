#include "registries/expflotta.h"

#include "dialogs/guida.h"
#include "registries/flotta_record.h"

namespace kv {
namespace {

ExportSetup exportSetup() {
    ExportSetup s;
    s.caption = QStringLiteral(" Esporta archivio parco automezzi in Microsoft Excel");
    s.archivePath = [] { return flottaArchivePath(); };
    s.layout = &flottaLayout();
    s.columns = flottaExportColumns();
    s.fileName = QStringLiteral("Flotta_Automezzi.xls");
    s.worksheet = QStringLiteral("Flotta Automezzi");
    s.helpTitle = QStringLiteral("Esportazione archivio Parco Automezzi in Microsoft Excel.");
    s.helpParagraphs = helpParagraphs(QStringLiteral("registries/expflotta"));
    s.help = helpViewer;
    return s;
}

}  // namespace

TfrmExpFlotta::TfrmExpFlotta(QWidget* owner) : SpreadsheetExportDialog(owner, exportSetup()) {
    setObjectName(QStringLiteral("frmExpFlotta"));
}

}  // namespace kv
