#include "einvoice/fattura_lists.h"

#include "common/fixed_field.h"
#include "common/list_text.h"
#include "common/numbers.h"
#include "common/period_check.h"
#include "common/record_scan.h"
#include "common/text.h"
#include "einvoice/fattura_record.h"

namespace kv {

namespace {

// The field indexes the lists use, looked up once.
struct Fields {
    int numero, data, denominazione, codFisc, descBene01, totFattura;
    Fields() {
        const RecordLayout& l = fatturaLayout();
        numero = l.require(QStringLiteral("Numero"));
        data = l.require(QStringLiteral("Data"));
        denominazione = l.require(QStringLiteral("DenominazioneCliente"));
        codFisc = l.require(QStringLiteral("CodFiscCliente"));
        descBene01 = l.require(QStringLiteral("DescBene01"));
        totFattura = l.require(QStringLiteral("TotFattura"));
    }
};

const Fields& fields() {
    static const Fields f;
    return f;
}

QString field(const Record& r, int index) { return trimmed(r.get(index)); }

// A criterion that takes part, with its field; the others are left out so a
// record is decoded only where it is compared.
struct Criterion {
    QString lowered;
    int index;
};

std::vector<Criterion> activeCriteria(const std::vector<std::pair<QString, int>>& all) {
    std::vector<Criterion> out;
    for (const auto& [text, index] : all)
        if (!trimBlanks(text).isEmpty()) out.push_back({lowerAZ(text), index});
    return out;
}

bool allMatch(const std::vector<Criterion>& criteria, const Record& r) {
    for (const Criterion& c : criteria)
        if (!lowerAZ(r.get(c.index)).contains(c.lowered)) return false;
    return true;
}

// An invoice whose field `name` (at `index`) cannot be read, named as the
// refusals name it: its position, number, the field's caption and its text.
UnreadableValue unreadableInvoice(qint64 position, const Record& r, int index, const char* name) {
    const QString numero = field(r, fields().numero);
    return {position, fatturaFieldName(QLatin1String(name)), field(r, index),
            numero.isEmpty() ? QString() : QStringLiteral("fattura n. ") + numero};
}

}  // namespace

QString fatturaListLine(const Record& r) {
    const Fields& f = fields();
    return QStringLiteral("Doc. n. ") + listColumn(field(r, f.numero), 10) + QStringLiteral("  Data: ") +
           listColumn(field(r, f.data), 10) + QStringLiteral("  ") + listColumn(field(r, f.denominazione), 35) +
           QStringLiteral("  C.F. ") + listColumn(field(r, f.codFisc), 16) + QStringLiteral("  ") +
           listColumn(field(r, f.descBene01), 38) + QStringLiteral("  Tot. ") + field(r, f.totFattura);
}

bool fatturaUnpaid(const QString& saldata) { return trimmed(saldata) == QStringLiteral("No"); }

int incomeFilterCount(const IncomeFilter& filter) {
    return (trimmed(filter.codFiscCliente).isEmpty() ? 0 : 1) + (trimmed(filter.descBene01).isEmpty() ? 0 : 1);
}

QString IncomeSummary::totalText() const { return formatAmount(Arrotonda(total, 4), 4); }

IncomeSummary incomeSummary(const QString& path, const IncomeFilter& filter) {
    const Fields& f = fields();
    const std::vector<Criterion> criteria =
        activeCriteria({{filter.codFiscCliente, f.codFisc}, {filter.descBene01, f.descBene01}});
    IncomeSummary out;
    out.list.outcome = scanArchive(path, fatturaLayout(), [&](qint64 position, const Record& r) {
        if (!allMatch(criteria, r)) return true;
        const QString total = field(r, f.totFattura);
        if (total.isEmpty()) return true;
        const QDate date = readDate(field(r, f.data));
        if (!date.isValid()) {
            out.unreadable.push_back(unreadableInvoice(position, r, f.data, "Data"));
            return true;
        }
        if (date < filter.from || date > filter.to) return true;
        double value = 0;
        if (!readNumber(total, &value)) {
            out.unreadable.push_back(unreadableInvoice(position, r, f.totFattura, "TotFattura"));
            return true;
        }
        out.list.lines.append(fatturaListLine(r));
        out.list.positions.push_back(position);
        out.total += value;
        return true;
    });
    return out;
}

double MonthlyIncome::value(int month) const {
    if (month < 1 || month > 12) return 0;
    return Arrotonda(sums[static_cast<size_t>(month - 1)], 0);
}

bool chartYearAccepted(const QString& year) { return year.size() == 4; }

MonthlyIncome monthlyIncome(const QString& path, const QString& year) {
    const Fields& f = fields();
    const QString wantedYear = trimmed(year);
    MonthlyIncome out;
    out.outcome = scanArchive(path, fatturaLayout(), [&](qint64 position, const Record& r) {
        const QString total = field(r, f.totFattura);
        if (total.isEmpty()) return true;  // an invoice without a total adds nothing
        const QDate date = readDate(field(r, f.data));
        if (!date.isValid()) {
            out.unreadable.push_back(unreadableInvoice(position, r, f.data, "Data"));
            return true;
        }
        // The year as four digits, as readDate requires it and the chart's year is typed.
        if (QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0')) != wantedYear) return true;
        double value = 0;
        if (!readNumber(total, &value)) {
            out.unreadable.push_back(unreadableInvoice(position, r, f.totFattura, "TotFattura"));
            return true;
        }
        out.sums[static_cast<size_t>(date.month() - 1)] += value;
        return true;
    });
    return out;
}

QString incomeRefusalText(const ScanOutcome& outcome, const std::vector<UnreadableValue>& unreadable,
                          const QString& notDone) {
    // An archive that ends with a partial record names no invoice to correct: it
    // is mended by the next invoice stored, which takes that record's place. No
    // record of it was read, so no value is named with it.
    if (outcome.partialRecord) return scanStoppedText(outcome, notDone, QStringLiteral("una nuova fattura"));
    const QString paragraph = QStringLiteral("\n\r\n\r");
    QStringList problems;
    if (!unreadable.empty()) problems << unreadableValuesText(unreadable, QString(), outcome.path);
    if (outcome.status == ScanOutcome::Status::Incomplete) problems << scanStoppedText(outcome, QString());
    QString text = problems.join(paragraph) + paragraph;
    if (!notDone.isEmpty()) text += notDone + QLatin1Char(' ');
    return text + QString::fromUtf8("Correggere le fatture indicate e riprovare.");
}

namespace {

QString field(const Record& r, const char* name) { return trimmed(r.get(QLatin1String(name))); }

// The transport document's cell: its number and date in words.
QString transportDocument(const Record& r) {
    return QStringLiteral("DDT n. ") + field(r, "NumeroDDT") + QStringLiteral(" del ") + field(r, "DataDDT");
}

}  // namespace

const std::vector<ExportColumn>& fatturaExportColumns() {
    // A column whose header is the same in the grid and the file, its widths and
    // editing in the order of ExportColumn.
    const auto column = [](const char* name, const char* header, int gridWidth, bool editable, int fileWidth,
                           QString (*value)(const Record&)) {
        const QString h = QString::fromUtf8(header);
        return ExportColumn{QLatin1String(name), h, gridWidth, editable, h, fileWidth, value};
    };
#define KV_FIELD(name) [](const Record& r) { return field(r, name); }
    static const std::vector<ExportColumn> columns = {
        column("colTipoDocumento", "Tipo documento", 200, false, 250, KV_FIELD("TipoDocumento")),
        column("colNumero", "Numero documento", 180, false, 200, KV_FIELD("Numero")),
        column("colData", "Data emissione", 150, true, 150, KV_FIELD("Data")),
        column("colDivisa", "Divisa", 200, false, 250, KV_FIELD("Divisa")),
        column("colDenominazioneCliente", "Denominazione Ditta cliente", 300, false, 250,
               KV_FIELD("DenominazioneCliente")),
        column("colCognomeCliente", "Cognome", 250, false, 250, KV_FIELD("CognomeCliente")),
        column("colNomeCliente", "Nome", 250, false, 250, KV_FIELD("NomeCliente")),
        column("colIdCodiceCliente", "Partita IVA / ID fiscale estero", 250, false, 250, KV_FIELD("IdCodiceCliente")),
        column("colCodFiscCliente", "Codice fiscale", 200, false, 200, KV_FIELD("CodFiscCliente")),
        column("colCodiceDest", "Codice Destinatario", 150, true, 180, KV_FIELD("CodiceDest")),
        column("colPecDest", "Indirizzo PEC Destinatario", 250, true, 250, KV_FIELD("PecDest")),
        column("colIndirizzoCliente", "Indirizzo sede e numero civico", 280, false, 250, KV_FIELD("IndirizzoCliente")),
        column("colComuneCliente", "Comune", 250, false, 250, KV_FIELD("ComuneCliente")),
        column("colCapCliente", "CAP", 100, false, 150, KV_FIELD("CapCliente")),
        column("colProvCliente", "Prov.", 100, true, 120, KV_FIELD("ProvCliente")),
        column("colNazioneCliente", "Nazione", 250, true, 250, KV_FIELD("NazioneCliente")),
        column("colDescBene01", "Descrizione bene o servizio (linea 1)", 400, true, 400, KV_FIELD("DescBene01")),
        column("colPrezzoTot01", "Prezzo totale", 150, true, 200, KV_FIELD("PrezzoTot01")),
        column("colCausale", "Causale fattura", 400, true, 400, KV_FIELD("Causale")),
        column("colBeneficiario", "Beneficiario pagamento", 400, true, 400, KV_FIELD("Beneficiario")),
        column("colDDT", "Estremi documento di trasporto", 300, true, 300, transportDocument),
        column("colAnnotazioni", "Annotazioni personali", 400, true, 400, KV_FIELD("Annotazioni")),
        column("colAllImponibile", "Totale imponibile", 200, true, 200, KV_FIELD("AllImponibile")),
        column("colAllImposta", "Totale imposta", 200, true, 200, KV_FIELD("AllImposta")),
        column("colTotFattura", "TOTALE FATTURA", 200, true, 200, KV_FIELD("TotFattura")),
    };
#undef KV_FIELD
    return columns;
}

FatturaExport fatturaExportRows(const QString& path, const QDate& from, const QDate& to) {
    const std::vector<ExportColumn>& columns = fatturaExportColumns();
    FatturaExport out;
    out.outcome = scanArchive(path, fatturaLayout(), [&](qint64 position, const Record& r) {
        const QDate date = readDate(field(r, fields().data));
        if (!date.isValid()) {
            out.unreadable.push_back(unreadableInvoice(position, r, fields().data, "Data"));
            return true;
        }
        if (date < from || date > to) return true;
        QStringList row{QString::number(out.rows.size() + 1)};
        for (const ExportColumn& c : columns) row.append(c.value(r));
        out.rows.push_back(row);
        return true;
    });
    return out;
}

PeriodCheck incomePeriod(const QString& year, const QString& dayFrom, const QString& monthFrom, const QString& dayTo,
                         const QString& monthTo) {
    return pickedPeriod(year, dayFrom, monthFrom, dayTo, monthTo, false);
}

PeriodCheck exportPeriod(const QString& start, const QString& end) {
    PeriodCheck c;
    c.fromText = trimmed(start);
    c.toText = trimmed(end);
    if (start.size() != 10)
        return refusePeriod(
            c, QStringLiteral("Attenzione: indicare la data di inizio intervallo utilizzando il formato gg/mm/aaaa."),
            "txtDataInizio", true);
    if (end.size() != 10)
        return refusePeriod(
            c, QStringLiteral("Attenzione: indicare la data di fine intervallo utilizzando il formato gg/mm/aaaa."),
            "txtDataFine", true);
    const QString advice = QStringLiteral(
        "Per poter visualizzare il riepilogo \u00e8 necessario indicare una data valida utilizzando il formato "
        "gg/mm/aaaa.");
    if (!IsDate(c.fromText)) return refusePeriod(c, periodEndMessage(start, "inizio", advice), "txtDataInizio");
    if (!IsDate(c.toText)) return refusePeriod(c, periodEndMessage(end, "fine", advice), "txtDataFine");
    c.from = readDate(c.fromText);
    c.to = readDate(c.toText);
    if (c.from > c.to) return refusePeriod(c, periodOrderMessage(start, end), "");
    c.ok = true;
    return c;
}

int chartCopies(const QString& answer) {
    if (trimmed(answer).isEmpty()) return 1;
    for (const QChar ch : answer)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) return 1;
    bool ok = false;
    const int n = answer.toInt(&ok);
    return ok ? n : 1;
}

}  // namespace kv
