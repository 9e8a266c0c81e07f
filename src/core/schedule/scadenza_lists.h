#pragma once
// What the maintenance schedule shows outside its card: the fixed-width line of
// the search and of the three confirmation lists with their selection rules, and
// the rows of the four deadline grids (imminent deadlines, the deadlines of a
// day and of a month, the whole archive) with their columns and their order.
#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

#include "common/record_layout.h"
#include "common/record_scan.h"

namespace kv {

// --- List line and confirmation lists ------------------------------------------

// Make and model (28), "  Targa: " plate (12), "  Data: " date (10), "  Ora: "
// time (5), "  " owner (28), "  Tel. " contact (14), "  " maintenance whole;
// every field trimmed, each column padded with blanks or cut to its width.
QString scadenzaListLine(const Record& r);

// The three lists of the card by its flags (each flag trimmed and compared
// exactly): maintenance still to do (Effettuata "No"), maintenance done
// (Effettuata "Sì"), appointments to confirm (DaConfermare "Sì", whatever
// Effettuata holds). No rule looks at the date. A card whose Effettuata holds
// another text is in neither of the first two.
enum class ScadenzaLista { DaEffettuare, Effettuate, DaConfermare };
struct ScadenzaListaInfo {
    QString dialog;      // the dialog's class name ("TfrmConfermati", ...)
    QString caption;     // window caption
    QString printTitle;  // title of the list print
};
const ScadenzaListaInfo& scadenzaListaInfo(ScadenzaLista lista);
bool scadenzaInLista(ScadenzaLista lista, const Record& r);

// --- Deadline grids ------------------------------------------------------------------

// The grid columns after "N." (column 0, the row counter, never exported):
// nineteen fields, trimmed, then, in the three deadline grids only, the sort
// code "Codice univoco". Headers and widths are the same in the grid and the file.
struct ScadenzaColumn {
    QString header;
    int width = 0;
    QString field;  // the record field; empty for the sort code
};
const std::vector<ScadenzaColumn>& scadenzaFieldColumns();  // the nineteen
const ScadenzaColumn& scadenzaCodeColumn();
// The nineteen cells of a card, in column order.
QStringList scadenzaFieldCells(const Record& r);

// Sorts the rows by the text of column `key`, A-Z compared without case (for the
// eight-digit sort codes: by date and time); whole rows move, column 0 included,
// and rows with equal keys keep their order.
void ordinaGriglia(std::vector<QStringList>& rows, int key);

// The four grid dialogs: class name, caption, file written in the program folder
// and its worksheet name.
enum class ScadenzeGriglia { Imminenti, Giornaliere, Mensili, Archivio };
struct ScadenzeGrigliaInfo {
    QString dialog;
    QString caption;
    QString fileName;
    QString worksheet;
};
const ScadenzeGrigliaInfo& scadenzeGrigliaInfo(ScadenzeGriglia griglia);

// A card or an archive that a deadline grid could not take into account.
struct ScadenzaProblema {
    enum class Kind {
        OpenFailed,  // the year's archive could not be opened
        Unreadable,  // card `position` and those after it could not be read
        Partial,     // the archive ends with a partial record: card `position`, its last, is incomplete
        BadDate,     // card `position` has a Data that is not a date (`value`)
        BadNotice,   // card `position` has an Avviso that is not a number of days (`value`)
    };
    Kind kind = Kind::OpenFailed;
    QString year;
    qint64 position = 0;
    QString value;
};

// The rows of one grid read from one archive. Each row: the counter (column 0),
// the nineteen field cells and, in the deadline grids, the sort code.
struct ScadenzeRighe {
    std::vector<QStringList> rows;
    ScanOutcome outcome;
    // The cards whose Data the grid needs but cannot read as a date (BadDate):
    // any of them could belong to the grid, or sort elsewhere in it, so a grid
    // with such a card is refused.
    std::vector<ScadenzaProblema> problems;
    bool complete() const;
};

// The deadlines of one day: cards whose Data, read as a date, is `date`, from
// the archive of the date's year (created empty when missing); counted in file
// order, then sorted by their sort code. A card whose Data is not a date is a
// problem (it could be that day's).
ScadenzeRighe scadenzeDelGiorno(const QDate& date);
// The deadlines of one month: cards whose trimmed Mese, A-Z lowered, is the
// date's month name and whose trimmed Anno is the date's year, from the archive
// of that year; sorted by their sort code. Data does not choose the cards, but
// the sort code is made from it: a chosen card whose Data is not a date is a
// problem.
ScadenzeRighe scadenzeDelMese(const QDate& date);
// Every card of the archive at `path` in file order, column 0 its position, no
// sort code and no sort.
ScadenzeRighe scadenzeArchivio(const QString& path);

// --- Imminent deadlines ------------------------------------------------------------

// The imminent deadlines on the clock's today (Clock::today()). They are read
// from every year's archive from this year to the year of today plus the longest
// notice (kMaxNoticeDays), so that a deadline early next year is seen in
// December: this year's archive is created empty when missing, later years are
// read only when their archive exists. A card that cannot be judged is named in
// `problems` and the reading goes on with the next card (or the next archive).
// The rows are sorted by year, then by sort code within the year; the counter of
// column 0 runs over all the rows in the order they were read.
struct ScadenzeImminenti {
    std::vector<QStringList> rows;
    std::vector<ScadenzaProblema> problems;
    QStringList years;  // the years whose archive was read, in order

    int count() const { return static_cast<int>(rows.size()); }
    bool complete() const { return problems.empty(); }
};
ScadenzeImminenti scadenzeImminenti();

// The Italian warning naming the cards and archives that could not be taken into
// account (at most ten, then how many more), followed by `consequence` (e.g.
// "Il conteggio delle scadenze imminenti non comprende queste schede."). Empty
// when there is no problem.
QString scadenzeProblemsText(const std::vector<ScadenzaProblema>& problems, const QString& consequence);

}  // namespace kv
