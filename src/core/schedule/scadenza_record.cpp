#include "schedule/scadenza_record.h"

#include "common/fixed_field.h"
#include "common/program_folder.h"
#include "common/text.h"

namespace kv {

const RecordLayout& scadenzaLayout() {
    static const RecordLayout l = [] {
        RecordLayout r;
        r.field(QStringLiteral("Giorno"), 2)
            .field(QStringLiteral("Mese"), 10)
            .field(QStringLiteral("Anno"), 4)
            .field(QStringLiteral("Data"), 10)
            .field(QStringLiteral("OreApp"), 2)
            .field(QStringLiteral("MinutiApp"), 2)
            .field(QStringLiteral("Ora"), 5)
            .field(QStringLiteral("Avviso"), 3)
            .field(QStringLiteral("Conducente"), 50)
            .field(QStringLiteral("CodFisc"), 16)
            .field(QStringLiteral("Recapito"), 50)
            .field(QStringLiteral("Veicolo"), 50)
            .field(QStringLiteral("Marca"), 50)
            .field(QStringLiteral("Modello"), 50)
            .field(QStringLiteral("Colore"), 50)
            .field(QStringLiteral("Alimentazione"), 50)
            .field(QStringLiteral("Targa"), 30)
            .field(QStringLiteral("Manutenzione"), 50)
            .field(QStringLiteral("Dettagli"), 250)
            .field(QStringLiteral("Officina"), 250)
            .field(QStringLiteral("Costo"), 15)
            .field(QStringLiteral("Contatto"), 50)
            .field(QStringLiteral("Note"), 250)
            .field(QStringLiteral("DaConfermare"), 2)
            .field(QStringLiteral("Effettuata"), 2);
        return r;
    }();
    return l;
}

bool validScheduleYear(const QString& text) { return text.size() == 4 && IsNumeric(text); }

QString scheduleYearWarning() {
    return QStringLiteral("Attenzione: indicare l'anno solare utilizzando quattro cifre.");
}

QString scheduleYearText(int year) { return QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0')); }

QString scadenzaArchivePath(const QString& year) { return ProgramFolder::file(year + QStringLiteral(".sca")); }

const QStringList& scadenzaMonths() {
    static const QStringList months = {
        QStringLiteral("Gennaio"),   QStringLiteral("Febbraio"), QStringLiteral("Marzo"),    QStringLiteral("Aprile"),
        QStringLiteral("Maggio"),    QStringLiteral("Giugno"),   QStringLiteral("Luglio"),   QStringLiteral("Agosto"),
        QStringLiteral("Settembre"), QStringLiteral("Ottobre"),  QStringLiteral("Novembre"), QStringLiteral("Dicembre"),
    };
    return months;
}

int scadenzaMonthNumber(const QString& name) {
    const QString key = lowerAZ(trimBlanks(name));
    const QStringList& months = scadenzaMonths();
    for (int i = 0; i < months.size(); ++i)
        if (lowerAZ(months.at(i)) == key) return i + 1;
    return 0;
}

QString scadenzaData(const QString& giorno, const QString& mese, const QString& anno) {
    const int month = scadenzaMonthNumber(mese);
    if (month == 0) return QString();
    return trimBlanks(giorno) + QLatin1Char('/') + QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0')) +
           QLatin1Char('/') + trimBlanks(anno);
}

QString scadenzaOra(const QString& ore, const QString& minuti) {
    return trimBlanks(ore) + QLatin1Char(':') + trimBlanks(minuti);
}

QString scadenzaField(const Record& r, const char* name) { return trimBlanks(r.get(QLatin1String(name))); }

QString scadenzaSortCode(const Record& r) {
    const QDate date = readDate(scadenzaField(r, "Data"));
    if (!date.isValid()) return QString();
    return QStringLiteral("%1").arg(date.month(), 2, 10, QLatin1Char('0')) + scadenzaField(r, "Giorno") +
           scadenzaField(r, "OreApp") + scadenzaField(r, "MinutiApp");
}

bool isImminent(const QDate& deadline, int noticeDays, const QDate& today) {
    if (!deadline.isValid() || !today.isValid()) return false;
    return deadline.addDays(-noticeDays) <= today && today <= deadline;
}

bool readNoticeDays(const QString& text, int* days) {
    const QString t = trimBlanks(text);
    if (t.isEmpty() || t.size() > 3 || !IsNumeric(t)) return false;
    *days = t.toInt();
    return true;
}

Imminenza imminenza(const Record& r, const QDate& today) {
    const QDate deadline = readDate(scadenzaField(r, "Data"));
    if (!deadline.isValid()) return Imminenza::DataNonValida;
    int days = 0;
    if (!readNoticeDays(scadenzaField(r, "Avviso"), &days)) return Imminenza::AvvisoNonValido;
    return isImminent(deadline, days, today) ? Imminenza::Imminente : Imminenza::NonImminente;
}

}  // namespace kv
