#include "einvoice/fattura_imports.h"

#include <cerrno>

#include "common/archive.h"
#include "common/fixed_field.h"
#include "common/list_text.h"
#include "common/numbers.h"
#include "common/save_file.h"
#include "common/text.h"
#include "documents/documento_record.h"
#include "einvoice/fattura_record.h"
#include "registries/magazzino_record.h"
#include "workcards/lavoro_record.h"

namespace kv {

namespace {

QString field(const Record& r, const QString& name) { return trimmed(r.get(name)); }

// The rate an imported line takes, and why the data check will refuse it.
struct RateCheck {
    QString rate;
    QString warning;  // empty when the line's VAT data are sound
};

const QString kBeforeXml = QStringLiteral("Correggere la riga prima di creare il file XML.");
const QString kNatureBeforeXml =
    QStringLiteral("Indicare la natura di esenzione della riga prima di creare il file XML.");

// Whether a rate reads as a number, and that number is zero.
bool zeroRate(const QString& rate) {
    double value = 0;
    return !rate.isEmpty() && readNumber(rate, &value) && value == 0;
}

RateCheck checkRate(const QString& stored, const QString& nature, int line, const einvoice::VatRates& rates) {
    RateCheck out{importedRate(stored), {}};
    if (out.rate.isEmpty()) return out;
    out.warning = unconfiguredRateWarning(stored, line, rates, kBeforeXml);
    if (out.warning.isEmpty() && !nature.isEmpty())
        out.warning = QStringLiteral(
                          "Attenzione: la riga %1 indica sia un'aliquota IVA sia una natura di "
                          "esenzione (%2). ")
                          .arg(RecordLayout::lineNo(line), nature) +
                      kBeforeXml;
    return out;
}

void flag(InvoiceFill& fill, int line, const QString& warning) {
    if (warning.isEmpty()) return;
    fill.flaggedLines.push_back(line);
    fill.warnings.append(warning);
}

}  // namespace

QString unconfiguredRateWarning(const QString& rate, int line, const einvoice::VatRates& rates, const QString& remedy) {
    if (rate.isEmpty()) return QString();
    double value = 0;
    if (readNumber(rate, &value))
        for (const QString& r : rates.rate) {
            double configured = 0;
            if (readNumber(r, &configured) && configured == value) return QString();
        }
    return QStringLiteral(
               "Attenzione: l'aliquota IVA \"%1\" della riga %2 non \u00e8 tra quelle previste nelle "
               "impostazioni. ")
               .arg(rate, RecordLayout::lineNo(line)) +
           remedy;
}

QString importedRate(const QString& stored) {
    const QString rate = trimmed(stored);
    return zeroRate(rate) ? QString("") : rate;
}

QString zeroRateWarning(const QString& rate, int line, const QString& remedy) {
    if (!zeroRate(rate)) return QString();
    return QString::fromUtf8(
               "Attenzione: l'aliquota IVA \"%1\" della riga %2 vale zero: la riga \u00e8 stata importata senza "
               "aliquota, perch\u00e9 una riga senza IVA si indica con la sua natura di esenzione. ")
               .arg(rate, RecordLayout::lineNo(line)) +
           remedy;
}

InvoiceFill workCardImport(const Record& card) {
    InvoiceFill out;
    // Card column -> invoice column; the other four invoice columns are emptied.
    const std::pair<const char*, const char*> copied[] = {
        {"Quant", "Quant"}, {"Descrizione", "DescBene"}, {"Prezzo", "PrezzoUni"}, {"PercSconto", "PercSconto"}};
    for (const QString& column : fatturaLineColumns()) {
        const char* source = nullptr;
        for (const auto& [from, to] : copied)
            if (column == QLatin1String(to)) source = from;
        for (int k = 1; k <= kLavoroLines; ++k)
            out.fields.emplace_back(
                fatturaLineField(column, k),
                source ? field(card, QLatin1String(source) + RecordLayout::lineNo(k)) : QString(""));
    }
    return out;
}

InvoiceFill documentImport(const Record& document, DocumentoKind kind, const einvoice::VatRates& rates) {
    InvoiceFill out;
    const bool ddt = kind == DocumentoKind::DDT;
    if (ddt) {
        const QString number = field(document, QStringLiteral("Numero"));
        if (number.size() > kInvoiceDdtNumberCapacity) {
            out.ok = false;
            out.message = QStringLiteral(
                              "Attenzione: il numero del DDT \"%1\" supera i %2 caratteri che la fattura "
                              "pu\u00f2 contenere. Nessun dato \u00e8 stato importato.")
                              .arg(number)
                              .arg(kInvoiceDdtNumberCapacity);
            return out;
        }
    }
    std::vector<QString> lineRates(kFatturaLines + 1);
    for (int k = 1; k <= kFatturaLines; ++k) {
        const RateCheck c = checkRate(field(document, documentoLineField(QStringLiteral("PercIva"), k)),
                                      field(document, documentoLineField(QStringLiteral("Esenz"), k)), k, rates);
        lineRates[static_cast<size_t>(k)] = c.rate;
        flag(out, k, c.warning);
    }
    for (const QString& column : fatturaLineColumns())
        for (int k = 1; k <= kFatturaLines; ++k)
            out.fields.emplace_back(fatturaLineField(column, k), column == QLatin1String("PercIva")
                                                                     ? lineRates[static_cast<size_t>(k)]
                                                                     : field(document, documentoLineField(column, k)));
    for (const char* total : {"AllImponibile", "AllImposta", "TotFattura"})
        out.fields.emplace_back(QLatin1String(total), field(document, QLatin1String(total)));
    if (ddt) {
        out.fields.emplace_back(QStringLiteral("NumeroDDT"), field(document, QStringLiteral("Numero")));
        out.fields.emplace_back(QStringLiteral("DataDDT"), field(document, QStringLiteral("Data")));
    }
    return out;
}

QString documentImportListLine(const Record& d, DocumentoKind kind) {
    const QString subject =
        kind == DocumentoKind::DDT ? field(d, QStringLiteral("Causale")) : field(d, QStringLiteral("Aspetto"));
    return QStringLiteral("N. ") + listColumn(field(d, QStringLiteral("Numero")), 10) + QStringLiteral("  Data: ") +
           listColumn(field(d, QStringLiteral("Data")), 10) + QStringLiteral("  ") + listColumn(subject, 34) +
           QStringLiteral("  Cliente: ") +
           listColumn(field(d, QStringLiteral("Cognome")) + QLatin1Char(' ') + field(d, QStringLiteral("Nome")), 30) +
           QStringLiteral("  CF: ") + listColumn(field(d, QStringLiteral("CodFisc")), 16) + QStringLiteral("  Tel. ") +
           field(d, QStringLiteral("Recapito"));
}

InvoiceFill articleImport(const QString& descrizione, const QString& prezzo, const QString& percIva, int line,
                          const QString& lineNature, const einvoice::VatRates& rates) {
    InvoiceFill out;
    if (line < 1 || line > kFatturaLines) return out;
    const RateCheck c = checkRate(trimmed(percIva), trimmed(lineNature), line, rates);
    flag(out, line, c.warning);
    // A zero rate comes in as no rate: the line needs its exemption nature.
    if (trimmed(lineNature).isEmpty()) flag(out, line, zeroRateWarning(trimmed(percIva), line, kNatureBeforeXml));
    out.fields.emplace_back(fatturaLineField(QStringLiteral("DescBene"), line), trimmed(descrizione));
    out.fields.emplace_back(fatturaLineField(QStringLiteral("PrezzoUni"), line), trimmed(prezzo));
    out.fields.emplace_back(fatturaLineField(QStringLiteral("PercIva"), line), c.rate);
    return out;
}

QString articleImportListLine(const Record& a) {
    return listColumn(field(a, QStringLiteral("Codice")), 30) + QStringLiteral("  ") +
           listColumn(field(a, QStringLiteral("Descrizione")), 45) + QStringLiteral("  Prezzo: ") +
           listColumn(field(a, QStringLiteral("Prezzo")), 15) + QStringLiteral("  Giacenza: ") +
           field(a, QStringLiteral("Giacenza"));
}

StockUpdate stockUpdate(const Record& article, const QString& quantity) {
    StockUpdate out(article);
    const QString q = trimmed(quantity).isEmpty() ? QStringLiteral("0") : trimmed(quantity);
    double qty = 0, stock = 0, cost = 0;
    if (!readNumber(q, &qty) || qty < 0) {
        out.message =
            QStringLiteral("Attenzione: la quantit\u00e0 da scaricare (%1) non \u00e8 un numero valido.").arg(q);
        return out;
    }
    const QString giacenza = field(article, QStringLiteral("Giacenza"));
    if (!readNumber(giacenza.isEmpty() ? QStringLiteral("0") : giacenza, &stock)) {
        out.message = QStringLiteral(
                          "Attenzione: la giacenza registrata dell'articolo (%1) non \u00e8 un numero "
                          "valido. La giacenza non \u00e8 stata aggiornata.")
                          .arg(giacenza);
        return out;
    }
    const QString costo = field(article, QStringLiteral("Costo"));
    if (!readNumber(costo.isEmpty() ? QStringLiteral("0") : costo, &cost)) {
        out.message = QStringLiteral(
                          "Attenzione: il costo registrato dell'articolo (%1) non \u00e8 un numero "
                          "valido. La giacenza non \u00e8 stata aggiornata.")
                          .arg(costo);
        return out;
    }
    if (qty > stock) {
        out.message = QStringLiteral(
            "Attenzione: la quantit\u00e0 da scaricare non pu\u00f2 essere superiore alla "
            "giacenza in magazzino.\n\r\n\rIndicare una quantit\u00e0 inferiore oppure "
            "utilizzare il pulsante per importare l'articolo senza aggiornare la giacenza.");
        return out;
    }
    const double remaining = static_cast<double>(static_cast<long double>(stock) - static_cast<long double>(qty));
    out.giacenza = numberText(remaining);
    double product = 0;
    readNumber(numberText(cost * remaining), &product);
    out.valore = formatAmount(Arrotonda(product, 2), 2);
    const int capacity = 15;
    if (out.giacenza.size() > capacity || out.valore.size() > capacity) {
        out.message = QStringLiteral(
                          "Attenzione: la nuova giacenza (%1) o il nuovo valore (%2) non entrano nella "
                          "scheda dell'articolo. La giacenza non \u00e8 stata aggiornata.")
                          .arg(out.giacenza, out.valore);
        return out;
    }
    out.article.set(QStringLiteral("Giacenza"), out.giacenza);
    out.article.set(QStringLiteral("Valore"), out.valore);
    out.ok = true;
    return out;
}

StockWrite writeStockUpdate(const QString& path, qint64 position, const QString& listLine, const QString& quantity) {
    StockWrite out;
    Archive archive(path, magazzinoLayout());
    Record article(magazzinoLayout());
    if (position < 1 || !archive.read(position, article) ||
        trimmed(articleImportListLine(article)) != trimmed(listLine)) {
        out.message = QStringLiteral(
            "Attenzione: l'articolo selezionato non \u00e8 pi\u00f9 quello in archivio. "
            "La giacenza non \u00e8 stata aggiornata: ripetere la ricerca.");
        return out;
    }
    out.update = stockUpdate(article, quantity);
    if (!out.update.ok) {
        out.message = out.update.message;
        return out;
    }
    if (archive.save(position, out.update.article) != position) {
        out.message = QStringLiteral("Attenzione: il sistema non permette di aggiornare la giacenza in archivio.");
        // A write refused for the limit on file sizes is no question of rights.
        if (lastSaveError(path) == EFBIG) {
            out.message += QStringLiteral("\n\r\n\r") + fileSizeLimitSentence();
        } else {
            out.message += QStringLiteral(
                "\n\r\n\rAccertarsi di possedere i privilegi di scrittura nella cartella di "
                "installazione del programma.");
        }
        return out;
    }
    out.ok = true;
    return out;
}

}  // namespace kv
