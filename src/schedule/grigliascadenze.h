#pragma once
// The deadline grids of the maintenance schedule and their exports to
// Microsoft Excel: the imminent deadlines (every year's archive from this year
// on that the longest notice reaches), the deadlines of the calendar's day and
// month (the archive of the calendar's year), all three in order of date and
// time with the column "Codice univoco"; and the whole archive open on the
// card.
#include <vector>

#include "schedule/scadenza_lists.h"
#include "ui/spreadsheet_export.h"

namespace kv {

class TfrmGrigliaScadenze : public SpreadsheetExportDialog {
    Q_OBJECT
public:
    TfrmGrigliaScadenze(QWidget* owner, ScadenzeGriglia griglia);

    ScadenzeGriglia griglia() const { return griglia_; }
    // The cards and archives the imminent grid could not examine, and the cards
    // of the day and month grids whose date cannot be read (empty for the whole
    // archive): any of them keeps the grid from opening.
    const std::vector<ScadenzaProblema>& problems() const { return problems_; }

private:
    ScanOutcome rows(std::vector<QStringList>& out);
    ScadenzeGriglia griglia_;
    std::vector<ScadenzaProblema> problems_;
};

class TfrmExpImminenti : public TfrmGrigliaScadenze {
    Q_OBJECT
public:
    explicit TfrmExpImminenti(QWidget* owner);
};

class TfrmExpGiornaliere : public TfrmGrigliaScadenze {
    Q_OBJECT
public:
    explicit TfrmExpGiornaliere(QWidget* owner);
};

class TfrmExpMensili : public TfrmGrigliaScadenze {
    Q_OBJECT
public:
    explicit TfrmExpMensili(QWidget* owner);
};

class TfrmExpScadenzario : public TfrmGrigliaScadenze {
    Q_OBJECT
public:
    explicit TfrmExpScadenzario(QWidget* owner);
};

}  // namespace kv
