#pragma once
// The check of a summary's period as its form makes it, before the summary is
// built: the year and the two ends, each a day and an Italian month name.
#include <QDate>
#include <QString>

namespace kv {

// The months' names "gennaio".."dicembre", in their order.
extern const char* const kMonthNames[12];

// The month number "01".."12" of a month name (trimmed, a-z taken as A-Z), or empty.
QString monthNumberOf(const QString& name);

// The outcome of a period check. The first failing check gives its message
// (warning: shown in a warning box with OK and Cancel, otherwise in a plain
// message box) and the control to focus (empty: the focus stays); when ok, from
// and to hold the period.
struct PeriodCheck {
    bool ok = false;
    QString message;
    bool warning = false;
    QString focus;
    QString fromText, toText;  // the composed dates ("05/03/2024"), as far as composed
    QDate from, to;
};

// A period picked as a day ("01".."31") and a month name for each end, both in
// `year`: a year of four characters (with `yearDigits`, four digits), every list
// chosen, two dates that exist, the first not after the last. Controls named:
// txtAnno, txtGiornoInizio, txtMeseInizio, txtGiornoFine, txtMeseFine.
PeriodCheck pickedPeriod(const QString& year, const QString& dayFrom, const QString& monthFrom, const QString& dayTo,
                         const QString& monthTo, bool yearDigits);

// The pieces other period checks share: `check` refused with `message`, focus
// and kind; the message of an end whose date does not exist ("inizio", "fine")
// followed by `advice`; the message of an end before the start.
PeriodCheck refusePeriod(PeriodCheck check, const QString& message, const char* focus, bool warning = false);
QString periodEndMessage(const QString& date, const char* end, const QString& advice);
QString periodOrderMessage(const QString& from, const QString& to);

}  // namespace kv
