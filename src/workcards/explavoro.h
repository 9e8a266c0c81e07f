#pragma once
// The export of the year archive open in the work-card form: a grid with one
// row per card, written to "Schede_di_Lavoro.xls" in the program folder.
#include "ui/spreadsheet_export.h"

namespace kv {

class TfrmExpLavoro : public SpreadsheetExportDialog {
    Q_OBJECT
public:
    explicit TfrmExpLavoro(QWidget* owner);
};

}  // namespace kv
