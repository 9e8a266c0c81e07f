#pragma once
// The export of the whole supplier archive to "Fornitori.xls" in the program folder.
#include "ui/spreadsheet_export.h"

namespace kv {

class TfrmExpFornitori : public SpreadsheetExportDialog {
    Q_OBJECT
public:
    explicit TfrmExpFornitori(QWidget* owner);
};

}  // namespace kv
