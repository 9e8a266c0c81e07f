#pragma once
// The customer export: every card of "Clienti.pro" in a grid, written to
// "Clienti.xls" in the program folder.
#include "ui/spreadsheet_export.h"

namespace kv {

class TfrmExpClienti : public SpreadsheetExportDialog {
    Q_OBJECT
public:
    explicit TfrmExpClienti(QWidget* owner);
};

}  // namespace kv
