#pragma once
// The export of the invoices of a period: two dates typed "dd/mm/yyyy",
// ">>  Visualizza riepilogo" lists in the grid every stored invoice dated
// within the period (both ends included), in archive order, and the spreadsheet
// button writes the grid, as shown, to "Riepilogo_Fatture.xls" in the program
// folder (Windows-1252, every cell escaped) and offers to open it.
//
// Each listing replaces the whole grid: a period without invoices, or an empty
// archive, leaves it empty, so rows of an earlier period are never exported as
// the new one; an archive that cannot be read whole is reported, empties the
// grid and leaves nothing to export. So does an invoice whose date cannot be
// read (it may belong to the period): a warning names it, with its file, field
// and text, and no grid or file is made without it.
#include <QDate>
#include <vector>

#include "common/record_list.h"
#include "ui/spreadsheet_export.h"

class QLineEdit;

namespace kv {

class TfrmExpFattureXML : public SpreadsheetExportDialog {
    Q_OBJECT
public:
    explicit TfrmExpFattureXML(QWidget* owner);

    QWidget* bkgIntervallo = nullptr;
    QLabel* lblCampo001 = nullptr;
    QLineEdit* txtDataInizio = nullptr;
    QLabel* lblCampo002 = nullptr;
    QLineEdit* txtDataFine = nullptr;
    QPushButton* btnAvanti = nullptr;

public slots:
    void btnAvantiClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    static ExportSetup exportSetup(TfrmExpFattureXML* self);
    ScanOutcome periodRows(std::vector<QStringList>& rows);
    // The warning naming the invoices whose date could not be read; empty when none.
    QString refusal() const;

    QDate from_, to_;
    std::vector<UnreadableValue> unreadable_;
    bool shown_ = false;
};

}  // namespace kv
