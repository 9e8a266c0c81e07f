#pragma once
// The maintenance schedule's record and its yearly archive "<yyyy>.sca": one card
// per appointment or deadline, 25 fixed-width fields, 1328 bytes, no header. The
// card form binds each field to the control of the same name ("txt" + field, the
// hidden labels lblAnno, lblData, lblOra, the check boxes chkDaConfermare and
// chkEffettuata).
#include <QDate>
#include <QString>
#include <QStringList>

#include "common/record_layout.h"

namespace kv {

const RecordLayout& scadenzaLayout();
constexpr int kScadenzaRecordSize = 1328;

// A year as the archives name it: exactly four characters, each a digit 0-9
// ("0000" included). The command that opens a year checks it itself, so a pasted
// text cannot slip past the field's key filter.
bool validScheduleYear(const QString& text);
// The warning for a year that is not four digits.
QString scheduleYearWarning();
// The year as four digits ("2026"; years below 1000 with leading zeros).
QString scheduleYearText(int year);
// The archive of one year in the program folder: folder + year + ".sca".
QString scadenzaArchivePath(const QString& year);

// The twelve month names of the card's month list, "Gennaio" to "Dicembre".
const QStringList& scadenzaMonths();
// The month number (1-12) of a month name, ignoring the case of A-Z and blanks at
// both ends; 0 for any other text.
int scadenzaMonthNumber(const QString& name);

// The derived fields that the save stores with the card:
//  - Data: trimmed day + "/" + two-digit month number + "/" + trimmed year
//    ("07", "Marzo", "2026" -> "07/03/2026"); empty when the month is not a name;
//  - Ora: trimmed hour + ":" + trimmed minutes ("09", "30" -> "09:30").
QString scadenzaData(const QString& giorno, const QString& mese, const QString& anno);
QString scadenzaOra(const QString& ore, const QString& minuti);

// A field of a card, trimmed.
QString scadenzaField(const Record& r, const char* name);

// The deadline's sort code of the deadline grids ("Codice univoco"): the month
// of Data read as a date, two digits, then day, hour and minutes, each trimmed:
// eight digits in all; it holds no year. Empty when Data is not a date (the
// grids refuse such a card before they need its code).
QString scadenzaSortCode(const Record& r);

// --- Imminent deadlines -----------------------------------------------------

// The longest notice a card can give (three digits).
constexpr int kMaxNoticeDays = 999;

// A deadline D with n days of notice is imminent on `today` when
// D - n <= today <= D, in whole days. Done or unconfirmed cards are no exception.
bool isImminent(const QDate& deadline, int noticeDays, const QDate& today);

// The days of notice of a card: one to three digits, blanks at both ends
// ignored; false for any other text (empty included).
bool readNoticeDays(const QString& text, int* days);

// The imminent rule on a stored card. A card whose Data is not a date, or whose
// Avviso is not a whole number of days, cannot be judged: the caller reports it.
enum class Imminenza { Imminente, NonImminente, DataNonValida, AvvisoNonValido };
Imminenza imminenza(const Record& r, const QDate& today);

}  // namespace kv
