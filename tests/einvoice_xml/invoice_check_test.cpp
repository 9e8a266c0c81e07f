#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>

#include "einvoice/codes/code_tables.h"
#include "einvoice/xml/invoice_check.h"
#include "einvoice/xml/invoice_xml.h"
#include "einvoice_xml/invoice_samples.h"

using namespace kv::einvoice;
using kvtest::baseInvoice;
using kvtest::computeTotals;
using kvtest::invoiceField;
using kvtest::setLine;

namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

struct RuleCase {
    const char* name;
    std::function<void(InvoiceData&)> change;
    const char* message;
    const char* field;
    int section;
    int line;
};

void expectRefused(const RuleCase& c, const InvoiceData& d, const VatRates& rates = VatRates()) {
    const CheckResult r = checkInvoice(d, rates);
    EXPECT_FALSE(r.ok) << c.name;
    EXPECT_EQ(r.message, u8(c.message)) << c.name;
    EXPECT_EQ(r.fieldId, u8(c.field)) << c.name;
    EXPECT_EQ(r.section, c.section) << c.name;
    EXPECT_EQ(r.line, c.line) << c.name;
    // The focus names a control of the invoice.
    InvoiceData fields = d;
    if (!r.fieldId.startsWith(QLatin1String("repIva")) && !r.fieldId.startsWith(QLatin1String("repImponibile")))
        EXPECT_NE(invoiceField(fields, r.fieldId), nullptr) << c.name << ": " << r.fieldId.toStdString();
}

// Lines 1 to 23 used, all at the first rate.
InvoiceData manyLines() {
    InvoiceData d = baseInvoice();
    for (int k = 1; k <= 23; ++k)
        setLine(d, k, QStringLiteral("1,00"), QStringLiteral("Voce %1").arg(k), QStringLiteral("10,00"), QString(),
                QStringLiteral("22,00"));
    computeTotals(d);
    return d;
}

void byName(InvoiceData& d) {
    d.chkDenominazioneCliente.on = false;
    d.chkCognomeCliente.on = true;
    d.cognomeCliente.text = QStringLiteral("Rossi");
    d.nomeCliente.text = QStringLiteral("Mario");
}

void byPec(InvoiceData& d, const QString& pec) {
    d.chkCodiceDest.on = false;
    d.chkPecDest.on = true;
    d.pecDest.text = pec;
}

TEST(InvoiceCheck, TheBaseInvoicePasses) {
    const CheckResult r = checkInvoice(baseInvoice(), VatRates());
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(r.message, u8("Controllo dati completato con successo.\n\r\n\rE' ora possibile creare il file XML."));
    EXPECT_EQ(r.message.size(), 79);
    EXPECT_EQ(checkButtonHint().size(), 69);
    EXPECT_TRUE(r.summary.complete);
    EXPECT_EQ(r.summary.rates[0].taxable, QStringLiteral("170,00"));
    EXPECT_EQ(r.summary.rates[0].tax, QStringLiteral("37,40"));
    EXPECT_EQ(r.summary.documentTotal, QStringLiteral("207,40"));
    EXPECT_FALSE(r.recipientCodeFilled);
}

