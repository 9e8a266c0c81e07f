#include "common/period_check.h"

#include "common/record_layout.h"
#include "common/text.h"

namespace kv {

const char* const kMonthNames[12] = {"gennaio", "febbraio", "marzo",     "aprile",  "maggio",   "giugno",
                                     "luglio",  "agosto",   "settembre", "ottobre", "novembre", "dicembre"};

namespace {

const QString kBlankLine = QStringLiteral("\n\r\n\r");

// "05" + "marzo" + "2024" -> "05/03/2024"; empty when the month is no month name.
QString composeDate(const QString& day, const QString& month, const QString& year) {
    const QString m = monthNumberOf(month);
    if (m.isEmpty()) return QString();
    return trimmed(day) + QLatin1Char('/') + m + QLatin1Char('/') + trimmed(year);
}

}  // namespace

QString monthNumberOf(const QString& name) {
    const QString key = lowerAZ(trimmed(name));
    for (int m = 1; m <= 12; ++m)
        if (key == QLatin1String(kMonthNames[m - 1])) return RecordLayout::lineNo(m);
    return QString();
}

QString periodEndMessage(const QString& date, const char* end, const QString& advice) {
    return QStringLiteral("Attenzione: la data ") + trimmed(date) + QStringLiteral(" di ") + QLatin1String(end) +
           QStringLiteral(" intervallo non esiste.") + kBlankLine + advice;
}

QString periodOrderMessage(const QString& from, const QString& to) {
    return QStringLiteral("Attenzione: la data di fine intervallo (") + trimmed(to) +
           QStringLiteral(") non pu\u00f2 essere anteriore a quella di inizio intervallo (") + trimmed(from) +
           QStringLiteral(").") + kBlankLine +
           QStringLiteral(
               "Per poter visualizzare il riepilogo \u00e8 necessario indicare un intervallo di tempo valido.");
}

PeriodCheck refusePeriod(PeriodCheck check, const QString& message, const char* focus, bool warning) {
    check.message = message;
    check.focus = QLatin1String(focus);
    check.warning = warning;
    return check;
}

PeriodCheck pickedPeriod(const QString& year, const QString& dayFrom, const QString& monthFrom, const QString& dayTo,
                         const QString& monthTo, bool yearDigits) {
    PeriodCheck c;
    if (year.size() != 4 || (yearDigits && !IsNumeric(year)))
        return refusePeriod(c, QStringLiteral("Attenzione: indicare l'anno solare utilizzando quattro cifre."),
                            "txtAnno", true);
    const struct {
        const QString& text;
        const char* what;
        const char* focus;
    } required[] = {{dayFrom, "il giorno di inizio", "txtGiornoInizio"},
                    {monthFrom, "il mese di inizio", "txtMeseInizio"},
                    {dayTo, "il giorno di fine", "txtGiornoFine"},
                    {monthTo, "il mese di fine", "txtMeseFine"}};
    for (const auto& r : required)
        if (trimmed(r.text).isEmpty())
            return refusePeriod(c,
                                QStringLiteral("Attenzione: indicare ") + QLatin1String(r.what) +
                                    QStringLiteral(" intervallo selezionandolo dall'elenco a cascata."),
                                r.focus, true);
    const QString advice =
        QStringLiteral("Per poter visualizzare il riepilogo \u00e8 necessario indicare una data valida.");
    c.fromText = composeDate(dayFrom, monthFrom, year);
    if (!IsDate(c.fromText)) return refusePeriod(c, periodEndMessage(c.fromText, "inizio", advice), "txtGiornoInizio");
    c.toText = composeDate(dayTo, monthTo, year);
    if (!IsDate(c.toText)) return refusePeriod(c, periodEndMessage(c.toText, "fine", advice), "txtGiornoFine");
    c.from = readDate(c.fromText);
    c.to = readDate(c.toText);
    if (c.from > c.to) return refusePeriod(c, periodOrderMessage(c.fromText, c.toText), "");
    c.ok = true;
    return c;
}

}  // namespace kv
