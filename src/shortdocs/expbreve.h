#pragma once
// The spreadsheet exports of the two 30-line document archives:
// TfrmExpPreventivi_PB ("Preventivi_30_Voci.xls") and TfrmExpDDT_PB ("DDT.xls",
// the file the 50-line transport documents' export writes too), one grid row
// per stored document: number, date, issuer, customer, conditions, totals,
// notes and the flag, the amounts aligned right in the file.
#include "shortdocs/breve_record.h"
#include "ui/spreadsheet_export.h"

namespace kv {

class TfrmExpBreve : public SpreadsheetExportDialog {
    Q_OBJECT
protected:
    TfrmExpBreve(QWidget* owner, BreveKind kind);
};

class TfrmExpPreventivi_PB : public TfrmExpBreve {
    Q_OBJECT
public:
    explicit TfrmExpPreventivi_PB(QWidget* owner);
};

class TfrmExpDDT_PB : public TfrmExpBreve {
    Q_OBJECT
public:
    explicit TfrmExpDDT_PB(QWidget* owner);
};

}  // namespace kv