TEST(InvoiceCheck, TheRulesOfTheFormInOrder) {
    const RuleCase cases[] = {
        {"1", [](InvoiceData& d) { d.tipoDocumento.text = QStringLiteral(" "); },
         "Attenzione: è obbligatorio indicare la tipologia di documento.", "txtTipoDocumento", 0, 0},
        {"2 before the firm name",
         [](InvoiceData& d) {
             d.numero.text.clear();
             d.denominazioneDitta.text.clear();
         },
         "Attenzione: è obbligatorio indicare il numero progressivo attribuito al documento.", "txtNumero", 0, 0},
        {"3", [](InvoiceData& d) { d.data.text.clear(); },
         "Attenzione: è obbligatorio indicare la data di emissione del documento.", "txtData", 0, 0},
        {"4", [](InvoiceData& d) { d.divisa.text.clear(); },
         "Attenzione: è obbligatorio indicare il tipo di valuta utilizzata per esprimere gli importi.", "txtDivisa", 0,
         0},
        {"5", [](InvoiceData& d) { d.denominazioneDitta.text = QStringLiteral("   "); },
         "Attenzione: è obbligatorio indicare la denominazione della Ditta emittente oppure togliere il segno di "
         "spunta "
         "dalla corrispondente casella per l'inserimento nel file XML.",
         "txtDenominazioneDitta", 1, 0},
        {"6 first name missing",
         [](InvoiceData& d) {
             d.optDenominazioneDitta.on = false;
             d.optCognomeDitta.on = true;
             d.cognomeDitta.text = QStringLiteral("Bruni");
         },
         "Attenzione: è obbligatorio indicare cognome e nome del titolare della Ditta emittente oppure togliere il "
         "segno di spunta dalla corrispondente casella per l'inserimento nel file XML.",
         "txtCognomeDitta", 1, 0},
        {"7", [](InvoiceData& d) { d.idCodiceDitta.text.clear(); },
         "Attenzione: è obbligatorio indicare la partita IVA della Ditta emittente.", "txtIdCodiceDitta", 1, 0},
        {"8", [](InvoiceData& d) { d.codFiscDitta.text.clear(); },
         "Attenzione: è obbligatorio indicare il codice fiscale della Ditta emittente.", "txtCodFiscDitta", 1, 0},
        {"9", [](InvoiceData& d) { d.regimeFiscaleDitta.text.clear(); },
         "Attenzione: è obbligatorio indicare il Regime Fiscale della Ditta emittente.", "txtRegimeFiscaleDitta", 1, 0},
        {"10", [](InvoiceData& d) { d.indirizzoDitta.text.clear(); },
         "Attenzione: è obbligatorio indicare l'indirizzo e numero civico della sede legale della Ditta emittente.",
         "txtIndirizzoDitta", 1, 0},
        {"11", [](InvoiceData& d) { d.comuneDitta.text.clear(); },
         "Attenzione: è obbligatorio indicare il Comune in cui è ubicata la sede legale della Ditta emittente.",
         "txtComuneDitta", 1, 0},
        {"12", [](InvoiceData& d) { d.capDitta.text.clear(); },
         "Attenzione: è obbligatorio indicare il CAP del Comune in cui è ubicata la sede legale della Ditta emittente.",
         "txtCapDitta", 1, 0},
        {"13", [](InvoiceData& d) { d.provDitta.text.clear(); },
         "Attenzione: è obbligatorio indicare la provincia in cui è ubicata la sede legale della Ditta emittente.",
         "txtProvDitta", 1, 0},
        {"14", [](InvoiceData& d) { d.ufficioDitta.text = QStringLiteral("BO - Bologna"); },
         "Attenzione: è obbligatorio indicare il Numero REA della Ditta emittente oppure cancellare la provincia ove "
         "ha "
         "sede l'Ufficio del Registro delle Imprese.",
         "txtNumeroREADitta", 1, 0},
        {"15",
         [](InvoiceData& d) {
             d.ufficioDitta.text = QStringLiteral("BO - Bologna");
             d.numeroREADitta.text = QStringLiteral("BO-1");
         },
         "Attenzione: è obbligatorio indicare lo Stato di Liquidazione della Ditta emittente oppure cancellare la "
         "provincia ove ha sede l'Ufficio del Registro delle Imprese.",
         "txtStatoLiquidazioneDitta", 1, 0},
        {"16", [](InvoiceData& d) { d.denominazioneCliente.text.clear(); },
         "Attenzione: è obbligatorio indicare la denominazione della Ditta del cliente oppure togliere il segno di "
         "spunta dalla corrispondente casella per l'inserimento nel file XML.",
         "txtDenominazioneCliente", 2, 0},
        {"17 surname missing",
         [](InvoiceData& d) {
             byName(d);
             d.cognomeCliente.text.clear();
         },
         "Attenzione: è obbligatorio indicare cognome e nome del cliente oppure togliere il segno di spunta dalla "
         "corrispondente casella per l'inserimento nel file XML.",
         "txtCognomeCliente", 2, 0},
        {"18", [](InvoiceData& d) { d.idCodiceCliente.text.clear(); },
         "Attenzione: è obbligatorio indicare la partita IVA e/o il codice fiscale del cliente.", "txtIdCodiceCliente",
         2, 0},
        {"19", [](InvoiceData& d) { d.paeseCliente.text.clear(); },
         "Attenzione: è obbligatorio indicare il codice del Paese assegnante l'identifcativo fiscale del cliente.",
         "txtPaeseCliente", 2, 0},
        {"20", [](InvoiceData& d) { d.codiceDest.text.clear(); },
         "Attenzione: è obbligatorio indicare il Codice Destinatario del cliente oppure togliere il segno di spunta "
         "dalla corrispondente casella per l'inserimento nel file XML.",
         "txtCodiceDest", 2, 0},
        {"21", [](InvoiceData& d) { byPec(d, QStringLiteral(" ")); },
         "Attenzione: è obbligatorio indicare l'indirizzo della PEC del cliente oppure togliere il segno di spunta "
         "dalla corrispondente casella per l'inserimento nel file XML.",
         "txtPecDest", 2, 0},
        {"22", [](InvoiceData& d) { d.indirizzoCliente.text.clear(); },
         "Attenzione: è obbligatorio indicare l'indirizzo e numero civico del cliente.", "txtIndirizzoCliente", 2, 0},
        {"23", [](InvoiceData& d) { d.comuneCliente.text.clear(); },
         "Attenzione: è obbligatorio indicare il Comune in cui risiede il cliente.", "txtComuneCliente", 2, 0},
        {"24", [](InvoiceData& d) { d.capCliente.text.clear(); },
         "Attenzione: è obbligatorio indicare il CAP del Comune in cui risiede il cliente.", "txtCapCliente", 2, 0},
        {"25", [](InvoiceData& d) { d.nazioneCliente.text.clear(); },
         "Attenzione: è obbligatorio indicare la nazione in cui risiede il cliente.", "txtNazioneCliente", 2, 0},
        {"26 even with later lines",
         [](InvoiceData& d) {
             setLine(d, 1, QString(), QString(), QString(), QString(), QString());
             setLine(d, 2, QStringLiteral("1,00"), QStringLiteral("x"), QStringLiteral("1,00"), QString(),
                     QStringLiteral("22,00"));
             computeTotals(d);
         },
         "Attenzione: è obbligatorio compilare la prima linea relativa ai beni e servizi forniti.", "txtQuant01", 3, 1},
        {"27 on line 12",
         [](InvoiceData& d) {
             d.line(12).percIva.text.clear();
             d.line(23).descBene.text.clear();
         },
         "Attenzione: è obbligatorio indicare la natura della non imponibilità per i beni e servizi a cui non si "
         "applica l'IVA.",
         "txtEsenz12", 3, 12},
        {"28 on line 23", [](InvoiceData& d) { d.line(23).descBene.text = QStringLiteral("  "); },
         "Attenzione: è obbligatorio indicare la descrizione del bene o servizio fornito.", "txtDescBene23", 3, 23},
        {"transmitter code", [](InvoiceData& d) { d.codFiscTra.text = QStringLiteral("0123456789"); },
         "Attenzione: il codice fiscale del soggetto trasmittente non è corretto.", "txtCodFiscTra", 0, 0},
        {"sending number", [](InvoiceData& d) { d.progressivo.text = QStringLiteral("1234"); },
         "Attenzione: il Progressivo invio deve essere composto da 5 caratteri alfanumerici.", "txtProgressivo", 0, 0},
    };
    for (const RuleCase& c : cases) {
        InvoiceData d = manyLines();
        c.change(d);
        expectRefused(c, d);
    }
}

TEST(InvoiceCheck, NamesAndDeliveryFollowTheBoxes) {
    // The firm name chosen: the owner's names are not needed.
    InvoiceData d = baseInvoice();
    d.cognomeDitta.text.clear();
    EXPECT_TRUE(checkInvoice(d, VatRates()).ok);
    // Neither button selected: the file names the owner, so both names are needed.
    d.optDenominazioneDitta.on = false;
    d.optCognomeDitta.on = false;
    CheckResult r = checkInvoice(d, VatRates());
    EXPECT_EQ(r.fieldId, QStringLiteral("txtCognomeDitta"));
    // Neither customer box ticked: the same for the customer's names.
    d = baseInvoice();
    d.chkDenominazioneCliente.on = false;
    r = checkInvoice(d, VatRates());
    EXPECT_EQ(r.fieldId, QStringLiteral("txtCognomeCliente"));
    // Neither delivery box ticked: the file carries the PEC address, which is needed.
    d = baseInvoice();
    d.chkCodiceDest.on = false;
    d.chkPecDest.on = false;
    r = checkInvoice(d, VatRates());
    EXPECT_EQ(r.fieldId, QStringLiteral("txtPecDest"));
    EXPECT_FALSE(r.recipientCodeFilled);
}

TEST(InvoiceCheck, ThePecChoiceFillsTheRecipientCodeAlsoWhenALaterRuleFails) {
    InvoiceData d = baseInvoice();
    byPec(d, QStringLiteral("verdi@pec.example.it"));
    d.indirizzoCliente.text.clear();
    CheckResult r = checkInvoice(d, VatRates());
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.fieldId, QStringLiteral("txtIndirizzoCliente"));
    EXPECT_TRUE(r.recipientCodeFilled);
    // Not when the PEC rule itself fails.
    d.pecDest.text.clear();
    EXPECT_FALSE(checkInvoice(d, VatRates()).recipientCodeFilled);
    // The summary command runs the same rules.
    d = baseInvoice();
    byPec(d, QStringLiteral("verdi@pec.example.it"));
    r = checkInvoice(d, VatRates(), CheckMode::SummaryCommand);
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(r.recipientCodeFilled);
    EXPECT_TRUE(r.summary.totalsComputed);
}

