#pragma once
// The spreadsheet export dialog of an archive: when shown it fills a grid with
// one row per record (column "N." first, not exported); "Esporta" writes the
// grid, as the user may have edited it, to a fixed ".xls" file in the program
// folder (see spreadsheet_document.h) and offers to open it.
//
// A module makes its dialog by deriving from SpreadsheetExportDialog and passing
// an ExportSetup:
//
//     ExportSetup s;
//     s.caption = " Esporta archivio clienti in Microsoft Excel";
//     s.archivePath = [] { return clientiArchivePath(); };
//     s.layout = &clientiLayout();
//     s.columns = {{"colCliente", "Cognome e nome cliente", 250, false, "Cognome e nome cliente", 250,
//                   [](const Record& r) { ... }}, ...};
//     s.fileName = "Clienti.xls";
//     s.worksheet = "Riepilogo Clienti";
//     s.helpTitle = ...;
//     s.helpParagraphs = helpParagraphs("registries/expclienti");  (a help page, common/help_page.h)
//     s.help = ...;  (the help viewer, see below)
//
// An export whose rows are not one per record (a list of deadlines, a filtered
// grid) sets `rows` instead: it fills every row (column 0 included) and returns
// the outcome of its scan.
//
// The grid is filled before the dialog opens (a ResultWindow, ui/modal.h): an
// archive that cannot be read whole (opened, or read to its end), or a row source
// that refuses its rows, is reported and the dialog does not open, so no file can
// be written from it; an empty archive leaves the grid without rows, and its
// export writes the header row alone.
// Failures of the export: the file is replaced as a whole (QSaveFile), so a
// failed export leaves the previous file intact and says which file was not
// written and why it may have failed.
#include <QDialog>
#include <QStringList>
#include <functional>
#include <vector>

#include "common/export_column.h"
#include "common/record_layout.h"
#include "common/record_scan.h"
#include "ui/messages.h"
#include "ui/modal.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace kv {

struct ExportSetup {
    QString caption;
    std::function<QString()> archivePath;
    const RecordLayout* layout = nullptr;
    std::vector<ExportColumn> columns;  // the exported columns, after "N."
    QString fileName;                   // in the program folder, e.g. "Clienti.xls"
    QString worksheet;
    QString helpTitle;
    QStringList helpParagraphs;
    // Optional row source (see above): each row holds column 0 and then one text per column.
    std::function<ScanOutcome(std::vector<QStringList>& rows)> rows;
    // Optional, with `rows`: why the rows just read are refused, empty when they
    // are not. A row source refuses its rows when it could not take every record
    // into account (a record whose date the rows are chosen by cannot be read, an
    // archive it reads cannot be opened): the rows are then treated as those of
    // an archive that cannot be read whole, and this text is the warning. A scan
    // that is not complete is refused in any case (with this text, or else the
    // archive message or the unreadable record by its position).
    std::function<QString()> refusal;
    // Shows the help page (helpTitle, helpParagraphs) over the dialog: the module
    // passes the program's help viewer: s.help = helpViewer; (dialogs/guida.h).
    std::function<void(QWidget* owner, const QString& title, const QStringList& paragraphs)> help;
    // The grid is filled by the dialog's own command (a period typed above the
    // grid, see addControlBand), not before the dialog opens: until then it shows
    // its ten empty rows. Each fill() that reads its archive whole then replaces
    // every row, so a fill that finds nothing leaves the grid empty and an export
    // writes the header row alone; one that cannot read it, or whose rows are
    // refused, empties the grid, and the export repeats why and writes nothing
    // until a fill reads it whole.
    bool fillOnDemand = false;
};

class SpreadsheetExportDialog : public QDialog, public ResultWindow {
    Q_OBJECT
public:
    SpreadsheetExportDialog(QWidget* owner, ExportSetup setup);

    QTableWidget* grdRecords = nullptr;
    QLabel* imgLogo = nullptr;  // the title in the white band
    QLabel* panInfo = nullptr;
    QPushButton* cmdEsporta = nullptr;
    QPushButton* cmdGuida = nullptr;
    QPushButton* cmdEsci = nullptr;

    // The full path of the file written.
    QString filePath() const;
    // The grid's rows as the file receives them (exported columns only).
    std::vector<QStringList> exportedRows() const;
    // A band `height` pixels high between the title band and the grid, for the
    // dialog's own controls (a period to list): the window grows by that height.
    QWidget* addControlBand(const QString& name, int height);

public slots:
    // Fills the grid; false when its archive cannot be read whole (reported).
    bool fill();
    void cmdEsportaClick();
    void cmdGuidaClick();
    void cmdEsciClick();

protected:
    // The grid of an export that lists its archive when it opens.
    bool readResult() override;
    void showEvent(QShowEvent* e) override;

private:
    ExportSetup setup_;
    QWidget* panContainer_ = nullptr;
    QWidget* shpInfo_ = nullptr;
    QString refusal_;                                     // why the last fill on demand read nothing
    Messages::Kind refusalKind_ = Messages::Kind::Plain;  // and how it was shown
};

}  // namespace kv
