#pragma once
// The spreadsheet exports of the two 50-line document archives:
// TfrmExpPreventivi ("Preventivi.xls") and TfrmExpDDT ("DDT.xls"), one grid
// row per stored document, 25 exported columns of header fields.
#include "documents/documento_record.h"
#include "ui/spreadsheet_export.h"

namespace kv {

class TfrmExpDocumento : public SpreadsheetExportDialog {
    Q_OBJECT
protected:
    TfrmExpDocumento(QWidget* owner, DocumentoKind kind);
};

class TfrmExpDDT : public TfrmExpDocumento {
    Q_OBJECT
public:
    explicit TfrmExpDDT(QWidget* owner);
};

class TfrmExpPreventivi : public TfrmExpDocumento {
    Q_OBJECT
public:
    explicit TfrmExpPreventivi(QWidget* owner);
};

}  // namespace kv
