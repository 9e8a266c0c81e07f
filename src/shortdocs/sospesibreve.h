#pragma once
// The lists of the 30-line documents still pending, in archive order:
// TfrmSospesi_PB lists the short estimates flagged "In sospeso",
// TfrmSospesiDDT_PB the short transport documents not flagged "Consegnato"
// (breveIsPending). Find, list print; a double-click loads the document of the
// line, read again by its position, into its form, with that position.
#include "shortdocs/breve_record.h"
#include "ui/list_dialog.h"

namespace kv {

class TfrmSospesiBreve : public ListDialog {
    Q_OBJECT
protected:
    TfrmSospesiBreve(QWidget* owner, BreveKind kind);
};

class TfrmSospesi_PB : public TfrmSospesiBreve {
    Q_OBJECT
public:
    explicit TfrmSospesi_PB(QWidget* owner);
};

class TfrmSospesiDDT_PB : public TfrmSospesiBreve {
    Q_OBJECT
public:
    explicit TfrmSospesiDDT_PB(QWidget* owner);
};

}  // namespace kv
