#pragma once
// The rules of the schedule card that need no window: the items of its four
// drop-down fields and their checks on leaving, the cost field's amount rule,
// the checks of the save in their order, and the rows of the printed card.
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

#include "common/numbers.h"
#include "reports/printed_text.h"

namespace kv {

// The items of the drop-down fields: days "01".."31", hours "00".."23",
// minutes "00".."59" (the months: scadenzaMonths()).
const QStringList& scadenzaDays();
const QStringList& scadenzaHours();
const QStringList& scadenzaMinutes();

// The checks on leaving a drop-down field: the trimmed text must be exactly one
// of the field's items (the month name in the list's letter case); otherwise the
// field is emptied.
bool validScadenzaDay(const QString& text);
bool validScadenzaMonth(const QString& text);
bool validScadenzaHour(const QString& text);
bool validScadenzaMinutes(const QString& text);

// The cost field ("Costo intervento", 15 characters): an amount with up to four
// decimals, written with two to four ("12" -> "12,00", "12,34567" -> "12,3457").
constexpr int kCostoDecimals = 4;
constexpr int kCostoCapacity = 15;
QString costoCaption();
// The cost as the save stores it: blanks give "0,00"; a number that fits gives
// its normalised text; otherwise Unreadable or TooLarge (see checkAmount).
AmountCheck checkCosto(const QString& text);
// The warning for a cost that cannot be stored, naming the field.
QString costoWarning(AmountCheck::Status status);

// The save's checks, in their order, on the texts of the card's controls:
// `text(name)` gives the text of "txtGiorno", "txtMese", "txtOreApp",
// "txtMinutiApp", "txtAvviso", "txtVeicolo", "txtMarca", "txtModello",
// "txtTarga", "txtManutenzione", "txtCosto" and "lblAnno".
//
// The first check that fails gives its message and the control that takes the
// focus; the archive is not touched. On the way the save sets the cost (blank ->
// "0,00", a number -> its normalised text), the time "HH:mm" and the date
// "dd/mm/yyyy", which the card keeps even when a later check fails: each is
// given here once reached, and is a null text otherwise.
struct ScadenzaSaveCheck {
    bool ok = false;
    QString message;        // the warning (or, for a date that does not exist, the plain box's text)
    bool plainBox = false;  // the message is shown in a plain box, not as a warning
    QString focus;          // the control that takes the focus
    QString costo;          // the text for txtCosto, once reached
    QString ora;            // lblOra, once reached
    QString data;           // lblData, once reached
};
ScadenzaSaveCheck checkScadenzaSave(const std::function<QString(const QString& control)>& text);

// The printed card: its title and 24 (caption, value) rows from the texts of the
// card's controls; `text(name)` gives a control's text ("txtGiorno", "lblAnno"),
// and for the check boxes "chkDaConfermare" and "chkEffettuata" "Sì" when ticked.
QString scadenzaPrintTitle();
std::vector<std::pair<QString, PrintedText>> scadenzaPrintRows(const std::function<QString(const QString&)>& text);

}  // namespace kv
