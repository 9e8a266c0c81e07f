#include "registries/magazzino_views.h"

#include <cmath>

#include "common/fixed_field.h"
#include "common/list_text.h"
#include "common/numbers.h"
#include "common/text.h"
#include "registries/magazzino_record.h"

namespace kv {
namespace {

QString field(const Record& r, const char* name) { return trimBlanks(r.get(QLatin1String(name))); }
QString at(const Record& r, int index) { return trimBlanks(r.get(index)); }
int indexOf(const char* name) { return magazzinoLayout().require(QLatin1String(name)); }

QString recordKey(const QString& code) { return code.isEmpty() ? QString() : QStringLiteral("codice %1").arg(code); }

}  // namespace

QString magazzinoLine(const Record& r) {
    static const int codice = indexOf("Codice"), marca = indexOf("Marca"), modello = indexOf("Modello"),
                     costo = indexOf("Costo"), giacenza = indexOf("Giacenza"), note = indexOf("Note");
    return listColumn(at(r, codice), 30) + QStringLiteral("  ") +
           listColumn(at(r, marca) + QLatin1Char(' ') + at(r, modello), 40) + QStringLiteral("  Costo: ") +
           listColumn(at(r, costo), 12) + QStringLiteral("  Giacenza: ") + listColumn(at(r, giacenza), 12) +
           QStringLiteral("  Note: ") + at(r, note);
}

ListVerdict sottoscortaVerdict(const Record& r) {
    static const int giacenza = indexOf("Giacenza"), sottoscorta = indexOf("Sottoscorta"), codice = indexOf("Codice");
    const QString stock = at(r, giacenza);
    double g = 0, s = 0;
    if (!readNumber(stock, &g))
        return ListVerdict::unreadable(QStringLiteral("Giacenza"), stock, recordKey(at(r, codice)));
    const QString minimum = at(r, sottoscorta);
    if (!readNumber(minimum, &s))
        return ListVerdict::unreadable(QStringLiteral("Avviso sottoscorta"), minimum, recordKey(at(r, codice)));
    return ListVerdict::listed(g <= s);
}

RecordList sottoscortaList(const QString& path) {
    return listRecords(path, magazzinoLayout(), sottoscortaVerdict, magazzinoLine);
}

QString sottoscortaCaption() { return QStringLiteral(" Materiali in esaurimento"); }
QString sottoscortaTitle() { return QStringLiteral("Materiali in esaurimento"); }

QString inventarioLine(const Record& r) {
    return listColumn(field(r, "Codice"), 30) + QStringLiteral("  ") +
           listColumn(field(r, "Marca") + QLatin1Char(' ') + field(r, "Modello"), 40) +
           QString::fromUtf8("  Costo: \u20ac ") + listColumn(field(r, "Costo"), 12) + QStringLiteral("  Giacenza: ") +
           listColumn(field(r, "Giacenza"), 12) + QString::fromUtf8("  Valore: \u20ac ") + field(r, "Valore");
}

InventarioMerce inventarioMerce(const QString& path, const QString& tipologia) {
    InventarioMerce out;
    const bool all = trimBlanks(tipologia).isEmpty();
    // The selection shown: every article, or the category as typed (trimmed),
    // whether or not any article holds it.
    out.titolo = all ? QStringLiteral("Tutti gli articoli in magazzino.") : trimBlanks(tipologia);
    const QString key = lowerAZ(tipologia);
    double sum = 0;
    out.list = listRecords(
        path, magazzinoLayout(),
        [&](const Record& r) {
            if (!all) {
                const QString category = field(r, "Tipologia");
                if (category.isEmpty() || !lowerAZ(category).contains(key)) return ListVerdict::listed(false);
            }
            const QString valore = field(r, "Valore");
            double v = 0;
            if (!readNumber(valore, &v) || !std::isfinite(v))
                // Listed, so that the user finds it; the total leaves it out.
                return ListVerdict::unreadable(QStringLiteral("Valore"), valore, recordKey(field(r, "Codice")), true);
            sum += v;
            return ListVerdict::listed(true);
        },
        inventarioLine);
    out.totale = QString::fromUtf8("\u20ac ") + NormalizzaImporto(numberText(sum), 4);
    return out;
}

QString inventarioCountText(int articles) {
    return QStringLiteral("Il presente inventario contiene %1 articoli.").arg(articles);
}

QString inventarioPrintTitle(const QString& titolo) {
    return QStringLiteral("Inventario merce - Tipologia: ") + trimBlanks(titolo);
}

QStringList inventarioPrintLines(const QStringList& lines, const QString& totale) {
    QStringList out = lines;
    out << QString(26, QLatin1Char('-')) << QStringLiteral("VALORE TOTALE: ") + trimBlanks(totale);
    return out;
}

const RegistryExport& magazzinoExport() {
#define KV_FIELD(name) [](const Record& r) { return field(r, name); }
    static const RegistryExport e = [] {
        RegistryExport x;
        x.caption = QStringLiteral(" Esporta magazzino autoricambi in Microsoft Excel");
        x.fileName = QStringLiteral("Magazzino.xls");
        x.worksheet = QStringLiteral("Magazzino Autoricambi");
        x.helpTitle = QStringLiteral("Esportazione archivio magazzino in Microsoft Excel.");
        const auto col = [&x](const char* name, const QString& header, int width, QString (*value)(const Record&)) {
            x.columns.push_back({QLatin1String(name), header, width, false, header, width, value});
        };
        col("colCodice", QStringLiteral("Codice articolo"), 250, KV_FIELD("Codice"));
        col("colTipologia", QStringLiteral("Tipologia"), 250, KV_FIELD("Tipologia"));
        col("colMarca", QStringLiteral("Marca"), 250, KV_FIELD("Marca"));
        col("colModello", QStringLiteral("Modello"), 250, KV_FIELD("Modello"));
        col("colDescrizione", QStringLiteral("Descrizione in fattura"), 400, KV_FIELD("Descrizione"));
        col("colAccessori", QStringLiteral("Accessori"), 400, KV_FIELD("Accessori"));
        col("colFornitore", QStringLiteral("Fornitore"), 250, KV_FIELD("Fornitore"));
        col("colRecapiti", QStringLiteral("Recapito preferenziale"), 250, KV_FIELD("Recapiti"));
        col("colData", QStringLiteral("Data acquisto"), 200, KV_FIELD("Data"));
        x.columns.push_back({QStringLiteral("colDocumento"), QStringLiteral("Estremi documento di acquisto"), 350,
                             false, QStringLiteral("Estremi documento acquisto"), 350, KV_FIELD("Documento")});
        col("colOrdine", QString::fromUtf8("Modalit\u00e0 ordine merce"), 350, KV_FIELD("Ordine"));
        col("colGiacenza", QStringLiteral("Giacenza"), 200, KV_FIELD("Giacenza"));
        col("colCosto", QStringLiteral("Costo"), 200, KV_FIELD("Costo"));
        col("colValore", QStringLiteral("Valore"), 200, KV_FIELD("Valore"));
        col("colPrezzo", QStringLiteral("Prezzo senza IVA"), 200, KV_FIELD("Prezzo"));
        col("colPercIva", QStringLiteral("Perc. IVA"), 150, KV_FIELD("PercIva"));
        col("colPrezzo_con_Iva", QStringLiteral("Prezzo con IVA"), 200, KV_FIELD("Prezzo_con_Iva"));
        col("colCollocazione", QStringLiteral("Collocazione in magazzino"), 350, KV_FIELD("Collocazione"));
        col("colConsumo", QStringLiteral("Consumo pneumatici"), 200, KV_FIELD("Consumo"));
        col("colAderenza", QStringLiteral("Aderenza pneumatici"), 200, KV_FIELD("Aderenza"));
        col("colRumore", QString::fromUtf8("Rumorosit\u00e0 pneumatici"), 200, KV_FIELD("Rumore"));
        col("colOnde", QStringLiteral("Onde nere pneumatici"), 200, KV_FIELD("Onde"));
        col("colNote", QStringLiteral("Note"), 400, KV_FIELD("Note"));
        return x;
    }();
#undef KV_FIELD
    return e;
}

QString magazzinoCardTitle() { return QStringLiteral("SCHEDA ARTICOLO"); }

CardPrintRows magazzinoCardRows(const std::function<QString(const QString&)>& text) {
    const auto t = [&text](const char* name) { return trimBlanks(text(QLatin1String(name))); };
    return {
        {QStringLiteral("Codice articolo:"), t("txtCodice")},
        {QStringLiteral("Tipologia:"), t("txtTipologia")},
        {QStringLiteral("Marca:"), t("txtMarca")},
        {QStringLiteral("Modello:"), t("txtModello")},
        {QStringLiteral("Descrizione in fattura:"), t("txtDescrizione")},
        {QStringLiteral("Accessori:"), t("txtAccessori")},
        {QStringLiteral("Fornitore:"), t("txtFornitore")},
        {QStringLiteral("Recapito preferenziale:"), t("txtRecapiti")},
        {QStringLiteral("Data acquisto:"), t("txtData")},
        {QStringLiteral("Documento acquisto:"), t("txtDocumento")},
        {QString::fromUtf8("Modalit\u00e0 ordine merce:"), t("txtOrdine")},
        {QStringLiteral("Giacenza:"), t("txtGiacenza")},
        {QStringLiteral("Costo:"), t("txtCosto")},
        {QStringLiteral("Valore (costo x giacenza):"), t("txtValore")},
        {QStringLiteral("Preavviso sottoscorta:"), PrintedText(t("txtSottoscorta")).caption(QStringLiteral(" giorni"))},
        {QStringLiteral("Prezzo:"), t("txtPrezzo")},
        {QStringLiteral("Aliquota IVA:"), t("txtPercIva")},
        {QStringLiteral("Prezzo con IVA:"), t("txtPrezzo_con_Iva")},
        {QStringLiteral("Collocazione in magazzino:"), t("txtCollocazione")},
        {QStringLiteral("Consumo pneumatici:"), t("memConsumo")},
        {QStringLiteral("Aderenza pneumatici:"), t("memAderenza")},
        {QString::fromUtf8("Rumorosit\u00e0 pneumatici:"), t("memRumore")},
        {QStringLiteral("Onde nere pneumatici:"), t("memOnde")},
        {QStringLiteral("Note:"), t("txtNote")},
    };
}

QUrl articleWebSearchUrl(const QString& marca, const QString& modello) {
    // Every character but the unreserved ones is percent-encoded, "&", "+" and
    // "=" included, so the words reach the engine as typed.
    const QString words = trimBlanks(marca) + QLatin1Char(' ') + trimBlanks(modello);
    QUrl url(QStringLiteral("https://www.example.com/search"));
    url.setQuery(QStringLiteral("q=") + QString::fromLatin1(QUrl::toPercentEncoding(words)), QUrl::StrictMode);
    return url;
}

QString webSearchEngineName() { return QStringLiteral("Example Search"); }

QString webSearchFailureText() {
    return QStringLiteral("Attenzione: il sistema non permette di collegarsi al motore di ricerca di ") +
           webSearchEngineName() +
           QStringLiteral(".\n\r\n\rAccertarsi che la propria connessione a Internet funzioni correttamente.");
}

}  // namespace kv