TEST(InvoiceCheck, TheSummaryCommandLeavesOutTheTransmitterAndTheFileRules) {
    InvoiceData d = baseInvoice();
    d.codFiscTra.text.clear();
    d.iban.text = QStringLiteral("IT00");
    const CheckResult r = checkInvoice(d, VatRates(), CheckMode::SummaryCommand);
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(r.message.isEmpty());
    EXPECT_EQ(r.summary.totalTaxable, QStringLiteral("170,00"));
    EXPECT_EQ(r.summary.totalTax, QStringLiteral("37,40"));
}

TEST(InvoiceCheck, TheWriterRepeatsTheHeaderAndTransmitterRules) {
    InvoiceData d = baseInvoice();
    EXPECT_TRUE(checkBeforeWriting(d).ok);
    d.progressivo.text = QStringLiteral("12 34");
    CheckResult r = checkBeforeWriting(d);
    EXPECT_EQ(r.fieldId, QStringLiteral("txtProgressivo"));
    d.data.text.clear();
    r = checkBeforeWriting(d);
    EXPECT_EQ(r.message, u8("Attenzione: è obbligatorio indicare la data di emissione del documento."));
    EXPECT_EQ(r.fieldId, QStringLiteral("txtData"));
}

// Data that would make the file invalid: each case is refused with its message and
// focus, and the file the writer would have written from it fails the schema. A
// case without a message is data at the edge of a rule that passes the check and
// gives a valid file.
struct FormatCase {
    const char* name;
    std::function<void(InvoiceData&, VatRates&)> change;
    const char* message;  // nullptr: accepted
    const char* field;
    int section;
    int line;
    bool invalidFile;  // false: a sound rule whose file would be valid but wrong or incomplete
};

// The summary the writer would have had without the check's refusals.
VatSummary uncheckedSummary(const InvoiceData& d, const VatRates& rates) {
    SummaryBuilder b(d, rates);
    for (int k : usedLines(d)) b.addLine(d.line(k), classifyLine(d.line(k), rates));
    b.finish(false);
    return b.summary();
}

QString chars(int n, char c = 'a') { return QString(n, QLatin1Char(c)); }

