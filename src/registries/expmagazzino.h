#pragma once
// The export of the whole warehouse archive to "Magazzino.xls" in the program folder.
#include "ui/spreadsheet_export.h"

namespace kv {

class TfrmExpMagazzino : public SpreadsheetExportDialog {
    Q_OBJECT
public:
    explicit TfrmExpMagazzino(QWidget* owner);
};

}  // namespace kv
