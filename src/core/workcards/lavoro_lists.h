#pragma once
// The work-card lists that need no window: the fixed-width line of a card (the
// search, the vehicles not yet returned and the summary show the same line), the
// not-returned rule, and the summary of the cards of a period with its total.
#include <QDate>
#include <QString>
#include <vector>

#include "common/record_layout.h"
#include "common/record_scan.h"

namespace kv {

// "Scheda n. " + number " del " date (24) + customer (28) + "  Tel. " + telephone
// (14) + make and model (24) + "  Targa: " + plate (12) + "  Tot. € " + total;
// every field trimmed, each column padded with blanks or cut to its width, the
// total neither padded nor cut.
QString lavoroListLine(const Record& card);

// A card whose vehicle has not been handed back: `Riconsegnato`, trimmed, is "No".
bool lavoroDaRiconsegnare(const Record& card);

// The criteria of the summary. Customer and plate are taken as typed: one takes
// part when its trimmed text is not empty, and must then occur (A-Z folded) in
// its field. Both dates are included.
struct RiepilogoCriteri {
    QString cliente;
    QString targa;
    QDate inizio;
    QDate fine;
    int count() const;  // criteria given: 0, 1 or 2
};

struct RiepilogoVoce {
    QString line;
    qint64 position = 0;  // 1-based record position
};

struct RiepilogoLavoro {
    enum class Status {
        Complete,    // every card read; `voci` and `totale` are the summary
        OpenFailed,  // the archive could not be opened or created
        Unreadable,  // record `position` could not be read (damaged archive)
        BadDate,     // card at `position` has a date of issue that is not a date
        BadAmount,   // listed card at `position` has a total that is not a number
    };
    Status status = Status::Complete;
    std::vector<RiepilogoVoce> voci;  // in file order; empty unless Complete
    QString totale = QStringLiteral("0,00");
    // The card that stopped the summary.
    qint64 position = 0;
    QString numScheda;
    QString value;
    QString archive;   // the path of the archive read, named in the warning
    ScanOutcome scan;  // how far the archive was read (Unreadable: where and why it stopped)

    bool complete() const { return status == Status::Complete; }
};

// Reads the archive at `path` (created empty when it does not exist) and lists
// every card that matches the customer and plate criteria and whose date of
// issue lies in the interval. The total is the sum of the listed cards' totals,
// rounded to four decimals and shown with two to four (1234,5 -> "1234,50").
// A card that cannot be read, dated or totalled stops the summary: nothing is
// listed and the outcome names the card (see riepilogoFailureText).
RiepilogoLavoro riepilogoLavoro(const QString& path, const RiepilogoCriteri& criteri);

// The Italian warning for a summary that stopped on a card (BadDate, BadAmount,
// Unreadable); empty for the other outcomes.
QString riepilogoFailureText(const RiepilogoLavoro& r);

}  // namespace kv