TEST(InvoiceCheck, FormatRules) {
    const FormatCase cases[] = {
        {"document type", [](InvoiceData& d, VatRates&) { d.tipoDocumento.text = QStringLiteral("TD99 - Altro"); },
         "Attenzione: il tipo di documento indicato non è previsto dal formato della fattura elettronica.",
         "txtTipoDocumento", 0, 0, true},
        {"number character", [](InvoiceData& d, VatRates&) { d.numero.text = u8("N°12"); },
         "Attenzione: il campo \"Numero documento\" contiene il carattere \"°\", che non può essere inserito nel file "
         "XML.",
         "txtNumero", 0, 0, true},
        {"number length", [](InvoiceData& d, VatRates&) { d.numero.text = QStringLiteral("FT-2024-0000000000001"); },
         "Attenzione: il campo \"Numero documento\" non può superare 20 caratteri nel file XML.", "txtNumero", 0, 0,
         true},
        {"date not in the calendar", [](InvoiceData& d, VatRates&) { d.data.text = QStringLiteral("31/04/2024"); },
         "Attenzione: la data di emissione del documento non è valida: indicarla nella forma gg/mm/aaaa, dal 1970 in "
         "poi.",
         "txtData", 0, 0, true},
        {"date before 1970", [](InvoiceData& d, VatRates&) { d.data.text = QStringLiteral("31/12/1969"); },
         "Attenzione: la data di emissione del documento non è valida: indicarla nella forma gg/mm/aaaa, dal 1970 in "
         "poi.",
         "txtData", 0, 0, true},
        {"currency", [](InvoiceData& d, VatRates&) { d.divisa.text = QStringLiteral("Euro"); },
         "Attenzione: il codice della valuta deve essere composto da 3 lettere maiuscole.", "txtDivisa", 0, 0, true},
        {"issuer name length", [](InvoiceData& d, VatRates&) { d.denominazioneDitta.text = chars(81); },
         "Attenzione: il campo \"Denominazione Ditta emittente\" non può superare 80 caratteri nel file XML.",
         "txtDenominazioneDitta", 1, 0, true},
        {"issuer name character", [](InvoiceData& d, VatRates&) { d.denominazioneDitta.text = u8("Officina ‰"); },
         "Attenzione: il campo \"Denominazione Ditta emittente\" contiene il carattere \"‰\", che non può essere "
         "inserito nel file XML.",
         "txtDenominazioneDitta", 1, 0, true},
        {"issuer name of characters XML forbids",
         [](InvoiceData& d, VatRates&) { d.denominazioneDitta.text = QString(QChar(0xFFFE)); },
         "Attenzione: il campo \"Denominazione Ditta emittente\" non contiene testo valido per il file XML.",
         "txtDenominazioneDitta", 1, 0, true},
        {"owner's first name",
         [](InvoiceData& d, VatRates&) {
             d.optDenominazioneDitta.on = false;
             d.optCognomeDitta.on = true;
             d.cognomeDitta.text = QStringLiteral("Novak");
             d.nomeDitta.text = u8("Jiří");
         },
         "Attenzione: il campo \"Nome del titolare della Ditta emittente\" contiene il carattere \"ř\", che non può "
         "essere inserito nel file XML.",
         "txtNomeDitta", 1, 0, true},
        {"issuer VAT number length",
         [](InvoiceData& d, VatRates&) { d.idCodiceDitta.text = QStringLiteral("123456789012345678901234567890"); },
         "Attenzione: la partita IVA della Ditta emittente non è corretta.", "txtIdCodiceDitta", 1, 0, true},
        {"issuer VAT check digit", [](InvoiceData& d, VatRates&) { d.idCodiceDitta.text = QStringLiteral("01234567890"); },
         "Attenzione: la partita IVA della Ditta emittente non è corretta.", "txtIdCodiceDitta", 1, 0, false},
        {"issuer tax code", [](InvoiceData& d, VatRates&) { d.codFiscDitta.text = QStringLiteral("ABC"); },
         "Attenzione: il codice fiscale della Ditta emittente non è corretto.", "txtCodFiscDitta", 1, 0, true},
        {"issuer tax code check letter",
         [](InvoiceData& d, VatRates&) { d.codFiscDitta.text = QStringLiteral("RSSMRA80A01H501X"); },
         "Attenzione: il codice fiscale della Ditta emittente non è corretto.", "txtCodFiscDitta", 1, 0, false},
        {"tax regime", [](InvoiceData& d, VatRates&) { d.regimeFiscaleDitta.text = QStringLiteral("RF03 - ?"); },
         "Attenzione: il Regime Fiscale della Ditta emittente non è valido.", "txtRegimeFiscaleDitta", 1, 0, true},
        {"issuer address", [](InvoiceData& d, VatRates&) { d.indirizzoDitta.text = chars(61); },
         "Attenzione: il campo \"Indirizzo della Ditta emittente\" non può superare 60 caratteri nel file XML.",
         "txtIndirizzoDitta", 1, 0, true},
        {"issuer town", [](InvoiceData& d, VatRates&) { d.comuneDitta.text = u8("Łódź"); },
         "Attenzione: il campo \"Comune della Ditta emittente\" contiene il carattere \"Ł\", che non può essere "
         "inserito nel file XML.",
         "txtComuneDitta", 1, 0, true},
        {"issuer postcode", [](InvoiceData& d, VatRates&) { d.capDitta.text = QStringLiteral("4012"); },
         "Attenzione: il CAP della sede legale della Ditta emittente deve essere composto da 5 cifre.", "txtCapDitta",
         1, 0, true},
        {"issuer province", [](InvoiceData& d, VatRates&) { d.provDitta.text = QStringLiteral("Bo - Bologna"); },
         "Attenzione: la provincia della sede legale della Ditta emittente deve essere indicata con la sigla di 2 "
         "lettere maiuscole.",
         "txtProvDitta", 1, 0, true},
        {"REA office",
         [](InvoiceData& d, VatRates&) {
             d.ufficioDitta.text = QStringLiteral("bo");
             d.numeroREADitta.text = QStringLiteral("1");
             d.statoLiquidazioneDitta.text = QStringLiteral("LN");
         },
         "Attenzione: la provincia dell'Ufficio del Registro delle Imprese deve essere indicata con la sigla di 2 "
         "lettere maiuscole.",
         "txtUfficioDitta", 1, 0, true},
        {"REA number",
         [](InvoiceData& d, VatRates&) {
             d.ufficioDitta.text = QStringLiteral("BO - Bologna");
             d.numeroREADitta.text = u8("BÖ-12");
             d.statoLiquidazioneDitta.text = QStringLiteral("LN");
         },
         "Attenzione: il campo \"Numero REA\" contiene il carattere \"Ö\", che non può essere inserito nel file XML.",
         "txtNumeroREADitta", 1, 0, true},
        {"liquidation state",
         [](InvoiceData& d, VatRates&) {
             d.ufficioDitta.text = QStringLiteral("BO - Bologna");
             d.numeroREADitta.text = QStringLiteral("BO-12");
             d.statoLiquidazioneDitta.text = QStringLiteral("LX");
         },
         "Attenzione: lo Stato di Liquidazione della Ditta emittente non è valido.", "txtStatoLiquidazioneDitta", 1, 0,
         true},
        {"share capital",
         [](InvoiceData& d, VatRates&) {
             d.ufficioDitta.text = QStringLiteral("BO - Bologna");
             d.numeroREADitta.text = QStringLiteral("BO-12");
             d.statoLiquidazioneDitta.text = QStringLiteral("LN");
             d.capitaleSociale.text = QStringLiteral("10000,005");
         },
         "Attenzione: il campo \"Capitale sociale\" deve contenere un importo con al massimo 11 cifre intere e 2 "
         "decimali.",
         "txtCapitaleSociale", 1, 0, true},
        {"sole shareholder",
         [](InvoiceData& d, VatRates&) {
             d.ufficioDitta.text = QStringLiteral("BO - Bologna");
             d.numeroREADitta.text = QStringLiteral("BO-12");
             d.statoLiquidazioneDitta.text = QStringLiteral("LN");
             d.socioUnico.text = QStringLiteral("SX");
         },
         "Attenzione: il campo \"Socio unico\" della Ditta emittente non è valido.", "txtSocioUnico", 1, 0, true},
        {"telephone", [](InvoiceData& d, VatRates&) { d.telefonoDitta.text = QStringLiteral("1234"); },
         "Attenzione: il telefono della Ditta emittente deve essere composto da 5 a 12 caratteri, senza lettere "
         "accentate.",
         "txtTelefonoDitta", 1, 0, true},
        {"telephone of 5", [](InvoiceData& d, VatRates&) { d.telefonoDitta.text = QStringLiteral("12345"); }, nullptr,
         "", 0, 0, false},
        {"telephone of 12", [](InvoiceData& d, VatRates&) { d.telefonoDitta.text = QStringLiteral("+39 51 12345"); },
         nullptr, "", 0, 0, false},
        {"telephone of 13", [](InvoiceData& d, VatRates&) { d.telefonoDitta.text = QStringLiteral("+39 051 12345"); },
         "Attenzione: il telefono della Ditta emittente deve essere composto da 5 a 12 caratteri, senza lettere "
         "accentate.",
         "txtTelefonoDitta", 1, 0, true},
        {"e-mail", [](InvoiceData& d, VatRates&) { d.emailDitta.text = QStringLiteral("info@officina"); },
         "Attenzione: l'indirizzo email della Ditta emittente non è valido.", "txtEmailDitta", 1, 0, true},
        {"customer name length", [](InvoiceData& d, VatRates&) { d.denominazioneCliente.text = chars(81); },
         "Attenzione: il campo \"Denominazione Ditta cliente\" non può superare 80 caratteri nel file XML.",
         "txtDenominazioneCliente", 2, 0, true},
        {"customer surname",
         [](InvoiceData& d, VatRates&) {
             byName(d);
             d.cognomeCliente.text = u8("Nguyễn");
         },
         "Attenzione: il campo \"Cognome del cliente\" contiene il carattere \"ễ\", che non può essere inserito nel "
         "file XML.",
         "txtCognomeCliente", 2, 0, true},
        {"customer country", [](InvoiceData& d, VatRates&) { d.paeseCliente.text = QStringLiteral("it - Italia"); },
         "Attenzione: il codice del Paese del cliente deve essere la sigla di 2 lettere maiuscole.", "txtPaeseCliente",
         2, 0, true},
        {"customer VAT number", [](InvoiceData& d, VatRates&) { d.idCodiceCliente.text = QStringLiteral("0765432109"); },
         "Attenzione: la partita IVA del cliente non è corretta.", "txtIdCodiceCliente", 2, 0, false},
        {"foreign tax id length",
         [](InvoiceData& d, VatRates&) {
             d.paeseCliente.text = QStringLiteral("FR - Francia");
             d.idCodiceCliente.text = chars(29, 'F');
         },
         "Attenzione: l'identificativo fiscale estero del cliente deve essere composto da 1 a 28 caratteri.",
         "txtIdCodiceCliente", 2, 0, true},
        {"customer tax code", [](InvoiceData& d, VatRates&) { d.codFiscCliente.text = QStringLiteral("rssmra80a01h501u"); },
         "Attenzione: il codice fiscale del cliente non è corretto.", "txtCodFiscCliente", 2, 0, true},
        {"recipient code", [](InvoiceData& d, VatRates&) { d.codiceDest.text = QStringLiteral("ABC-123"); },
         "Attenzione: il Codice Destinatario del cliente deve essere composto da 7 caratteri tra lettere maiuscole e "
         "cifre.",
         "txtCodiceDest", 2, 0, true},
        {"recipient code of six", [](InvoiceData& d, VatRates&) { d.codiceDest.text = QStringLiteral("ABC123"); },
         "Attenzione: il Codice Destinatario del cliente deve essere composto da 7 caratteri tra lettere maiuscole e "
         "cifre.",
         "txtCodiceDest", 2, 0, false},
        {"PEC address", [](InvoiceData& d, VatRates&) { byPec(d, QStringLiteral("mario rossi@pec.it")); },
         "Attenzione: l'indirizzo della PEC del cliente non è valido.", "txtPecDest", 2, 0, true},
        {"customer address", [](InvoiceData& d, VatRates&) { d.indirizzoCliente.text = u8("Fő utca 1"); },
         "Attenzione: il campo \"Indirizzo del cliente\" contiene il carattere \"ő\", che non può essere inserito nel "
         "file XML.",
         "txtIndirizzoCliente", 2, 0, true},
        {"customer town", [](InvoiceData& d, VatRates&) { d.comuneCliente.text = chars(61); },
         "Attenzione: il campo \"Comune del cliente\" non può superare 60 caratteri nel file XML.", "txtComuneCliente",
         2, 0, true},
        {"customer postcode", [](InvoiceData& d, VatRates&) { d.capCliente.text = QStringLiteral("D-701"); },
         "Attenzione: il CAP del Comune in cui risiede il cliente deve essere composto da 5 cifre (00000 per i clienti "
         "esteri).",
         "txtCapCliente", 2, 0, true},
        {"customer province", [](InvoiceData& d, VatRates&) { d.provCliente.text = QStringLiteral("M"); },
         "Attenzione: la sigla della provincia del cliente deve essere composta da 2 lettere maiuscole.",
         "txtProvCliente", 2, 0, true},
        {"customer nation", [](InvoiceData& d, VatRates&) { d.nazioneCliente.text = QStringLiteral("Germania"); },
         "Attenzione: il codice della nazione in cui risiede il cliente deve essere la sigla di 2 lettere maiuscole.",
         "txtNazioneCliente", 2, 0, true},
        {"description length", [](InvoiceData& d, VatRates&) { d.line(1).descBene.text = chars(1001); },
         "Attenzione: il campo \"Descrizione della linea 1\" non può superare 1000 caratteri nel file XML.",
         "txtDescBene01", 3, 1, true},
        {"description character", [](InvoiceData& d, VatRates&) { d.line(1).descBene.text = u8("Kit ☺"); },
         "Attenzione: il campo \"Descrizione della linea 1\" contiene il carattere \"☺\", che non può essere inserito "
         "nel file XML.",
         "txtDescBene01", 3, 1, true},
        {"negative quantity",
         [](InvoiceData& d, VatRates&) {
             d.line(1).quant.text = QStringLiteral("-1,00");
             computeTotals(d);
         },
         "Attenzione: il campo \"Quantità\" della linea 1 deve contenere una quantità non negativa con al massimo 12 "
         "cifre intere e 8 decimali.",
         "txtQuant01", 3, 1, true},
        {"price of fifteen digits",
         [](InvoiceData& d, VatRates&) {
             d.line(1).prezzoUni.text = QStringLiteral("123456789012345");
             d.line(1).quant.text = QStringLiteral("1,00");
             computeTotals(d);
         },
         "Attenzione: il campo \"Prezzo unitario\" della linea 1 deve contenere un importo con al massimo 11 cifre "
         "intere e 8 decimali.",
         "txtPrezzoUni01", 3, 1, true},
        {"discount above 100",
         [](InvoiceData& d, VatRates&) {
             d.line(1).percSconto.text = QStringLiteral("150,00");
             computeTotals(d);
         },
         "Attenzione: il campo \"% Sc.\" della linea 1 deve contenere una percentuale da 0 a 100 con al massimo 2 "
         "decimali.",
         "txtPercSconto01", 3, 1, true},
        {"taxable amount decimals",
         [](InvoiceData& d, VatRates&) { d.line(1).imponibile.text = QStringLiteral("170,123456789"); },
         "Attenzione: il campo \"Imponibile\" della linea 1 deve contenere un importo con al massimo 11 cifre intere e "
         "8 decimali.",
         "txtImponibile01", 3, 1, true},
        {"line rate decimals",
         [](InvoiceData& d, VatRates& r) {
             r.rate[0] = QStringLiteral("22,001");
             d.line(1).percIva.text = QStringLiteral("22,001");
         },
         "Attenzione: l'aliquota IVA della linea 1 non è valida.", "txtPercIva01", 3, 1, true},
        {"nature code", [](InvoiceData& d, VatRates&) {
             d.line(1).percIva.text.clear();
             d.line(1).esenz.text = QStringLiteral("n4");
         },
         "Attenzione: la natura della non imponibilità della linea 1 non è valida.", "txtEsenz01", 3, 1, true},
        {"rate and nature",
         [](InvoiceData& d, VatRates&) { d.line(1).esenz.text = QStringLiteral("N4"); },
         "Attenzione: la linea 1 indica sia l'aliquota IVA sia la natura della non imponibilità: indicarne una sola.",
         "txtPercIva01", 3, 1, true},
        {"rate zero without nature",
         [](InvoiceData& d, VatRates&) { d.line(1).percIva.text = QStringLiteral("0,00"); },
         "Attenzione: la linea 1 ha l'aliquota IVA zero: cancellarla e indicare la natura della non imponibilità.",
         "txtPercIva01", 3, 1, true},
        {"rate not configured", [](InvoiceData& d, VatRates&) { d.line(1).percIva.text = QStringLiteral("4,00"); },
         "Attenzione: l'aliquota IVA della linea 1 non corrisponde a nessuna delle aliquote IVA impostate.",
         "txtPercIva01", 3, 1, true},
        {"configured rate text",
         [](InvoiceData&, VatRates& r) { r.rate[0] = QStringLiteral("22,000000000000001"); },
         "Attenzione: l'aliquota IVA impostata \"22,000000000000001\" non è valida: correggerla nelle aliquote IVA.",
         "repIva01", 4, 0, true},
        {"summary beyond eleven digits",
         [](InvoiceData& d, VatRates&) {
             setLine(d, 1, QStringLiteral("1,00"), QStringLiteral("a"), QStringLiteral("99999999999,00"), QString(),
                     QStringLiteral("22,00"));
             setLine(d, 2, QStringLiteral("1,00"), QStringLiteral("b"), QStringLiteral("99999999999,00"), QString(),
                     QStringLiteral("22,00"));
             computeTotals(d);
             d.totFattura.text = QStringLiteral("0,00");
         },
         "Attenzione: gli importi del riepilogo IVA per l'aliquota 22,00 superano le 11 cifre intere ammesse nel file "
         "XML.",
         "repImponibile01", 4, 0, true},
        {"nature summary beyond eleven digits",
         [](InvoiceData& d, VatRates&) {
             setLine(d, 1, QStringLiteral("1,00"), QStringLiteral("a"), QStringLiteral("99999999999,00"), QString(),
                     QString(), QStringLiteral("N4"));
             setLine(d, 2, QStringLiteral("1,00"), QStringLiteral("b"), QStringLiteral("99999999999,00"), QString(),
                     QString(), QStringLiteral("N4"));
             computeTotals(d);
             d.totFattura.text = QStringLiteral("0,00");
         },
         "Attenzione: l'importo del riepilogo IVA per la natura N4 supera le 11 cifre intere ammesse nel file XML.",
         "repImponibile00N4", 4, 0, true},
        {"VAT collectability",
         [](InvoiceData& d, VatRates&) { d.repEsigibilita[0].text = QStringLiteral("X - ?"); },
         "Attenzione: l'esigibilità IVA dell'aliquota 22,00 non è valida.", "RepEsigibilita01", 4, 0, true},
        {"rate reference length", [](InvoiceData& d, VatRates&) { d.repRifeAliquota[0].text = chars(101); },
         "Attenzione: il campo \"Riferimento normativo dell'aliquota 22,00\" non può superare 100 caratteri nel file "
         "XML.",
         "RepRife01", 4, 0, true},
        {"nature reference character",
         [](InvoiceData& d, VatRates&) {
             setLine(d, 2, QStringLiteral("1,00"), QStringLiteral("Esente"), QStringLiteral("5,00"), QString(),
                     QString(), QStringLiteral("N4"));
             computeTotals(d);
             d.repRifeNatura[9].text = u8("Art. 10 ⚠");
         },
         "Attenzione: il campo \"Riferimento normativo della natura N4\" contiene il carattere \"⚠\", che non può "
         "essere inserito nel file XML.",
         "RepRife00N4", 4, 0, true},
        {"total not computed", [](InvoiceData& d, VatRates&) { d.totFattura.text = QStringLiteral("---"); },
         "Attenzione: il totale della fattura non è stato calcolato: premere \"Calcola Totale Fattura >>\".",
         "lblTotFattura", 3, 0, true},
        {"total decimals", [](InvoiceData& d, VatRates&) { d.totFattura.text = QStringLiteral("207,405"); },
         "Attenzione: il campo \"Totale fattura\" deve contenere un importo con al massimo 11 cifre intere e 2 "
         "decimali.",
         "lblTotFattura", 3, 0, true},
        {"stamp duty", [](InvoiceData& d, VatRates&) { d.importoBollo.text = QStringLiteral("2,001"); },
         "Attenzione: il campo \"Importo bollo virtuale\" deve contenere un importo con al massimo 11 cifre intere e 2 "
         "decimali.",
         "txtImportoBollo", 6, 0, true},
        {"reason length", [](InvoiceData& d, VatRates&) { d.causale.text = chars(201); },
         "Attenzione: il campo \"Causale fattura\" non può superare 200 caratteri nel file XML.", "txtCausale", 6, 0,
         true},
        {"DDT number without date", [](InvoiceData& d, VatRates&) { d.numeroDDT.text = QStringLiteral("118"); },
         "Attenzione: è obbligatorio indicare sia il numero sia la data del documento di trasporto, oppure cancellarli "
         "entrambi.",
         "txtDataDDT", 6, 0, false},
        {"DDT number character",
         [](InvoiceData& d, VatRates&) {
             d.numeroDDT.text = u8("118/à");
             d.dataDDT.text = QStringLiteral("01/03/2024");
         },
         "Attenzione: il campo \"Numero DDT\" contiene il carattere \"à\", che non può essere inserito nel file XML.",
         "txtNumeroDDT", 6, 0, true},
        {"DDT date",
         [](InvoiceData& d, VatRates&) {
             d.numeroDDT.text = QStringLiteral("118");
             d.dataDDT.text = QStringLiteral("32/01/2024");
         },
         "Attenzione: la data del documento di trasporto non è valida.", "txtDataDDT", 6, 0, true},
        {"payment without amount",
         [](InvoiceData& d, VatRates&) {
             d.condizioniPagamento.text = QStringLiteral("TP02 - Pagamento completo");
             d.modalitaPagamento.text = QStringLiteral("MP05 - Bonifico");
         },
         "Attenzione: è obbligatorio indicare l'importo del pagamento oppure cancellare gli altri dati del pagamento.",
         "txtImportoPagamento", 6, 0, false},
        {"IBAN alone", [](InvoiceData& d, VatRates&) { d.iban.text = QStringLiteral("IT60X0542811101000000123456"); },
         "Attenzione: è obbligatorio indicare le condizioni di pagamento oppure cancellare gli altri dati del "
         "pagamento.",
         "txtCondizioniPagamento", 6, 0, false},
        {"payment terms",
         [](InvoiceData& d, VatRates&) {
             d.condizioniPagamento.text = QStringLiteral("TP04");
             d.modalitaPagamento.text = QStringLiteral("MP05 - Bonifico");
             d.importoPagamento.text = QStringLiteral("207,40");
         },
         "Attenzione: le condizioni di pagamento indicate non sono valide.", "txtCondizioniPagamento", 6, 0, true},
        {"payment method",
         [](InvoiceData& d, VatRates&) {
             d.condizioniPagamento.text = QStringLiteral("TP02 - Pagamento completo");
             d.modalitaPagamento.text = QStringLiteral("MP24 - ?");
             d.importoPagamento.text = QStringLiteral("207,40");
         },
         "Attenzione: la modalità di pagamento indicata non è valida.", "txtModalitaPagamento", 6, 0, true},
        {"payment amount",
         [](InvoiceData& d, VatRates&) {
             d.condizioniPagamento.text = QStringLiteral("TP02 - Pagamento completo");
             d.modalitaPagamento.text = QStringLiteral("MP05 - Bonifico");
             d.importoPagamento.text = QStringLiteral("207,4000001");
         },
         "Attenzione: il campo \"Importo del pagamento\" deve contenere un importo con al massimo 11 cifre intere e 2 "
         "decimali.",
         "txtImportoPagamento", 6, 0, true},
        {"payee length",
         [](InvoiceData& d, VatRates&) {
             d.condizioniPagamento.text = QStringLiteral("TP02 - Pagamento completo");
             d.modalitaPagamento.text = QStringLiteral("MP05 - Bonifico");
             d.importoPagamento.text = QStringLiteral("207,40");
             d.beneficiario.text = chars(201);
         },
         "Attenzione: il campo \"Beneficiario del pagamento\" non può superare 200 caratteri nel file XML.",
         "txtBeneficiario", 6, 0, true},
        {"IBAN with blanks",
         [](InvoiceData& d, VatRates&) {
             d.condizioniPagamento.text = QStringLiteral("TP02 - Pagamento completo");
             d.modalitaPagamento.text = QStringLiteral("MP05 - Bonifico");
             d.importoPagamento.text = QStringLiteral("207,40");
             d.iban.text = QStringLiteral("IT60 X054 2811 1010 0000 0123 456");
         },
         "Attenzione: l'IBAN indicato non è corretto.", "txtIBAN", 6, 0, true},
        {"IBAN check digits",
         [](InvoiceData& d, VatRates&) {
             d.condizioniPagamento.text = QStringLiteral("TP02 - Pagamento completo");
             d.modalitaPagamento.text = QStringLiteral("MP05 - Bonifico");
             d.importoPagamento.text = QStringLiteral("207,40");
             d.iban.text = QStringLiteral("IT61X0542811101000000123456");
         },
         "Attenzione: l'IBAN indicato non è corretto.", "txtIBAN", 6, 0, false},
        {"transmitter code length", [](InvoiceData& d, VatRates&) { d.codFiscTra.text = chars(29, 'A'); },
         "Attenzione: il codice fiscale del soggetto trasmittente non è corretto.", "txtCodFiscTra", 0, 0, true},
        {"sending number character", [](InvoiceData& d, VatRates&) { d.progressivo.text = u8("0001ª"); },
         "Attenzione: il Progressivo invio deve essere composto da 5 caratteri alfanumerici.", "txtProgressivo", 0, 0,
         true},
        {"sending number with a blank", [](InvoiceData& d, VatRates&) { d.progressivo.text = QStringLiteral("12 34"); },
         "Attenzione: il Progressivo invio deve essere composto da 5 caratteri alfanumerici.", "txtProgressivo", 0, 0,
         false},
    };

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QStringList invalid, accepted;
    std::map<QString, QString> names;
    // The unchanged invoice validates: the failures below come from each change.
    {
        const InvoiceData d = baseInvoice();
        const QString path = dir.filePath(QStringLiteral("base.xml"));
        ASSERT_TRUE(saveInvoiceXmlFile(path, writeInvoiceXml(d, checkInvoice(d, VatRates()).summary)));
        ASSERT_EQ(kvtest::validatingFiles({path}), QStringList{path});
    }
    int n = 0;
    for (const FormatCase& c : cases) {
        InvoiceData d = baseInvoice();
        VatRates rates;
        c.change(d, rates);
        const CheckResult r = checkInvoice(d, rates);
        if (!c.message) {
            EXPECT_TRUE(r.ok) << c.name << ": " << r.message.toStdString();
            const QString path = dir.filePath(QStringLiteral("case%1.xml").arg(++n));
            ASSERT_TRUE(saveInvoiceXmlFile(path, writeInvoiceXml(d, r.summary)));
            names[path] = QString::fromUtf8(c.name);
            accepted << path;
            continue;
        }
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_FALSE(r.unreadable) << c.name;
        EXPECT_EQ(r.message, u8(c.message)) << c.name;
        EXPECT_EQ(r.fieldId, u8(c.field)) << c.name;
        EXPECT_EQ(r.section, c.section) << c.name;
        EXPECT_EQ(r.line, c.line) << c.name;
        // The file of the unchecked data is well-formed XML all the same.
        const QByteArray xml = writeInvoiceXml(d, uncheckedSummary(d, rates));
        const QString path = dir.filePath(QStringLiteral("case%1.xml").arg(++n));
        ASSERT_TRUE(saveInvoiceXmlFile(path, xml));
        names[path] = QString::fromUtf8(c.name);
        if (c.invalidFile) invalid << path;
    }
    const QStringList acceptedValid = kvtest::validatingFiles(accepted);
    for (const QString& path : accepted)
        if (!acceptedValid.contains(path)) ADD_FAILURE() << "invalid file for: " << names[path].toStdString();
    QString output;
    const QStringList valid = kvtest::validatingFiles(invalid, &output);
    for (const QString& path : valid) ADD_FAILURE() << "valid file for: " << names[path].toStdString();
    // Each file is read and judged by the schema (none is cut short or malformed).
    for (const QString& path : invalid)
        EXPECT_TRUE(output.contains(path + QStringLiteral(" fails to validate"))) << names[path].toStdString();
    EXPECT_FALSE(output.contains(QLatin1String("parser error"))) << output.toStdString();
}

