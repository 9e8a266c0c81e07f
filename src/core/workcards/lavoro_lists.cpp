#include "workcards/lavoro_lists.h"

#include <cmath>

#include "common/fixed_field.h"
#include "common/numbers.h"
#include "common/text.h"
#include "common/list_text.h"
#include "common/record_scan.h"
#include "workcards/lavoro_record.h"

namespace kv {
namespace {

QString field(const Record& r, const char* name) { return trimBlanks(r.get(QLatin1String(name))); }

}  // namespace

QString lavoroListLine(const Record& card) {
    return QStringLiteral("Scheda n. ") +
           listColumn(field(card, "NumScheda") + QStringLiteral(" del ") + field(card, "Data"), 24) +
           QStringLiteral("  ") + listColumn(field(card, "Cliente"), 28) + QStringLiteral("  Tel. ") +
           listColumn(field(card, "Recapito"), 14) + QStringLiteral("  ") + listColumn(field(card, "Marca"), 24) +
           QStringLiteral("  Targa: ") + listColumn(field(card, "Targa"), 12) + QString::fromUtf8("  Tot. \u20ac ") +
           field(card, "TotFattura");
}

bool lavoroDaRiconsegnare(const Record& card) { return field(card, "Riconsegnato") == flagNo(); }

int RiepilogoCriteri::count() const {
    return (trimBlanks(cliente).isEmpty() ? 0 : 1) + (trimBlanks(targa).isEmpty() ? 0 : 1);
}

RiepilogoLavoro riepilogoLavoro(const QString& path, const RiepilogoCriteri& criteri) {
    RiepilogoLavoro out;
    out.archive = path;
    std::vector<RiepilogoVoce> voci;
    double sum = 0;
    out.scan = scanArchive(path, lavoroLayout(), [&](qint64 k, const Record& r) {
        if (!criterionMatches(criteri.cliente, field(r, "Cliente")) ||
            !criterionMatches(criteri.targa, field(r, "Targa")))
            return true;
        const QString data = field(r, "Data");
        const QDate date = readDate(data);
        if (!date.isValid()) {
            out.status = RiepilogoLavoro::Status::BadDate;
            out.value = data;
        } else {
            if (date < criteri.inizio || date > criteri.fine) return true;
            const QString tot = field(r, "TotFattura");
            double value = 0;
            if (readNumber(tot, &value) && std::isfinite(value)) {
                voci.push_back({lavoroListLine(r), k});
                sum += value;
                return true;
            }
            out.status = RiepilogoLavoro::Status::BadAmount;
            out.value = tot;
        }
        out.position = k;
        out.numScheda = field(r, "NumScheda");
        return false;
    });
    const ScanOutcome& scan = out.scan;
    if (scan.status == ScanOutcome::Status::OpenFailed) {
        out.status = RiepilogoLavoro::Status::OpenFailed;
        return out;
    }
    if (out.status != RiepilogoLavoro::Status::Complete) return out;
    if (!scan.complete()) {
        out.status = RiepilogoLavoro::Status::Unreadable;
        out.position = scan.failedAt;
        return out;
    }
    out.voci = std::move(voci);
    // The running total as its general text, then normalised to four decimals.
    out.totale = NormalizzaImporto(numberText(sum), 4);
    return out;
}

QString riepilogoFailureText(const RiepilogoLavoro& r) {
    const QString notDone = QString::fromUtf8("Il riepilogo non \u00e8 stato calcolato.");
    const QString archive = ofArchive(r.archive);
    const QString card =
        r.numScheda.isEmpty()
            ? QStringLiteral("la scheda in posizione %1 %2").arg(r.position).arg(archive)
            : QStringLiteral("la scheda n. %1 (posizione %2 %3)").arg(r.numScheda).arg(r.position).arg(archive);
    switch (r.status) {
    case RiepilogoLavoro::Status::BadDate:
        return QStringLiteral("Attenzione: ") + card +
               QString::fromUtf8(" riporta nel campo \"Data emissione\" una data non valida (\"%1\").\n\r\n\r")
                   .arg(r.value) +
               notDone + QString::fromUtf8(" Correggere la data nella scheda e riprovare.");
    case RiepilogoLavoro::Status::BadAmount:
        return QStringLiteral("Attenzione: ") + card +
               QString::fromUtf8(" riporta nel campo \"Importo totale\" un valore non leggibile (\"%1\").\n\r\n\r")
                   .arg(r.value) +
               notDone + QString::fromUtf8(" Correggere l'importo nella scheda e riprovare.");
    case RiepilogoLavoro::Status::Unreadable:
        return scanStoppedText(r.scan, notDone);
    default:
        return QString();
    }
}

}  // namespace kv
