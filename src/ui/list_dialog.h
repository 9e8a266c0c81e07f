#pragma once
// The list dialog of an archive (customers or suppliers to re-contact, vehicles
// for sale or not returned, articles under stock, revisions due, appointments):
// when shown it lists, as fixed-width lines sorted by their text, the records
// that pass a rule; it offers find-in-list and the list print, and a
// double-click loads the record of the line into its card form and closes.
//
// A module makes its dialog by deriving from ListDialog and passing a ListSetup:
//
//     ListSetup s;
//     s.caption = " Riepilogo clienti da ricontattare";
//     s.archivePath = [] { return clientiArchivePath(); };
//     s.layout = &clientiLayout();
//     s.select = [](const Record& r) { return trimBlanks(r.get("Ricontatta")) == flagYes(); };
//     s.line = [](const Record& r) { return clientiRicontattaLine(r); };
//     s.printTitle = "Riepilogo clienti da ricontattare";
//     s.load = [](qint64 position, const Record& r) { Forms::get<TfrmClienti>()->showRecord(r, position); };
//
// Each line keeps its record position: the double-click reads that record again
// by its position and loads it (the selection rule plays no part there).
// The list is read before the dialog opens (a ResultWindow, ui/modal.h).
// Failures are reported: an archive that cannot be opened with the archive
// message, an unreadable record by its position and a value that cannot be read
// by its record, field and text, and the dialog then does not open; a record
// that cannot be read for the load with the archive message (nothing is loaded).
#include <QDialog>
#include <functional>
#include <initializer_list>

#include "common/record_layout.h"
#include "common/record_list.h"
#include "ui/find_in_list.h"
#include "ui/modal.h"

class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace kv {

// The search and list windows are wider than the shared 862-pixel list window,
// and their list font smaller, so that the columns that matter in the longest
// list lines are seen without scrolling: a work card's line up to its plate
// (character 132) and total (about 150), an article's price and stock, a
// customer's plate (character 94).
constexpr int kListWindowWidth = 1180;
constexpr int kListFontPointSize = 9;
// Widens a window made by setupListWindow to kListWindowWidth: its background
// and `panels` grow, the list panel's find box, list and count grow with them and
// its right-hand buttons move to the new right edge.
void widenListWindow(QDialog* dialog, const ListPanel& list, std::initializer_list<QWidget*> panels);

struct ListSetup {
    QString caption;
    std::function<QString()> archivePath;
    const RecordLayout* layout = nullptr;
    std::function<bool(const Record&)> select;  // records listed; empty = every record
    std::function<QString(const Record&)> line;
    QString printTitle;
    std::function<void(qint64 position, const Record& record)> load;
    // Lines sorted by their text (the usual list), or left in archive order.
    bool sorted = true;
    // A list whose rule reads values that may not be readable (a stock, a date, a
    // value to total) builds itself, in place of `select` and `line` (see
    // common/record_list.h). A record whose value could not be read keeps the
    // dialog from opening, as an archive that cannot be read whole does: the
    // warning names each such record and ends with `refusal` (by default
    // listRefusedText()), so nothing of a list that lacks a record is shown or
    // printed.
    std::function<RecordList()> build;
    QString refusal;
    // What the message of an archive that cannot be read whole says was not made
    // (by default listNotMadeText(); a total says so of its value).
    QString notMade;
};

class ListDialog : public QDialog, public ResultWindow {
    Q_OBJECT
public:
    ListDialog(QWidget* owner, ListSetup setup);

    QFrame* panContainer = nullptr;
    QLabel* imgLogo = nullptr;
    QLineEdit* txtTrova = nullptr;
    QPushButton* btnTrova = nullptr;
    QListWidget* lstRecords = nullptr;
    QPushButton* btnStampa = nullptr;
    QPushButton* btnChiudi = nullptr;

public slots:
    void btnTrovaClick();
    void btnStampaClick();
    void lstRecordsDblClick();
    // Builds the list (the show step; run once, before the dialog opens): false
    // when the archive cannot be read whole (reported; nothing is listed).
    bool fill();

protected:
    bool readResult() override { return fill(); }
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    // The title of the next list print (a total that the title shows).
    void setPrintTitle(const QString& title) { setup_.printTitle = title; }

public:
    void done(int result) override;

private:
    ListSetup setup_;
    ListPanel list_;
};

}  // namespace kv