// The base invoice with every field that takes a code filled: the registry office
// with its liquidation state and sole shareholder, and the payment.
InvoiceData everyCodeFilled() {
    InvoiceData d = baseInvoice();
    d.ufficioDitta.text = QStringLiteral("BO - Bologna");
    d.numeroREADitta.text = QStringLiteral("BO-12");
    d.statoLiquidazioneDitta.text = QStringLiteral("LN - La società NON è in stato di liquidazione");
    d.socioUnico.text = QStringLiteral("SU - Socio unico");
    d.condizioniPagamento.text = QStringLiteral("TP02 - Pagamento completo");
    d.modalitaPagamento.text = QStringLiteral("MP05 - Bonifico");
    d.importoPagamento.text = QStringLiteral("207,40");
    return d;
}

// The codes just beside a code: its last number one less and one more, kept to its
// digits ("TD06" -> "TD05", "TD07"; "N6.9" -> "N6.8", "N6.10"), or its last letter
// one before and one after ("LS" -> "LR", "LT").
QStringList neighbours(const QString& code) {
    static const QRegularExpression number(QStringLiteral("^(.*?)([0-9]+)$"));
    QStringList out;
    const QRegularExpressionMatch m = number.match(code);
    if (m.hasMatch()) {
        const int n = m.captured(2).toInt();
        for (int v : {n - 1, n + 1})
            if (v >= 0)
                out << m.captured(1) + QString::number(v).rightJustified(m.captured(2).size(), QLatin1Char('0'));
        return out;
    }
    const QChar last = code.back();
    for (int step : {-1, 1}) {
        const QChar c(last.unicode() + step);
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) out << code.left(code.size() - 1) + c;
    }
    return out;
}

