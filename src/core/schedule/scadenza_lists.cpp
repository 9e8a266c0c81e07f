#include "schedule/scadenza_lists.h"

#include <QFileInfo>
#include <algorithm>
#include <functional>

#include "common/clock.h"
#include "common/fixed_field.h"
#include "common/list_text.h"
#include "common/text.h"
#include "schedule/scadenza_record.h"

namespace kv {

QString scadenzaListLine(const Record& r) {
    const auto f = [&r](const char* name) { return scadenzaField(r, name); };
    return listColumn(f("Marca") + QLatin1Char(' ') + f("Modello"), 28) + QStringLiteral("  Targa: ") +
           listColumn(f("Targa"), 12) + QStringLiteral("  Data: ") + listColumn(f("Data"), 10) +
           QStringLiteral("  Ora: ") + listColumn(f("Ora"), 5) + QStringLiteral("  ") +
           listColumn(f("Conducente"), 28) + QStringLiteral("  Tel. ") + listColumn(f("Recapito"), 14) +
           QStringLiteral("  ") + f("Manutenzione");
}

const ScadenzaListaInfo& scadenzaListaInfo(ScadenzaLista lista) {
    // The class names are those of the program's history: the list of
    // maintenance still to do is TfrmConfermati, the done one TfrmNonConfermati.
    static const ScadenzaListaInfo info[] = {
        {QStringLiteral("TfrmConfermati"), QStringLiteral(" Riepilogo manutenzioni da effettuare"),
         QStringLiteral("Riepilogo manutenzioni da effettuare")},
        {QStringLiteral("TfrmNonConfermati"), QStringLiteral(" Riepilogo manutenzioni effettuate"),
         QStringLiteral("Riepilogo manutenzioni effettuate")},
        {QStringLiteral("TfrmDaConfermare"), QStringLiteral(" Riepilogo appuntamenti da confermare"),
         QStringLiteral("Riepilogo appuntamenti da confermare")},
    };
    return info[static_cast<int>(lista)];
}

bool scadenzaInLista(ScadenzaLista lista, const Record& r) {
    switch (lista) {
    case ScadenzaLista::DaEffettuare:
        return scadenzaField(r, "Effettuata") == flagNo();
    case ScadenzaLista::Effettuate:
        return scadenzaField(r, "Effettuata") == flagYes();
    case ScadenzaLista::DaConfermare:
        return scadenzaField(r, "DaConfermare") == flagYes();
    }
    return false;
}

const std::vector<ScadenzaColumn>& scadenzaFieldColumns() {
    static const std::vector<ScadenzaColumn> c = {
        {QStringLiteral("Data scadenza"), 150, QStringLiteral("Data")},
        {QStringLiteral("Ora appuntamento"), 150, QStringLiteral("Ora")},
        {QStringLiteral("Proprietario o responsabile"), 250, QStringLiteral("Conducente")},
        {QStringLiteral("Codice fiscale"), 200, QStringLiteral("CodFisc")},
        {QStringLiteral("Recapito preferenziale"), 250, QStringLiteral("Recapito")},
        {QStringLiteral("Tipo veicolo"), 250, QStringLiteral("Veicolo")},
        {QStringLiteral("Marca"), 250, QStringLiteral("Marca")},
        {QStringLiteral("Modello"), 250, QStringLiteral("Modello")},
        {QStringLiteral("Colore"), 200, QStringLiteral("Colore")},
        {QStringLiteral("Alimentazione"), 200, QStringLiteral("Alimentazione")},
        {QStringLiteral("Targa"), 200, QStringLiteral("Targa")},
        {QStringLiteral("Tipo manutenzione"), 250, QStringLiteral("Manutenzione")},
        {QStringLiteral("Dettagli intervento"), 300, QStringLiteral("Dettagli")},
        {QStringLiteral("Ricambi sostituiti"), 300, QStringLiteral("Officina")},
        {QStringLiteral("Costo intervento"), 200, QStringLiteral("Costo")},
        {QStringLiteral("Meccanico esecutore"), 250, QStringLiteral("Contatto")},
        {QStringLiteral("Appuntamento da confermare"), 250, QStringLiteral("DaConfermare")},
        {QStringLiteral("Manutenzione effettuata"), 250, QStringLiteral("Effettuata")},
        {QStringLiteral("Note"), 300, QStringLiteral("Note")},
    };
    return c;
}

const ScadenzaColumn& scadenzaCodeColumn() {
    static const ScadenzaColumn c{QStringLiteral("Codice univoco"), 150, QString()};
    return c;
}

QStringList scadenzaFieldCells(const Record& r) {
    QStringList cells;
    for (const ScadenzaColumn& c : scadenzaFieldColumns()) cells << trimBlanks(r.get(c.field));
    return cells;
}

void ordinaGriglia(std::vector<QStringList>& rows, int key) {
    std::stable_sort(rows.begin(), rows.end(), [key](const QStringList& a, const QStringList& b) {
        return QString::compare(a.value(key), b.value(key), Qt::CaseInsensitive) < 0;
    });
}

const ScadenzeGrigliaInfo& scadenzeGrigliaInfo(ScadenzeGriglia griglia) {
    static const ScadenzeGrigliaInfo info[] = {
        {QStringLiteral("TfrmExpImminenti"), QStringLiteral(" Scadenze imminenti"),
         QStringLiteral("Scadenze_Imminenti.xls"), QStringLiteral("Scadenze imminenti")},
        {QStringLiteral("TfrmExpGiornaliere"), QStringLiteral(" Scadenze del giorno"),
         QStringLiteral("Scadenze_Giornaliere.xls"), QStringLiteral("Scadenze del giorno")},
        {QStringLiteral("TfrmExpMensili"), QStringLiteral(" Scadenze del mese"), QStringLiteral("Scadenze_Mensili.xls"),
         QStringLiteral("Scadenze del mese")},
        {QStringLiteral("TfrmExpScadenzario"), QStringLiteral(" Esporta archivio Scadenzario Manutenzioni"),
         QStringLiteral("Scadenzario_Manutenzioni.xls"), QStringLiteral("Scadenzario Manutenzioni")},
    };
    return info[static_cast<int>(griglia)];
}

namespace {

constexpr int kCodeColumn = 20;

// A row of a deadline grid: counter, the nineteen cells, the sort code.
QStringList deadlineRow(int counter, const Record& r) {
    QStringList row{QString::number(counter)};
    row << scadenzaFieldCells(r) << scadenzaSortCode(r);
    return row;
}

// Whether a card belongs to a deadline grid. A card the grid cannot judge
// without its date, whose Data is not a date, is a problem.
enum class Scelta { Fuori, Dentro, DataNonValida };

// The deadlines of the archive of `date`'s year that `select` takes, sorted; a
// grid with a card it cannot judge keeps no row.
ScadenzeRighe deadlinesOf(const QDate& date, const std::function<Scelta(const Record&)>& select) {
    ScadenzeRighe out;
    const QString year = scheduleYearText(date.year());
    out.outcome = scanArchive(scadenzaArchivePath(year), scadenzaLayout(), [&](qint64 k, const Record& r) {
        switch (select(r)) {
        case Scelta::Dentro:
            out.rows.push_back(deadlineRow(static_cast<int>(out.rows.size()) + 1, r));
            break;
        case Scelta::DataNonValida:
            out.problems.push_back({ScadenzaProblema::Kind::BadDate, year, k, scadenzaField(r, "Data")});
            break;
        case Scelta::Fuori:
            break;
        }
        return true;
    });
    if (!out.complete()) {
        out.rows.clear();
        return out;
    }
    ordinaGriglia(out.rows, kCodeColumn);
    return out;
}

}  // namespace

bool ScadenzeRighe::complete() const { return outcome.complete() && problems.empty(); }

ScadenzeRighe scadenzeDelGiorno(const QDate& date) {
    return deadlinesOf(date, [&date](const Record& r) {
        const QDate d = readDate(scadenzaField(r, "Data"));
        if (!d.isValid()) return Scelta::DataNonValida;
        return d == date ? Scelta::Dentro : Scelta::Fuori;
    });
}

ScadenzeRighe scadenzeDelMese(const QDate& date) {
    const QString month = lowerAZ(scadenzaMonths().value(date.month() - 1));
    const QString year = scheduleYearText(date.year());
    return deadlinesOf(date, [&](const Record& r) {
        if (lowerAZ(scadenzaField(r, "Mese")) != month || scadenzaField(r, "Anno") != year) return Scelta::Fuori;
        return readDate(scadenzaField(r, "Data")).isValid() ? Scelta::Dentro : Scelta::DataNonValida;
    });
}

ScadenzeRighe scadenzeArchivio(const QString& path) {
    ScadenzeRighe out;
    out.outcome = scanArchive(path, scadenzaLayout(), [&](qint64 k, const Record& r) {
        QStringList row{QString::number(k)};
        row << scadenzaFieldCells(r);
        out.rows.push_back(row);
        return true;
    });
    return out;
}

ScadenzeImminenti scadenzeImminenti() {
    ScadenzeImminenti out;
    const QDate today = Clock::today();
    const int first = today.year();
    const int last = today.addDays(kMaxNoticeDays).year();
    int counter = 0;
    for (int y = first; y <= last; ++y) {
        const QString year = scheduleYearText(y);
        const QString path = scadenzaArchivePath(year);
        // This year's archive is made when missing, as every reader of the open
        // year does; a later year is only looked at when someone has opened it.
        if (y != first && !QFileInfo::exists(path)) continue;
        out.years << year;
        std::vector<QStringList> rows;
        const ScanOutcome scan = scanArchive(path, scadenzaLayout(), [&](qint64 k, const Record& r) {
            const Imminenza i = imminenza(r, today);
            if (i == Imminenza::Imminente) {
                rows.push_back(deadlineRow(++counter, r));
            } else if (i == Imminenza::DataNonValida) {
                out.problems.push_back({ScadenzaProblema::Kind::BadDate, year, k, scadenzaField(r, "Data")});
            } else if (i == Imminenza::AvvisoNonValido) {
                out.problems.push_back({ScadenzaProblema::Kind::BadNotice, year, k, scadenzaField(r, "Avviso")});
            }
            return true;
        });
        if (scan.status == ScanOutcome::Status::OpenFailed)
            out.problems.push_back({ScadenzaProblema::Kind::OpenFailed, year, 0, QString()});
        else if (!scan.complete())
            out.problems.push_back(
                {scan.partialRecord ? ScadenzaProblema::Kind::Partial : ScadenzaProblema::Kind::Unreadable, year,
                 scan.failedAt, QString()});
        // Year by year: each year's rows in the order of their codes.
        ordinaGriglia(rows, kCodeColumn);
        out.rows.insert(out.rows.end(), rows.begin(), rows.end());
    }
    return out;
}

QString scadenzeProblemsText(const std::vector<ScadenzaProblema>& problems, const QString& consequence) {
    if (problems.empty()) return QString();
    constexpr size_t kShown = 10;
    QString text = QString::fromUtf8("Attenzione: alcune schede dello scadenzario non sono state esaminate:\n\r");
    for (size_t i = 0; i < problems.size() && i < kShown; ++i) {
        const ScadenzaProblema& p = problems[i];
        const QString file = QFileInfo(scadenzaArchivePath(p.year)).fileName();
        const QString card = QStringLiteral("la scheda in posizione %1 dell'archivio dell'anno %2 (file \"%3\")")
                                 .arg(p.position)
                                 .arg(p.year, file);
        text += QStringLiteral("\n\r- ");
        switch (p.kind) {
        case ScadenzaProblema::Kind::OpenFailed:
            text +=
                QString::fromUtf8("l'archivio dell'anno %1 (file \"%2\") non \u00e8 accessibile;").arg(p.year, file);
            break;
        case ScadenzaProblema::Kind::Unreadable:
            text += card + QString::fromUtf8(
                               " e le eventuali successive non sono leggibili (l'archivio potrebbe "
                               "essere danneggiato);");
            break;
        case ScadenzaProblema::Kind::Partial:
            // No card of it can be corrected: the next card stored that year mends it.
            text += QString::fromUtf8(
                        "l'archivio dell'anno %1 (file \"%2\") \u00e8 danneggiato: la sua ultima scheda (posizione "
                        "%3) \u00e8 incompleta e non pu\u00f2 essere letta (la prossima scheda inserita nello "
                        "scadenzario dell'anno %1 prender\u00e0 il posto di quella incompleta: inserire una nuova "
                        "scheda e riprovare);")
                        .arg(p.year, file)
                        .arg(p.position);
            break;
        case ScadenzaProblema::Kind::BadDate:
            text += card + QString::fromUtf8(" riporta nel campo \"Data scadenza\" un valore non leggibile (\"%1\");")
                               .arg(p.value);
            break;
        case ScadenzaProblema::Kind::BadNotice:
            text +=
                card + QString::fromUtf8(" riporta nel campo \"Giorni preavviso\" un valore non leggibile (\"%1\");")
                           .arg(p.value);
            break;
        }
    }
    if (problems.size() > kShown)
        text += QStringLiteral("\n\r- e altre %1 segnalazioni.").arg(problems.size() - kShown);
    if (!consequence.isEmpty()) text += QStringLiteral("\n\r\n\r") + consequence;
    return text;
}

}  // namespace kv
