#pragma once
// The list of the search and list dialogs: fixed-width lines in a monospaced
// font, kept sorted by their text, each line holding the position of the record
// it was built from; the find-in-list command and the list print.
//
// A line's record position travels with the line (Qt::UserRole of its item), so a
// double-click, a pick or an import acts on that record even when two records
// give the same line.
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "common/record_layout.h"
#include "common/record_scan.h"

class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;

namespace kv {

struct ListEntry {
    QString line;
    qint64 position = 0;  // 1-based record position in the archive
};

// A dialog button that Enter presses while it has the focus (and only then).
void enterClicks(QPushButton* button);

// The look of a record list: "Courier New" 12 black (a monospaced fallback where
// that family is missing), no word wrap, horizontal scrolling for long lines.
void applyListLook(QListWidget* list);
// Replaces the list's lines with `entries`, sorted ascending by their text with
// a-z taken as A-Z (a line that begins another first); equal lines keep the
// order of `entries` (file order). Unless `sorted`, the lines keep that order.
void fillRecordList(QListWidget* list, std::vector<ListEntry> entries, bool sorted = true);
// The lines in the order shown.
QStringList listLines(const QListWidget* list);
// The record position of the selected line, 0 when no line is selected.
qint64 selectedPosition(const QListWidget* list);
// The double-click on a line: the record of the selected line is read again by
// its position and handed to `use`. A record that cannot be read is reported
// with the archive message and nothing is handed; without a selected line
// nothing happens.
void useSelectedRecord(QWidget* dialog, const QListWidget* list, const QString& archivePath, const RecordLayout& layout,
                       const std::function<void(qint64 position, const Record&)>& use);

// Reports a scan that did not read the whole archive, whose result is therefore
// not shown: an archive that could not be opened with the archive message, an
// unreadable record by its position followed by `notDone` (what was not done).
// A complete scan says nothing.
void reportScan(const ScanOutcome& outcome, QWidget* dialog, const QString& notDone);
// The same for a list, which is not shown.
void reportListScan(const ScanOutcome& outcome, QWidget* dialog);

// The "Trova" command on a list: a list without lines says so; otherwise the
// walk of findInList() from the selected line (the first line when none is
// selected) selects and shows the line found. `lastKey` is the previous key.
void findNextLine(QWidget* dialog, QListWidget* list, const QString& typed, QString& lastKey);

// Find-in-list on a list, its find box and its "Trova" button. Enter in the find
// box moves the focus to the button without pressing it.
class FindInList : public QObject {
public:
    FindInList(QWidget* dialog, QListWidget* list, QLineEdit* findBox, QPushButton* findButton);
    // Forgets the last find text and empties the find box (the dialog is shown).
    void reset();
    // The "Trova" command.
    void find();
    const QString& lastKey() const { return lastKey_; }

private:
    QWidget* dialog_;
    QListWidget* list_;
    QLineEdit* box_;
    QString lastKey_;
};

// The list print: the title, the list's lines in the order shown, and the footer
// with the date of printing, on as many landscape A4 pages as needed.
void printList(QWidget* parent, const QString& title, const QStringList& lines);

}  // namespace kv

class QLabel;

namespace kv {

// The controls of a list panel, shared by the list dialogs and the results
// panel of the search dialogs (833 x 529, laid out as the list dialogs are):
// instructions, find box and "Trova", the list, the double-click note, "Chiudi",
// the count label (hidden unless the dialog uses it) and "Stampa".
struct ListPanel {
    QWidget* panel = nullptr;
    QLabel* lblRigo01 = nullptr;
    QLabel* lblRigo02 = nullptr;
    QLineEdit* txtTrova = nullptr;
    QPushButton* btnTrova = nullptr;
    QListWidget* lstRecords = nullptr;
    QLabel* lblRigo03 = nullptr;
    QLabel* lblTrovate = nullptr;
    QPushButton* btnChiudi = nullptr;
    QPushButton* btnStampa = nullptr;
    FindInList* finder = nullptr;
};
// Creates the controls on `panel` (named as above) with the find-in-list wired.
ListPanel buildListPanel(QWidget* dialog, QWidget* panel);

// The window of the search and list dialogs: 862 x 560, fixed, no border icons,
// a dark-to-light gradient behind a centred 833 x 529 panel area.
void setupListWindow(QWidget* dialog, const QString& caption);

}  // namespace kv