// A list whose choice goes into the file: where a pick puts it, what it writes, and
// how the check refuses a code that is not in the list.
struct CodeUse {
    QString name;
    QStringList written;  // what a pick of each row writes
    QSet<QString> codes;  // the codes of the rows
    QString schemaType;   // the schema's enumeration; empty where the schema gives a pattern
    std::function<void(InvoiceData&, const QString&)> put;
    QString message;
    QString field;
    int section = 0;
    int line = 0;
};

std::vector<CodeUse> codeUses() {
    // The refusal of each coded field whose codes the schema enumerates.
    const struct {
        const char* field;
        const char* type;
        const char* message;
        int section;
    } enumerated[] = {
        {"TipoDocumento", "TipoDocumentoType",
         "Attenzione: il tipo di documento indicato non è previsto dal formato della fattura elettronica.", 0},
        {"RegimeFiscaleDitta", "RegimeFiscaleType", "Attenzione: il Regime Fiscale della Ditta emittente non è valido.",
         1},
        {"StatoLiquidazioneDitta", "StatoLiquidazioneType",
         "Attenzione: lo Stato di Liquidazione della Ditta emittente non è valido.", 1},
        {"SocioUnico", "SocioUnicoType", "Attenzione: il campo \"Socio unico\" della Ditta emittente non è valido.", 1},
        {"CondizioniPagamento", "CondizioniPagamentoType",
         "Attenzione: le condizioni di pagamento indicate non sono valide.", 6},
        {"ModalitaPagamento", "ModalitaPagamentoType", "Attenzione: la modalità di pagamento indicata non è valida.",
         6},
    };
    std::vector<CodeUse> out;
    // The nine code tables, into every field their picks write.
    for (kv::CodeList list : kv::codeLists()) {
        const kv::CodeTable& table = kv::codeTable(list);
        for (const kv::CodeTarget& target : table.targets) {
            CodeUse use;
            use.name = target.field;
            for (const kv::CodeRow& row : table.rows) {
                use.written << kv::CodeTable::pickedValue(target, table.rowText(row));
                use.codes.insert(row.code);
            }
            const QString id = QStringLiteral("txt") + target.field;
            use.field = id;
            use.put = [id](InvoiceData& d, const QString& value) { invoiceField(d, id)->text = value; };
            for (const auto& e : enumerated)
                if (target.field == QLatin1String(e.field)) {
                    use.schemaType = QLatin1String(e.type);
                    use.message = u8(e.message);
                    use.section = e.section;
                }
            out.push_back(use);
        }
    }
    // The natures, into a line without VAT.
    {
        CodeUse use;
        use.name = QStringLiteral("Esenz01");
        for (const kv::CodeRow& row : kv::codeTable(kv::CodeList::Natura).rows) {
            use.written << row.code;
            use.codes.insert(row.code);
        }
        use.schemaType = QStringLiteral("NaturaType");
        use.put = [](InvoiceData& d, const QString& value) {
            setLine(d, 1, QStringLiteral("2,00"), QStringLiteral("Tagliando completo"), QStringLiteral("85,00"),
                    QString(), QString(), value);
            computeTotals(d);
            d.importoPagamento.text = d.totFattura.text;
        };
        use.message = u8("Attenzione: la natura della non imponibilità della linea 1 non è valida.");
        use.field = QStringLiteral("txtEsenz01");
        use.section = 3;
        use.line = 1;
        out.push_back(use);
    }
    // The collectability of the first rate.
    {
        CodeUse use;
        use.name = QStringLiteral("RepEsigibilita01");
        for (const QString& item : collectabilityItems()) {
            use.written << item;
            use.codes.insert(item.left(1));
        }
        use.schemaType = QStringLiteral("EsigibilitaIVAType");
        use.put = [](InvoiceData& d, const QString& value) { d.repEsigibilita[0].text = value; };
        use.message = u8("Attenzione: l'esigibilità IVA dell'aliquota 22,00 non è valida.");
        use.field = QStringLiteral("RepEsigibilita01");
        use.section = 4;
        out.push_back(use);
    }
    return out;
}

