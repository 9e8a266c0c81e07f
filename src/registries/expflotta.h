#pragma once
// The export of the whole fleet archive to "Flotta_Automezzi.xls" in the program
// folder, through a grid whose owner's code and telephone the user may edit.
#include "ui/spreadsheet_export.h"

namespace kv {

class TfrmExpFlotta : public SpreadsheetExportDialog {
    Q_OBJECT
public:
    explicit TfrmExpFlotta(QWidget* owner);
};

}  // namespace kv
