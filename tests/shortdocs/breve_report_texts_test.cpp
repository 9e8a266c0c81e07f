// The texts of the printed page of the 30-line documents, from the controls'
// texts as the form would give them.
#include <gtest/gtest.h>

#include <QHash>

#include "shortdocs/breve_report_texts.h"

using namespace kv;

namespace {

using Controls = QHash<QString, QString>;

QHash<QString, QString> texts(BreveKind kind, const Controls& controls) {
    QHash<QString, QString> out;
    const auto pairs =
        breveReportTexts(breveTwin(kind), [&controls](const QString& name) { return controls.value(name); });
    for (const auto& p : pairs) {
        EXPECT_FALSE(out.contains(p.first)) << p.first.toStdString() << " filled twice";
        out.insert(p.first, p.second);
    }
    return out;
}

TEST(BreveReportTexts, CaptionsAndConditionalParts) {
    struct Case {
        const char* what;
        Controls controls;
        const char* object;
        const char* expected;
    };
    const Case cases[] = {
        {"number trimmed after its caption", {{"txtNumFatt", " \t27 "}}, "txtNumFatt", "Preventivo n. 27"},
        {"date", {{"txtData", "01/02/2026"}}, "txtData", "Data emissione:  01/02/2026"},
        {"customer without tax code", {}, "txtCodFiscCliente", ""},
        {"customer without VAT number", {{"txtCodFiscCliente", "RSSMRA"}}, "txtIvaCliente", ""},
        {"customer's tax code", {{"txtCodFiscCliente", " RSSMRA "}}, "txtCodFiscCliente", "C.F. RSSMRA"},
        {"customer's VAT number", {{"txtIvaCliente", "012"}}, "txtIvaCliente", "P.IVA: 012"},
        {"issuer's numbers print their captions when empty", {}, "txtIvaDitta", "P.IVA:   C.F. "},
        {"issuer's numbers", {{"txtIvaDitta", "1"}, {"txtCodFiscDitta", "2"}}, "txtIvaDitta", "P.IVA: 1  C.F. 2"},
        {"postcode missing", {{"txtCittaCliente", "Roma"}, {"txtProvCliente", "RM"}}, "txtCittaCliente", " Roma RM"},
        {"province missing", {{"txtCapDitta", "00100"}, {"txtCittaDitta", "Roma"}}, "txtCittaDitta", "00100 Roma "},
        {"empty payment", {}, "txtPagamento", "Pagamento: "},
        {"bank", {{"txtBanca", "Banca & C. <1>"}}, "txtBanca", "Banca d'appoggio: Banca & C. <1>"},
        {"empty IBAN", {}, "txtIban", "IBAN: "},
        {"notes", {{"txtNote", "[DATE]"}}, "txtNote", "Note: [DATE]"},
        {"empty vehicle label", {}, "txtVeicolo", "Tipo veicolo:  "},
        {"chassis", {{"memColore", "ZFA123"}}, "txtColore", "Telaio:  ZFA123"},
        {"plate", {{"memTarga", "AB123CD"}}, "txtTarga", "Targa:  AB123CD"},
        {"totals print as shown", {{"txtTotFattura", "1.234,5"}}, "txtTotFattura", "1.234,5"},
        {"VAT rate without a sign", {{"txtPercIva", "22"}}, "txtPercIva", "22"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(texts(BreveKind::Preventivo, c.controls).value(QLatin1String(c.object), QStringLiteral("<absent>")),
                  QString::fromUtf8(c.expected));
    }
}

TEST(BreveReportTexts, TheTransportDocumentPrintsItsOwnBlock) {
    const QHash<QString, QString> t =
        texts(BreveKind::DDT, {{"txtNumFatt", "8"}, {"memPorto", " Franco "}, {"memCausale", "Vendita"}});
    EXPECT_EQ(t.value(QStringLiteral("txtNumFatt")), QStringLiteral("Documento di Trasporto n. 8"));
    EXPECT_EQ(t.value(QStringLiteral("txtPorto")), QStringLiteral("Porto:  Franco"));
    EXPECT_EQ(t.value(QStringLiteral("txtCausale")), QStringLiteral("Causale del trasporto:  Vendita"));
    EXPECT_EQ(t.value(QStringLiteral("txtVettore")), QStringLiteral("Vettore:  "));
    EXPECT_EQ(t.value(QStringLiteral("txtDestinazione")), QStringLiteral("Destinazione merce:  "));
    EXPECT_EQ(t.value(QStringLiteral("txtAspetto")), QStringLiteral("Aspetto esteriore dei beni:  "));
    EXPECT_EQ(t.value(QStringLiteral("txtOraPartenza")), QStringLiteral("Inizio trasporto:  "));
    EXPECT_EQ(t.value(QStringLiteral("txtOraConsegna")), QStringLiteral("Consegna:  "));
    // No vehicle on a transport document, no transport on an estimate.
    EXPECT_FALSE(t.contains(QStringLiteral("txtTarga")));
    EXPECT_FALSE(texts(BreveKind::Preventivo, {}).contains(QStringLiteral("txtPorto")));
}

TEST(BreveReportTexts, EachLinePrintsInItsOwnRowWithoutTheExemptionTick) {
    for (BreveKind kind : {BreveKind::Preventivo, BreveKind::DDT}) {
        const QHash<QString, QString> t = texts(kind, {{"txtQuant05", " 3 "},
                                                       {"txtCodice05", "F-1"},
                                                       {"txtDesc05", "Filtro  olio"},
                                                       {"txtPrezzo05", "10,00"},
                                                       {"txtPercSconto05", "5"},
                                                       {"txtImporto05", "28,50"},
                                                       {"txtDesc30", "ultima"}});
        for (const char* column : {"Quant", "Codice", "Desc", "Prezzo", "PercSconto", "Importo"})
            for (int line = 1; line <= 4; ++line)
                EXPECT_EQ(t.value(QStringLiteral("txt") + breveLineField(QLatin1String(column), line), "<absent>"),
                          QString());
        EXPECT_EQ(t.value(QStringLiteral("txtQuant05")), QStringLiteral("3"));
        EXPECT_EQ(t.value(QStringLiteral("txtDesc05")), QStringLiteral("Filtro  olio"));
        EXPECT_EQ(t.value(QStringLiteral("txtImporto05")), QStringLiteral("28,50"));
        EXPECT_EQ(t.value(QStringLiteral("txtDesc30")), QStringLiteral("ultima"));
        EXPECT_FALSE(t.contains(QStringLiteral("txtEs05")));
        EXPECT_FALSE(t.contains(QStringLiteral("txtSaldata")));
        // 18 header texts, 180 line cells, 6 totals and the block.
        EXPECT_EQ(t.size(), 18 + 180 + 6 + breveTwin(kind).block.size());
    }
}

}  // namespace