TEST(InvoiceCheck, EveryRowOfEveryPickListPassesTheCheck) {
    ASSERT_TRUE(checkInvoice(everyCodeFilled(), VatRates()).ok);
    const std::vector<CodeUse> uses = codeUses();
    ASSERT_EQ(uses.size(), 14u);
    for (const CodeUse& use : uses) {
        ASSERT_FALSE(use.written.isEmpty()) << use.name.toStdString();
        for (const QString& value : use.written) {
            InvoiceData d = everyCodeFilled();
            use.put(d, value);
            const CheckResult r = checkInvoice(d, VatRates());
            EXPECT_TRUE(r.ok) << use.name.toStdString() << " \"" << value.toStdString()
                              << "\": " << r.message.toStdString();
        }
    }
}

TEST(InvoiceCheck, ACodeBesideTheListsIsRefused) {
    // For every field whose codes the schema enumerates: the codes just beside the
    // schema's that the schema refuses, and the schema's codes that the list does not
    // offer (the natures N2, N3 and N6, refused for invoices since 2021).
    QStringList tried;
    for (const CodeUse& use : codeUses()) {
        if (use.schemaType.isEmpty()) continue;
        const QSet<QString> schema = kvtest::schemaEnumeration(use.schemaType);
        ASSERT_FALSE(schema.isEmpty()) << use.schemaType.toStdString();
        QSet<QString> refused = schema - use.codes;
        for (const QString& code : schema)
            for (const QString& beside : neighbours(code))
                if (!schema.contains(beside)) refused.insert(beside);
        ASSERT_FALSE(refused.isEmpty()) << use.name.toStdString();
        for (const QString& code : refused) {
            InvoiceData d = everyCodeFilled();
            use.put(d, code);
            const CheckResult r = checkInvoice(d, VatRates());
            EXPECT_FALSE(r.ok) << use.name.toStdString() << " " << code.toStdString();
            EXPECT_EQ(r.message, use.message) << use.name.toStdString() << " " << code.toStdString();
            EXPECT_EQ(r.fieldId, use.field) << code.toStdString();
            EXPECT_EQ(r.section, use.section) << code.toStdString();
            EXPECT_EQ(r.line, use.line) << code.toStdString();
            tried << code;
        }
    }
    // The ends of the ranges are among them.
    for (const char* code :
         {"TD00", "TD07", "TD15", "TD29", "RF03", "RF20", "TP04", "MP00", "MP24", "LT", "SN", "N2", "N6.10", "N8", "T"})
        EXPECT_TRUE(tried.contains(QLatin1String(code))) << code;
}

}  // namespace
