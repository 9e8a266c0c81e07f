#pragma once
// The export of the whole equipment inventory to "Attrezzature.xls" in the program folder.
#include "ui/spreadsheet_export.h"

namespace kv {

class TfrmExpAttrezzature : public SpreadsheetExportDialog {
    Q_OBJECT
public:
    explicit TfrmExpAttrezzature(QWidget* owner);
};

}  // namespace kv
