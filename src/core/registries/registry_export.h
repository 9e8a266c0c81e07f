#pragma once
// The spreadsheet export of a registry archive (suppliers, warehouse articles,
// equipment): the dialog's caption, the file and worksheet it writes, and its
// columns after the row number "N.", each with its headers, its width and the
// cell it shows for a record.
#include <QString>
#include <QStringList>
#include <vector>

#include "common/export_column.h"
#include "common/record_layout.h"
#include "reports/printed_text.h"

namespace kv {

struct RegistryExport {
    QString caption;    // caption of the export dialog
    QString fileName;   // in the program folder ("Fornitori.xls")
    QString worksheet;  // worksheet name in the file
    QString helpTitle;  // title of the dialog's help page
    // The columns: none may be edited, each as wide in the grid as in the file.
    std::vector<ExportColumn> columns;
};

// The rows of a card print: 24 (caption, value) pairs; a value may carry captions
// of its own between its parts ("  -  Scadenza: ").
using CardPrintRows = std::vector<std::pair<QString, PrintedText>>;

}  // namespace kv
