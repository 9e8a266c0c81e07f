#include "shortdocs/breve_report_texts.h"

#include <iterator>

#include "common/text.h"

namespace kv {
namespace {

// The document's own block as printed: the caption before each hidden label's
// text, in stored order.
struct BlockCaption {
    const char* field;
    const char* caption;
};
const BlockCaption kVehicle[] = {
    {"Veicolo", "Tipo veicolo:  "},
    {"Marca", "Marca e modello:  "},
    {"Colore", "Telaio:  "},
    {"Immatricolazione", "Data immatricolazione:  "},
    {"Alimentazione", "Alimentazione:  "},
    {"Targa", "Targa:  "},
};
const BlockCaption kTransport[] = {
    {"Vettore", "Vettore:  "},
    {"Destinazione", "Destinazione merce:  "},
    {"Causale", "Causale del trasporto:  "},
    {"Aspetto", "Aspetto esteriore dei beni:  "},
    {"OraPartenza", "Inizio trasporto:  "},
    {"OraConsegna", "Consegna:  "},
    {"Porto", "Porto:  "},
};

}  // namespace

QList<QPair<QString, PrintedText>> breveReportTexts(const BreveTwin& twin,
                                                    const std::function<QString(const QString&)>& control) {
    const auto t = [&control](const char* name) { return trimmed(control(QLatin1String(name))); };
    const auto place = [&t](const char* cap, const char* city, const char* prov) {
        return t(cap) + QLatin1Char(' ') + t(city) + QLatin1Char(' ') + t(prov);
    };
    const bool ddt = twin.kind == BreveKind::DDT;
    QList<QPair<QString, PrintedText>> out;
    const auto set = [&out](const char* object, const PrintedText& text) { out.append({QLatin1String(object), text}); };
    const auto captioned = [&t](const char* caption, const char* value) {
        return PrintedText::captioned(QString::fromUtf8(caption), t(value));
    };

    set("txtNumFatt",
        ddt ? captioned("Documento di Trasporto n. ", "txtNumFatt") : captioned("Preventivo n. ", "txtNumFatt"));
    set("txtData", captioned("Data emissione:  ", "txtData"));
    set("txtDitta", t("txtDitta"));
    set("txtViaDitta", t("txtViaDitta"));
    set("txtCittaDitta", place("txtCapDitta", "txtCittaDitta", "txtProvDitta"));
    // The issuer's numbers print with their captions also when empty; the
    // customer's only when given.
    set("txtIvaDitta",
        captioned("P.IVA: ", "txtIvaDitta").caption(QStringLiteral("  C.F. ")).value(t("txtCodFiscDitta")));
    set("txtLibero01", t("txtLibero01"));
    set("txtLibero02", t("txtLibero02"));
    set("txtCliente", t("txtCliente"));
    set("txtViaCliente", t("txtViaCliente"));
    set("txtCittaCliente", place("txtCapCliente", "txtCittaCliente", "txtProvCliente"));
    const QString codFisc = t("txtCodFiscCliente"), iva = t("txtIvaCliente");
    set("txtCodFiscCliente", codFisc.isEmpty() ? PrintedText() : captioned("C.F. ", "txtCodFiscCliente"));
    set("txtIvaCliente", iva.isEmpty() ? PrintedText() : captioned("P.IVA: ", "txtIvaCliente"));
    set("txtRiferimenti", t("txtRiferimenti"));
    set("txtPagamento", captioned("Pagamento: ", "txtPagamento"));
    set("txtBanca", captioned("Banca d'appoggio: ", "txtBanca"));
    set("txtIban", captioned("IBAN: ", "txtIban"));
    set("txtNote", captioned("Note: ", "txtNote"));

    // The lines column by column; the exemption tick has no column.
    for (const QString& column : breveLineColumns()) {
        if (column == QLatin1String("Es")) continue;
        for (int line = 1; line <= kBreveLines; ++line) {
            const QString name = QStringLiteral("txt") + breveLineField(column, line);
            out.append({name, trimmed(control(name))});
        }
    }
    for (const char* total :
         {"txtTotImponibile", "txtPercIva", "txtTotImposta", "txtTotIva", "txtTotEsente", "txtTotFattura"})
        set(total, t(total));

    // The vehicle or transport block, from the form's hidden labels.
    const BlockCaption* first = ddt ? std::begin(kTransport) : std::begin(kVehicle);
    const BlockCaption* last = ddt ? std::end(kTransport) : std::end(kVehicle);
    for (const BlockCaption* b = first; b != last; ++b)
        out.append({QStringLiteral("txt") + QLatin1String(b->field),
                    PrintedText::captioned(QString::fromUtf8(b->caption),
                                           trimmed(control(QStringLiteral("mem") + QLatin1String(b->field))))});
    return out;
}

QString brevePdfFile(BreveKind kind) {
    return kind == BreveKind::DDT ? QStringLiteral("DDT.pdf") : QStringLiteral("Preventivo.pdf");
}

QString brevePdfTitle(BreveKind kind) {
    return kind == BreveKind::DDT ? QStringLiteral("DDT") : QStringLiteral("Preventivo");
}

}  // namespace kv
