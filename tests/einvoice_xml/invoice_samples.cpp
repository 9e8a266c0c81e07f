#include "einvoice_xml/invoice_samples.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QXmlStreamReader>

#include "common/numbers.h"
#include "common/text.h"
#include "dialogs/checks.h"
#include "einvoice/fattura_totals.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::einvoice;

namespace kvtest {

QString vatNumber(const QString& ten) {
    for (int d = 0; d <= 9; ++d) {
        const QString v = ten + QString::number(d);
        if (ControllaPartitaIva(v)) return v;
    }
    return {};
}

QString taxCode(const QString& fifteen) {
    for (char c = 'A'; c <= 'Z'; ++c) {
        const QString v = fifteen + QLatin1Char(c);
        if (ControllaCodiceFiscale(v)) return v;
    }
    return {};
}

void setLine(InvoiceData& d, int k, const QString& quant, const QString& desc, const QString& price,
             const QString& discount, const QString& rate, const QString& nature) {
    InvoiceLine& l = d.line(k);
    l.quant.text = quant;
    l.descBene.text = desc;
    l.prezzoUni.text = price;
    l.percSconto.text = discount;
    l.percIva.text = rate;
    l.esenz.text = nature;
    l.imponibile.text.clear();
    l.prezzoTot.text.clear();
}

void computeTotals(InvoiceData& d) {
    // The totals command's own arithmetic (tested on its worked examples apart), so
    // that a table invoice holds what the form computes for it.
    std::vector<FatturaLineTexts> texts;
    for (const InvoiceLine& l : d.lines)
        texts.push_back({l.quant.text, l.prezzoUni.text, l.percSconto.text, l.percIva.text, QString(), QString()});
    const FatturaTotals t = computeFatturaTotals(texts);
    EXPECT_TRUE(t.ok) << t.message.toStdString();
    for (size_t i = 0; i < d.lines.size() && i < t.lines.size(); ++i) {
        InvoiceLine& l = d.lines[i];
        l.quant.text = t.lines[i].quant;
        l.prezzoUni.text = t.lines[i].prezzoUni;
        l.imponibile.text = t.lines[i].imponibile;
        l.prezzoTot.text = t.lines[i].prezzoTot;
    }
    d.totFattura.text = t.totFattura;
}

namespace {

InvoiceData makeBaseInvoice() {
    InvoiceData d;
    d.numero.text = QStringLiteral("00012");
    d.data.text = QStringLiteral("15/03/2024");
    d.denominazioneDitta.text = QStringLiteral("Officina Meccanica Bruni S.r.l.");
    d.idCodiceDitta.text = vatNumber(QStringLiteral("0123456789"));
    d.codFiscDitta.text = d.idCodiceDitta.text;
    d.indirizzoDitta.text = QStringLiteral("Via dei Mille 12");
    d.comuneDitta.text = QStringLiteral("Bologna");
    d.capDitta.text = QStringLiteral("40121");
    d.provDitta.text = QStringLiteral("BO - Bologna");
    d.denominazioneCliente.text = QStringLiteral("Trasporti Verdi S.p.A.");
    d.idCodiceCliente.text = vatNumber(QStringLiteral("0765432109"));
    d.chkCodiceDest.on = true;
    d.chkPecDest.on = false;
    d.codiceDest.text = QStringLiteral("ABC1234");
    d.indirizzoCliente.text = QStringLiteral("Via Emilia 200");
    d.comuneCliente.text = QStringLiteral("Modena");
    d.capCliente.text = QStringLiteral("41121");
    d.provCliente.text = QStringLiteral("MO");
    setLine(d, 1, QStringLiteral("2,00"), QStringLiteral("Tagliando completo"), QStringLiteral("85,00"), QString(),
            QStringLiteral("22,00"));
    computeTotals(d);
    d.codFiscTra.text = d.codFiscDitta.text;
    d.progressivo.text = QStringLiteral("00012");
    return d;
}

}  // namespace

// Made once: an invoice's hundreds of texts take a while to make under the
// sanitizers, and the tables start from this one by the thousand. Each caller gets
// its own copy (the texts are shared until one is changed).
kv::einvoice::Field* invoiceField(InvoiceData& d, const QString& id) {
    kv::einvoice::Field* found = nullptr;
    d.forEachField([&](kv::einvoice::Field& f) {
        if (!found && f.id == id) found = &f;
    });
    return found;
}

InvoiceData baseInvoice() {
    static const InvoiceData base = makeBaseInvoice();
    return base;
}

namespace {

void privateCustomer(InvoiceData& d) {
    d.chkDenominazioneCliente.on = false;
    d.chkCognomeCliente.on = true;
    d.denominazioneCliente.text.clear();
    d.cognomeCliente.text = QStringLiteral("Rossi");
    d.nomeCliente.text = QStringLiteral("Mario");
    d.idCodiceCliente.text.clear();
    d.codFiscCliente.text = QStringLiteral("RSSMRA80A01H501U");
}

void byPec(InvoiceData& d, const QString& pec) {
    d.chkCodiceDest.on = false;
    d.chkPecDest.on = true;
    d.codiceDest.text.clear();
    d.pecDest.text = pec;
}

}  // namespace

std::map<QString, InvoiceData> invoiceTable() {
    std::map<QString, InvoiceData> t;

    // 1. The plain one: a company to a company, one line, recipient code.
    t["01_company_code"] = baseInvoice();

    // 2. A private customer by PEC, the three rates and discounts.
    {
        InvoiceData d = baseInvoice();
        privateCustomer(d);
        byPec(d, QStringLiteral("mario.rossi@pec.example.it"));
        setLine(d, 1, QStringLiteral("4,00"), QStringLiteral("Olio motore 5W30"), QStringLiteral("12,50"),
                QStringLiteral("10,00"), QStringLiteral("22,00"));
        setLine(d, 2, QStringLiteral("1,00"), QStringLiteral("Revisione ministeriale"), QStringLiteral("66,88"),
                QString(), QStringLiteral("10,00"));
        setLine(d, 3, QStringLiteral("3,00"), QStringLiteral("Libretti manutenzione"), QStringLiteral("2,3456"),
                QStringLiteral("12,50"), QStringLiteral("5,00"));
        computeTotals(d);
        t["02_private_pec_three_rates"] = d;
    }

    // 3. A foreign customer: foreign VAT id, postcode 00000, no province, the code
    //    "XXXXXXX" of customers abroad, an intra-community supply.
    {
        InvoiceData d = baseInvoice();
        d.denominazioneCliente.text = QStringLiteral("Autohaus Müller GmbH");
        d.idCodiceCliente.text = QStringLiteral("DE123456789");
        d.paeseCliente.text = QStringLiteral("DE - Germania");
        d.nazioneCliente.text = QStringLiteral("DE - Germania");
        d.indirizzoCliente.text = QStringLiteral("Königstraße 5");
        d.comuneCliente.text = QStringLiteral("Stuttgart");
        d.capCliente.text = QStringLiteral("00000");
        d.provCliente.text.clear();
        d.codiceDest.text = QStringLiteral("XXXXXXX");
        setLine(d, 1, QStringLiteral("4,00"), QStringLiteral("Pneumatici invernali 205/55 R16"),
                QStringLiteral("95,00"), QString(), QString(), QStringLiteral("N3.2"));
        d.repRifeNatura[4].text = QStringLiteral("Art. 41 D.L. 331/93");
        computeTotals(d);
        t["03_foreign_customer"] = d;
    }

    // 4. Exempt lines of several natures beside a taxed one, with references and the
    //    VAT collectability.
    {
        InvoiceData d = baseInvoice();
        setLine(d, 1, QStringLiteral("1,00"), QStringLiteral("Sostituzione frizione"), QStringLiteral("420,00"),
                QString(), QStringLiteral("22,00"));
        setLine(d, 2, QStringLiteral("1,00"), QStringLiteral("Anticipazione tassa di proprietà"),
                QStringLiteral("180,50"), QString(), QString(), QStringLiteral("N1"));
        setLine(d, 3, QStringLiteral("1,00"), QStringLiteral("Servizio fuori campo"), QStringLiteral("50,00"),
                QString(), QString(), QStringLiteral("N2.1"));
        setLine(d, 4, QStringLiteral("2,00"), QStringLiteral("Prestazione esente"), QStringLiteral("30,00"), QString(),
                QString(), QStringLiteral("N4"));
        setLine(d, 5, QStringLiteral("1,00"), QStringLiteral("Rottami ferrosi"), QStringLiteral("12,00"), QString(),
                QString(), QStringLiteral("N6.1"));
        setLine(d, 6, QStringLiteral("1,00"), QStringLiteral("Altro rottame"), QStringLiteral("8,00"), QString(),
                QString(), QStringLiteral("N6.1"));
        d.repEsigibilita[0].text = QStringLiteral("I - Esigibilità immediata");
        d.repRifeAliquota[0].text = QStringLiteral("Art. 16 DPR 633/72");
        d.repRifeNatura[0].text = QStringLiteral("Escluse ex art. 15 DPR 633/72");
        d.repRifeNatura[9].text = QStringLiteral("Esente art. 10 DPR 633/72");
        d.repRifeNatura[11].text = QStringLiteral("Inversione contabile art. 74 c. 7 e 8");
        computeTotals(d);
        t["04_natures"] = d;
    }

    // 5. A flat-rate owner named by surname and first name, stamp duty, nature N2.2.
    {
        InvoiceData d = baseInvoice();
        d.optDenominazioneDitta.on = false;
        d.optCognomeDitta.on = true;
        d.cognomeDitta.text = QStringLiteral("Bruni");
        d.nomeDitta.text = QStringLiteral("Nicolò");
        d.codFiscDitta.text = taxCode(QStringLiteral("BRNNCL75C12A944"));
        d.regimeFiscaleDitta.text = QStringLiteral("RF19 - Regime forfettario");
        d.codFiscTra.text = d.codFiscDitta.text;
        setLine(d, 1, QStringLiteral("1,00"), QStringLiteral("Riparazione impianto elettrico"),
                QStringLiteral("150,00"), QString(), QString(), QStringLiteral("N2.2"));
        d.repRifeNatura[2].text = QStringLiteral("Regime forfettario art. 1 c. 54-89 L. 190/2014");
        d.importoBollo.text = QStringLiteral("2,00");
        d.causale.text = QStringLiteral("Operazione senza applicazione dell'IVA");
        computeTotals(d);
        t["05_owner_stamp_duty"] = d;
    }

    // 6. Transport document and payment by bank transfer with IBAN and payee.
    {
        InvoiceData d = baseInvoice();
        d.numeroDDT.text = QStringLiteral("DDT2024/118");
        d.dataDDT.text = QStringLiteral("10/03/2024");
        d.condizioniPagamento.text = QStringLiteral("TP02 - Pagamento completo");
        d.modalitaPagamento.text = QStringLiteral("MP05 - Bonifico");
        d.importoPagamento.text = QStringLiteral("207,40");
        d.iban.text = QStringLiteral("IT60X0542811101000000123456");
        d.beneficiario.text = QStringLiteral("Officina Meccanica Bruni S.r.l.");
        t["06_ddt_payment_iban"] = d;
    }

    // 7. Texts holding & < > " and accented letters, Windows-1252 punctuation, all
    //    the optional groups.
    {
        InvoiceData d = baseInvoice();
        d.denominazioneDitta.text = QStringLiteral("Bruni & Figli <Officina> \"Il Motore\"");
        d.denominazioneCliente.text = QString::fromUtf8("Società Agricola Né & Più");
        d.indirizzoCliente.text = QString::fromUtf8("Via dell'Università 7");
        d.comuneCliente.text = QString::fromUtf8("Forlì");
        d.provCliente.text = QStringLiteral("FC");
        d.telefonoDitta.text = QStringLiteral("051 123456");
        d.emailDitta.text = QStringLiteral("info@officinabruni.example.it");
        d.ufficioDitta.text = QStringLiteral("BO - Bologna");
        d.numeroREADitta.text = QStringLiteral("BO-123456");
        d.capitaleSociale.text = QStringLiteral("10000,00");
        d.socioUnico.text = QStringLiteral("SM - Più soci");
        d.statoLiquidazioneDitta.text = QString::fromUtf8("LN - La società NON è in stato di liquidazione");
        setLine(d, 1, QStringLiteral("2,00"),
                QString::fromUtf8("Pneumatici \"Estate\" <205/55> & cerchi – più "
                                  "equilibratura à è é ì ò ù"),
                QStringLiteral("89,90"), QStringLiteral("5,00"), QStringLiteral("22,00"));
        setLine(d, 2, QStringLiteral("1,00"), QString::fromUtf8("Manodopera “urgente” … 2 h"), QStringLiteral("70,00"),
                QString(), QStringLiteral("22,00"));
        setLine(d, 3, QStringLiteral("1,00"), QStringLiteral("Diritti di agenzia"), QStringLiteral("16,00"), QString(),
                QString(), QStringLiteral("N1"));
        d.repRifeAliquota[0].text = QStringLiteral("Art. 16 <c.1> & seguenti");
        d.repEsigibilita[0].text = QString::fromUtf8("D - Esigibilità differita");
        d.importoBollo.text = QStringLiteral("2,00");
        d.causale.text = QString::fromUtf8("Prezzo in € concordato – vedi “preventivo” n. 7 & allegati <A>");
        d.numeroDDT.text = QStringLiteral("118");
        d.dataDDT.text = QStringLiteral("5/3/2024");
        d.condizioniPagamento.text = QStringLiteral("TP02 - Pagamento completo");
        d.modalitaPagamento.text = QStringLiteral("MP05 - Bonifico");
        d.iban.text = QStringLiteral("IT60X0542811101000000123456");
        computeTotals(d);
        d.importoPagamento.text = d.totFattura.text;
        t["07_special_texts"] = d;
    }

    // 8. Fifty lines, every one used.
    {
        InvoiceData d = baseInvoice();
        const char* rates[] = {"22,00", "10,00", "5,00"};
        for (int k = 1; k <= 50; ++k) {
            const bool exempt = k % 7 == 0;
            setLine(d, k, QString::number(k % 4 + 1) + QStringLiteral(",00"),
                    QStringLiteral("Ricambio codice R%1").arg(k, 3, 10, QLatin1Char('0')),
                    QString::number(k * 3) + QStringLiteral(",75"), k % 5 == 0 ? QStringLiteral("7,50") : QString(),
                    exempt ? QString() : QString::fromLatin1(rates[k % 3]), exempt ? QStringLiteral("N4") : QString());
        }
        computeTotals(d);
        t["08_fifty_lines"] = d;
    }

    // 9. A credit note with a negative line.
    {
        InvoiceData d = baseInvoice();
        d.tipoDocumento.text = QStringLiteral("TD04 - Nota di credito");
        setLine(d, 1, QStringLiteral("1,00"), QStringLiteral("Storno parziale fattura 00011"), QStringLiteral("100,00"),
                QString(), QStringLiteral("22,00"));
        setLine(d, 2, QStringLiteral("1,00"), QStringLiteral("Abbuono"), QStringLiteral("-2,345"), QString(),
                QStringLiteral("22,00"));
        computeTotals(d);
        t["09_credit_note_negative"] = d;
    }

    // 10. Taxes that come to zero: a tiny taxed amount, and amounts that cancel.
    {
        InvoiceData d = baseInvoice();
        setLine(d, 1, QStringLiteral("1,00"), QStringLiteral("Guarnizione"), QStringLiteral("0,02"), QString(),
                QStringLiteral("22,00"));
        setLine(d, 2, QStringLiteral("1,00"), QStringLiteral("Reso ricambio"), QStringLiteral("10,00"), QString(),
                QStringLiteral("10,00"));
        setLine(d, 3, QStringLiteral("1,00"), QStringLiteral("Storno reso"), QStringLiteral("-10,00"), QString(),
                QStringLiteral("10,00"));
        computeTotals(d);
        t["10_zero_taxes"] = d;
    }

    // 11. Used lines with gaps, a rate typed "22" and two equal configured rates
    //     (checked with their own rate table by the tests).
    {
        InvoiceData d = baseInvoice();
        setLine(d, 1, QStringLiteral("1"), QStringLiteral("Controllo freni"), QStringLiteral("40"), QString(),
                QStringLiteral("22"));
        setLine(d, 2, QStringLiteral("2,00"), QStringLiteral("Pastiglie"), QStringLiteral("35,00"), QString(),
                QStringLiteral("10,00"));
        setLine(d, 5, QStringLiteral("1000"), QStringLiteral("Fascette"), QStringLiteral("0,05"), QString(),
                QStringLiteral("22,00"));
        computeTotals(d);
        d.line(5).quant.text = QStringLiteral("1000");
        t["11_gaps_and_rate_texts"] = d;
    }

    // 12. A customer with VAT number, tax code and province; an issuer that is a
    //     person with a 16-character tax code; e-mail only in the contacts.
    {
        InvoiceData d = baseInvoice();
        d.codFiscDitta.text = taxCode(QStringLiteral("VRDGPP70E15F205"));
        d.codFiscTra.text = d.codFiscDitta.text;
        d.emailDitta.text = QStringLiteral("g.verdi@example.it");
        d.codFiscCliente.text = vatNumber(QStringLiteral("0765432109"));
        d.progressivo.text = QStringLiteral("A0B12");
        setLine(d, 1, QStringLiteral("1,50"), QStringLiteral("Ore di manodopera"), QStringLiteral("38,0000"),
                QStringLiteral("0,00"), QStringLiteral("22,00"));
        computeTotals(d);
        t["12_both_identifiers"] = d;
    }

    // 13. Lines at each of three configured rates, 22,00, 10,00 and 4,00 (checked with
    //     their own rate table by the tests), two of them at the third rate: every row
    //     of the summary has a taxable amount and a tax of its own, so that lines put
    //     in another rate's row change the file.
    //     22,00: 170,00, tax 37,40; 10,00: 37,20, tax 3,72; 4,00: 480,00 + 95,50 =
    //     575,50, tax 23,02; invoice total 207,40 + 40,92 + 499,20 + 99,32 = 846,84.
    {
        InvoiceData d = baseInvoice();
        setLine(d, 1, QStringLiteral("2,00"), QStringLiteral("Tagliando completo"), QStringLiteral("85,00"), QString(),
                QStringLiteral("22,00"));
        setLine(d, 2, QStringLiteral("1,00"), QStringLiteral("Adattamento comandi di guida"), QStringLiteral("480,00"),
                QString(), QStringLiteral("4,00"));
        setLine(d, 3, QStringLiteral("3,00"), QStringLiteral("Lampade alogene"), QStringLiteral("12,40"), QString(),
                QStringLiteral("10,00"));
        setLine(d, 4, QStringLiteral("1,00"), QStringLiteral("Pomello al volante"), QStringLiteral("95,50"), QString(),
                QStringLiteral("4,00"));
        computeTotals(d);
        t["13_three_configured_rates"] = d;
    }

    // 14. Amounts that fall exactly on half a cent. 5 x 0,625 = 3,125 and 7 x 3,125 =
    //     21,875 are exact in binary (25/8 and 175/8), and so are their taxes 0,3125
    //     and 4,8125 and the invoice total 3,4375 + 26,6875 = 30,125 (241/8): the lines
    //     keep their three decimals, and the summary rows (3,13 and 21,88) and the
    //     invoice total (30,13) round the half cent up, where rounding half to even
    //     would give 3,12 and 30,12 and rounding toward zero 3,12, 21,87 and 30,12.
    {
        InvoiceData d = baseInvoice();
        setLine(d, 1, QStringLiteral("5,00"), QStringLiteral("Fascette fermacavo"), QStringLiteral("0,625"), QString(),
                QStringLiteral("10,00"));
        setLine(d, 2, QStringLiteral("7,00"), QStringLiteral("Viti autofilettanti"), QStringLiteral("3,125"), QString(),
                QStringLiteral("22,00"));
        computeTotals(d);
        t["14_half_cent"] = d;
    }
    return t;
}

VatRates ratesFor(const QString& name) {
    VatRates r;
    if (name == QLatin1String("11_gaps_and_rate_texts"))
        r.rate = {QStringLiteral("22,00"), QStringLiteral("10,00"), QStringLiteral("10,00")};
    if (name == QLatin1String("13_three_configured_rates"))
        r.rate = {QStringLiteral("22,00"), QStringLiteral("10,00"), QStringLiteral("4,00")};
    return r;
}

// The official samples' first invoice, built as the form would hold it.
InvoiceData sampleInvoice(bool second) {
    InvoiceData d;
    d.codFiscTra.text = QStringLiteral("01234567890");
    d.progressivo.text = QStringLiteral("00001");
    d.denominazioneDitta.text = QStringLiteral("SOCIETA' ALPHA SRL");
    d.idCodiceDitta.text = QStringLiteral("01234567890");
    d.codFiscDitta.text = QStringLiteral("01234567890");
    d.regimeFiscaleDitta.text =
        second ? QStringLiteral("RF01 - Regime Ordinario") : QStringLiteral("RF19 - Forfettario");
    d.indirizzoDitta.text = QStringLiteral("VIALE ROMA 543");
    d.capDitta.text = QStringLiteral("07100");
    d.comuneDitta.text = QStringLiteral("SASSARI");
    d.provDitta.text = QStringLiteral("SS - Sassari");
    d.codFiscCliente.text = QStringLiteral("09876543210");
    d.denominazioneCliente.text = second ? QStringLiteral("BETA GAMMA") : QStringLiteral("DITTA BETA");
    d.indirizzoCliente.text = QStringLiteral("VIA TORINO 38-B");
    d.capCliente.text = QStringLiteral("00145");
    d.comuneCliente.text = QStringLiteral("ROMA");
    d.provCliente.text = QStringLiteral("RM");
    if (second) {
        d.pecDest.text = QStringLiteral("betagamma@pec.it");
    } else {
        d.chkCodiceDest.on = true;
        d.chkPecDest.on = false;
        d.codiceDest.text = QStringLiteral("ABC1234");
    }
    d.data.text = QStringLiteral("18/12/2014");
    d.numero.text = QStringLiteral("123");
    d.causale.text = QStringLiteral(
        "LA FATTURA FA RIFERIMENTO AD UNA OPERAZIONE AAAA BBBBBBBBBBBBBBBBBB CCC DDDDDDDDDDDDDDD E "
        "FFFFFFFFFFFFFFFFFFFF "
        "GGGGGGGGGG HHHHHHH II LLLLLLLLLLLLLLLLL MMM NNNNN OO PPPPPPPPPPP QQQQ RRRR SSSSSSSSSSSSSS");
    if (second) {
        setLine(d, 1, QStringLiteral("5,00"),
                QStringLiteral("LA DESCRIZIONE DELLA FORNITURA PUO' SUPERARE I CENTO CARATTERI CHE RAPPRESENTAVANO IL "
                               "PRECEDENTE LIMITE DIMENSIONALE. TALE LIMITE NELLA NUOVA VERSIONE E' STATO PORTATO A "
                               "MILLE CARATTERI"),
                QStringLiteral("1,00"), QString(), QStringLiteral("22,00"));
        setLine(d, 2, QStringLiteral("10,00"), QStringLiteral("FORNITURE VARIE PER UFFICIO"), QStringLiteral("2,00"),
                QString(), QStringLiteral("22,00"));
    } else {
        setLine(d, 1, QStringLiteral("5,00"), QStringLiteral("DESCRIZIONE DELLA FORNITURA"), QStringLiteral("1,00"),
                QString(), QStringLiteral("22,00"));
    }
    computeTotals(d);
    d.repEsigibilita[0].text =
        second ? QString::fromUtf8("D - Esigibilità differita") : QString::fromUtf8("I - Esigibilità immediata");
    d.condizioniPagamento.text = QStringLiteral("TP01 - Pagamento a rate");
    d.modalitaPagamento.text = QStringLiteral("MP01 - Contanti");
    d.importoPagamento.text = d.totFattura.text;
    return d;
}

QString schemaPath() {
    return QStringLiteral(KAVELTO_FATTURAPA) + QStringLiteral("/Schema_del_file_xml_FatturaPA_v1.2.2.xsd");
}

QSet<QString> schemaEnumeration(const QString& type) {
    QSet<QString> out;
    QFile f(schemaPath());
    if (!f.open(QIODevice::ReadOnly)) return out;
    QXmlStreamReader xml(&f);
    bool inType = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("simpleType"))
            inType = xml.attributes().value(QLatin1String("name")) == type;
        else if (xml.isEndElement() && xml.name() == QLatin1String("simpleType"))
            inType = false;
        else if (inType && xml.isStartElement() && xml.name() == QLatin1String("enumeration"))
            out.insert(xml.attributes().value(QLatin1String("value")).toString());
    }
    return out;
}

QStringList validatingFiles(const QStringList& paths, QString* output) {
    QProcess p;
    QStringList args{QStringLiteral("--noout"), QStringLiteral("--nonet"), QStringLiteral("--schema"), schemaPath()};
    args += paths;
    p.start(QStringLiteral("xmllint"), args);
    p.waitForFinished(-1);
    const QString err = QString::fromUtf8(p.readAllStandardError());
    if (output) *output = err;
    QStringList ok;
    for (const QString& path : paths)
        if (err.contains(path + QStringLiteral(" validates"))) ok << path;
    return ok;
}

}  // namespace kvtest
