#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <vector>

#include "common/save_file.h"
#include "einvoice/xml/invoice_check.h"
#include "einvoice/xml/invoice_xml.h"
#include "einvoice_xml/invoice_samples.h"

using namespace kv::einvoice;
using kvtest::baseInvoice;
using kvtest::computeTotals;
using kvtest::ratesFor;
using kvtest::setLine;

namespace {

using Leaves = std::vector<std::pair<QString, QString>>;

// The elements that hold a value, as "Group/Element" paths under the root, in order.
Leaves leaves(const QByteArray& xml, QString* root = nullptr, QString* version = nullptr) {
    Leaves out;
    QXmlStreamReader r(xml);
    QStringList path;
    std::vector<bool> hasChild;
    QString text;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            if (path.isEmpty() && hasChild.empty() && root) {
                *root = r.namespaceUri().toString() + QLatin1Char('|') + r.name().toString();
                if (version) *version = r.attributes().value(QLatin1String("versione")).toString();
            }
            if (!hasChild.empty()) hasChild.back() = true;
            path << r.name().toString();
            hasChild.push_back(false);
            text.clear();
        } else if (r.isCharacters()) {
            text += r.text().toString();
        } else if (r.isEndElement()) {
            if (!hasChild.back()) out.emplace_back(path.mid(1).join(QLatin1Char('/')), text.trimmed());
            path.removeLast();
            hasChild.pop_back();
            text.clear();
        }
    }
    EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
    return out;
}

QString value(const Leaves& l, const QString& path, int occurrence = 0) {
    for (const auto& [p, v] : l)
        if (p == path && occurrence-- == 0) return v;
    return QStringLiteral("<missing>");
}

int count(const Leaves& l, const QString& path) {
    int n = 0;
    for (const auto& [p, v] : l) n += p == path;
    return n;
}

QByteArray written(const InvoiceData& d, const VatRates& rates = VatRates()) {
    const CheckResult r = checkInvoice(d, rates);
    EXPECT_TRUE(r.ok) << r.message.toStdString() << " (" << r.fieldId.toStdString() << ")";
    return writeInvoiceXml(d, r.summary);
}

const QString kLines = QStringLiteral("FatturaElettronicaBody/DatiBeniServizi/DettaglioLinee/");
const QString kSummary = QStringLiteral("FatturaElettronicaBody/DatiBeniServizi/DatiRiepilogo/");

TEST(InvoiceXml, EveryInvoiceOfTheTableIsCheckedWrittenAndValid) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QStringList paths;
    const auto table = kvtest::invoiceTable();
    ASSERT_GE(table.size(), 12u);
    for (const auto& [name, d] : table) {
        const CheckResult r = checkInvoice(d, ratesFor(name));
        ASSERT_TRUE(r.ok) << name.toStdString() << ": " << r.message.toStdString() << " (" << r.fieldId.toStdString()
                          << ")";
        const QByteArray xml = writeInvoiceXml(d, r.summary);
        // One line of UTF-8: the declaration first, the root's end last.
        EXPECT_TRUE(xml.startsWith(
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><p:FatturaElettronica "
            "xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\" "
            "xmlns:p=\"http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2\" versione=\"FPR12\">"))
            << name.toStdString();
        EXPECT_TRUE(xml.endsWith("</FatturaElettronicaBody></p:FatturaElettronica>")) << name.toStdString();
        EXPECT_FALSE(xml.contains('\n') || xml.contains('\r') || xml.contains('\t')) << name.toStdString();
        EXPECT_FALSE(xml.contains("/>")) << name.toStdString();
        EXPECT_FALSE(xml.contains("> <")) << name.toStdString();
        EXPECT_EQ(QString::fromUtf8(xml).toUtf8(), xml) << name.toStdString();
        QString path;
        QString error;
        ASSERT_TRUE(QDir().mkpath(dir.filePath(name)));
        path = QDir(dir.filePath(name)).filePath(invoiceFileName(d));
        ASSERT_TRUE(saveInvoiceXmlFile(path, writeInvoiceXml(d, r.summary), &error)) << error.toStdString();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), xml) << name.toStdString();
        paths << path;
    }
    QString output;
    const QStringList valid = kvtest::validatingFiles(paths, &output);
    EXPECT_EQ(valid, paths) << output.toStdString();
}

TEST(InvoiceXml, GoldenFiles) {
    const auto table = kvtest::invoiceTable();
    QStringList goldens;
    for (const char* name : {"01_company_code", "07_special_texts", "13_three_configured_rates", "14_half_cent"}) {
        const QByteArray xml = written(table.at(QString::fromLatin1(name)), ratesFor(QString::fromLatin1(name)));
        const QString golden = QStringLiteral(KAVELTO_FIXTURES "/einvoice/%1.xml").arg(QLatin1String(name));
        QFile f(golden);
        if (!f.open(QIODevice::ReadOnly)) {
            QFile out(QDir::temp().filePath(QLatin1String(name) + QStringLiteral(".xml")));
            if (out.open(QIODevice::WriteOnly)) out.write(xml);
            ADD_FAILURE() << "missing golden file " << golden.toStdString() << ", written to "
                          << out.fileName().toStdString();
            continue;
        }
        EXPECT_EQ(f.readAll(), xml) << name;
        goldens << golden;
    }
    // The golden files themselves are valid invoices.
    QString output;
    EXPECT_EQ(kvtest::validatingFiles(goldens, &output), goldens) << output.toStdString();
}

TEST(InvoiceXml, ValuesInTheirSchemaForm) {
    const auto table = kvtest::invoiceTable();
    // Used lines with gaps are numbered without gaps; amounts get a point and two decimals.
    Leaves l = leaves(written(table.at(QStringLiteral("11_gaps_and_rate_texts")),
                              ratesFor(QStringLiteral("11_gaps_and_rate_texts"))));
    EXPECT_EQ(count(l, kLines + QStringLiteral("NumeroLinea")), 3);
    EXPECT_EQ(value(l, kLines + QStringLiteral("NumeroLinea"), 2), QStringLiteral("3"));
    EXPECT_EQ(value(l, kLines + QStringLiteral("Descrizione"), 2), QStringLiteral("Fascette"));
    EXPECT_EQ(value(l, kLines + QStringLiteral("Quantita"), 0), QStringLiteral("1.00"));
    EXPECT_EQ(value(l, kLines + QStringLiteral("PrezzoUnitario"), 0), QStringLiteral("40.00"));
    EXPECT_EQ(value(l, kLines + QStringLiteral("AliquotaIVA"), 0), QStringLiteral("22.00"));
    EXPECT_EQ(value(l, kLines + QStringLiteral("Quantita"), 2), QStringLiteral("1000.00"));
    // The rate typed "22" counts with the configured 22,00; the two equal rates give one entry.
    EXPECT_EQ(count(l, kSummary + QStringLiteral("AliquotaIVA")), 2);
    EXPECT_EQ(value(l, kSummary + QStringLiteral("ImponibileImporto"), 0), QStringLiteral("90.00"));
    EXPECT_EQ(value(l, kSummary + QStringLiteral("AliquotaIVA"), 1), QStringLiteral("10.00"));

    // Fifty lines.
    l = leaves(written(table.at(QStringLiteral("08_fifty_lines"))));
    EXPECT_EQ(count(l, kLines + QStringLiteral("NumeroLinea")), 50);
    EXPECT_EQ(value(l, kLines + QStringLiteral("NumeroLinea"), 49), QStringLiteral("50"));
    EXPECT_EQ(count(l, kLines + QStringLiteral("Natura")), 7);

    // A tax that rounds to zero and amounts that cancel keep their entries.
    l = leaves(written(table.at(QStringLiteral("10_zero_taxes"))));
    EXPECT_EQ(count(l, kSummary + QStringLiteral("AliquotaIVA")), 2);
    EXPECT_EQ(value(l, kSummary + QStringLiteral("ImponibileImporto"), 0), QStringLiteral("0.02"));
    EXPECT_EQ(value(l, kSummary + QStringLiteral("Imposta"), 0), QStringLiteral("0.00"));
    EXPECT_EQ(value(l, kSummary + QStringLiteral("ImponibileImporto"), 1), QStringLiteral("0.00"));
    EXPECT_EQ(value(l, kSummary + QStringLiteral("Imposta"), 1), QStringLiteral("0.00"));

    // Negative amounts.
    l = leaves(written(table.at(QStringLiteral("09_credit_note_negative"))));
    EXPECT_EQ(value(l, QStringLiteral("FatturaElettronicaBody/DatiGenerali/DatiGeneraliDocumento/TipoDocumento")),
              QStringLiteral("TD04"));
    EXPECT_EQ(value(l, kLines + QStringLiteral("PrezzoUnitario"), 1), QStringLiteral("-2.345"));
    EXPECT_EQ(value(l, kSummary + QStringLiteral("ImponibileImporto")), QStringLiteral("97.66"));

    // Natures in the fixed order of the codes, not of the lines, with their references.
    l = leaves(written(table.at(QStringLiteral("04_natures"))));
    QStringList natures;
    for (int i = 0; i < count(l, kSummary + QStringLiteral("Natura")); ++i)
        natures << value(l, kSummary + QStringLiteral("Natura"), i);
    EXPECT_EQ(natures, (QStringList{QStringLiteral("N1"), QStringLiteral("N2.1"), QStringLiteral("N4"),
                                    QStringLiteral("N6.1")}));
    EXPECT_EQ(value(l, kSummary + QStringLiteral("EsigibilitaIVA")), QStringLiteral("I"));
    EXPECT_EQ(value(l, kSummary + QStringLiteral("ImponibileImporto"), 4), QStringLiteral("20.00"));
    EXPECT_EQ(count(l, kSummary + QStringLiteral("RiferimentoNormativo")), 4);

    // Delivery by PEC, the customer by name.
    l = leaves(written(table.at(QStringLiteral("02_private_pec_three_rates"))));
    const QString trasm = QStringLiteral("FatturaElettronicaHeader/DatiTrasmissione/");
    EXPECT_EQ(value(l, trasm + QStringLiteral("CodiceDestinatario")), QStringLiteral("0000000"));
    EXPECT_EQ(value(l, trasm + QStringLiteral("PECDestinatario")), QStringLiteral("mario.rossi@pec.example.it"));
    const QString cust = QStringLiteral("FatturaElettronicaHeader/CessionarioCommittente/DatiAnagrafici/");
    EXPECT_EQ(value(l, cust + QStringLiteral("Anagrafica/Nome")), QStringLiteral("Mario"));
    EXPECT_EQ(value(l, cust + QStringLiteral("Anagrafica/Cognome")), QStringLiteral("Rossi"));
    EXPECT_EQ(count(l, cust + QStringLiteral("IdFiscaleIVA/IdCodice")), 0);
    EXPECT_EQ(count(l, kSummary + QStringLiteral("AliquotaIVA")), 3);
    EXPECT_EQ(value(l, kLines + QStringLiteral("ScontoMaggiorazione/Percentuale"), 1), QStringLiteral("12.50"));

    // Special texts: escaped, "&" of the firm names as "e", Windows-1252 punctuation plain.
    const QByteArray xml = written(table.at(QStringLiteral("07_special_texts")));
    l = leaves(xml);
    EXPECT_EQ(value(l, QStringLiteral("FatturaElettronicaHeader/CedentePrestatore/DatiAnagrafici/Anagrafica/"
                                      "Denominazione")),
              QStringLiteral("Bruni e Figli <Officina> \"Il Motore\""));
    EXPECT_EQ(value(l, cust + QStringLiteral("Anagrafica/Denominazione")),
              QString::fromUtf8("Società Agricola Né e Più"));
    EXPECT_EQ(value(l, kLines + QStringLiteral("Descrizione")),
              QString::fromUtf8("Pneumatici \"Estate\" <205/55> & cerchi - più equilibratura à è é ì ò ù"));
    EXPECT_EQ(value(l, kLines + QStringLiteral("Descrizione"), 1), QStringLiteral("Manodopera \"urgente\" ... 2 h"));
    EXPECT_EQ(value(l, QStringLiteral("FatturaElettronicaBody/DatiGenerali/DatiGeneraliDocumento/Causale")),
              QStringLiteral("Prezzo in EUR concordato - vedi \"preventivo\" n. 7 & allegati <A>"));
    EXPECT_TRUE(xml.contains("&lt;205/55&gt; &amp; cerchi"));
    EXPECT_TRUE(xml.contains(QString::fromUtf8("Forlì").toUtf8()));
    EXPECT_EQ(value(l, QStringLiteral("FatturaElettronicaBody/DatiGenerali/DatiDDT/DataDDT")),
              QStringLiteral("2024-03-05"));
    EXPECT_EQ(value(l, QStringLiteral("FatturaElettronicaBody/DatiPagamento/DettaglioPagamento/IBAN")),
              QStringLiteral("IT60X0542811101000000123456"));
    const QString rea = QStringLiteral("FatturaElettronicaHeader/CedentePrestatore/IscrizioneREA/");
    EXPECT_EQ(value(l, rea + QStringLiteral("Ufficio")), QStringLiteral("BO"));
    EXPECT_EQ(value(l, rea + QStringLiteral("CapitaleSociale")), QStringLiteral("10000.00"));
    EXPECT_EQ(value(l, rea + QStringLiteral("SocioUnico")), QStringLiteral("SM"));
    EXPECT_EQ(value(l, rea + QStringLiteral("StatoLiquidazione")), QStringLiteral("LN"));
    EXPECT_EQ(value(l, QStringLiteral("FatturaElettronicaBody/DatiGenerali/DatiGeneraliDocumento/DatiBollo/"
                                      "ImportoBollo")),
              QStringLiteral("2.00"));
}

TEST(InvoiceXml, UncheckedTextsStayWellFormed) {
    InvoiceData d = baseInvoice();
    d.line(1).descBene.text = QString::fromUtf8("a\x01<b>&\xEF\xBF\xBF\"c\"\nd");
    d.denominazioneCliente.text = QStringLiteral("]]> & <!-- -->");
    const QByteArray xml = writeInvoiceXml(d, checkInvoice(d, VatRates()).summary);
    const Leaves l = leaves(xml);
    EXPECT_EQ(value(l, kLines + QStringLiteral("Descrizione")), QStringLiteral("a<b>&\"c\" d"));
    EXPECT_EQ(value(l, QStringLiteral("FatturaElettronicaHeader/CessionarioCommittente/DatiAnagrafici/Anagrafica/"
                                      "Denominazione")),
              QStringLiteral("]]> e <!-- -->"));
}

TEST(InvoiceXml, FileName) {
    InvoiceData d = baseInvoice();
    EXPECT_EQ(invoiceFileName(d), QStringLiteral("IT") + d.codFiscTra.text + QStringLiteral("_00012.xml"));
    d.codFiscTra.text = QStringLiteral(" ../RSSMRA80A01H501U ");
    d.progressivo.text = QStringLiteral("a/b\\c");
    EXPECT_EQ(invoiceFileName(d), QStringLiteral("ITRSSMRA80A01H501U_abc.xml"));
}

TEST(InvoiceXml, SavingIsConfirmedOrReportedAndNeverPartial) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const InvoiceData d = baseInvoice();
    const CheckResult r = checkInvoice(d, VatRates());
    ASSERT_TRUE(r.ok);
    QString path = dir.filePath(invoiceFileName(d)), error;
    ASSERT_TRUE(saveInvoiceXmlFile(path, writeInvoiceXml(d, r.summary), &error));
    EXPECT_EQ(xmlSavedText(path), QString::fromUtf8("Il file XML della fattura elettronica è stato creato:\n\r\n\r") +
                                      QDir::toNativeSeparators(path));

    // A failed write (a full disk) reports and leaves the earlier file as it was.
    kv::setSaveFileFault([](const QString&) { return false; });
    InvoiceData changed = d;
    changed.numero.text = QStringLiteral("00099");
    path = dir.filePath(invoiceFileName(changed));
    const bool saved = saveInvoiceXmlFile(path, writeInvoiceXml(changed, r.summary), &error);
    kv::setSaveFileFault(nullptr);
    EXPECT_FALSE(saved);
    EXPECT_EQ(error, xmlFailedText(path));
    EXPECT_TRUE(error.startsWith(QString::fromUtf8("Attenzione: non è stato possibile creare il file XML \"")));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), writeInvoiceXml(d, r.summary));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);

    // A folder that cannot be written.
    EXPECT_FALSE(saveInvoiceXmlFile(dir.filePath(QStringLiteral("missing/folder/x.xml")), "x", &error));
    EXPECT_FALSE(error.isEmpty());
}

// Elements of the samples that this program does not write (it writes no order,
// contract, carrier, transmitter contacts or due date, and one reason of up to 200
// characters), and the two it always writes that the samples leave out.
bool notWrittenHere(const QString& path) {
    for (const char* group :
         {"ContattiTrasmittente", "DatiOrdineAcquisto", "DatiContratto", "DatiTrasporto", "DataScadenzaPagamento"})
        if (path.contains(QLatin1String(group))) return true;
    return false;
}

TEST(InvoiceXml, TheOfficialSamplesElementByElement) {
    for (const bool second : {false, true}) {
        const char* file = second ? "IT01234567890_FPR02.xml" : "IT01234567890_FPR01.xml";
        QFile f(QStringLiteral(KAVELTO_FATTURAPA "/samples/") + QLatin1String(file));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file;
        QString sampleRoot, sampleVersion;
        Leaves expected = leaves(f.readAll(), &sampleRoot, &sampleVersion);
        const InvoiceData d = kvtest::sampleInvoice(second);
        // The samples' demonstration numbers carry no valid check digit, which the
        // data check requires; the rest of the invoice passes it.
        const CheckResult r = checkInvoice(d, VatRates());
        EXPECT_EQ(r.fieldId, QStringLiteral("txtIdCodiceDitta")) << file << r.message.toStdString();
        // The summary is made of the lines and the total alone: the data check of an
        // invoice that passes it, holding the sample's lines, builds it whole.
        InvoiceData checkable = baseInvoice();
        checkable.lines = d.lines;
        checkable.totFattura = d.totFattura;
        const CheckResult s = checkInvoice(checkable, VatRates());
        ASSERT_TRUE(s.ok) << s.message.toStdString();
        QString root, version;
        Leaves actual = leaves(writeInvoiceXml(d, s.summary), &root, &version);
        EXPECT_EQ(root, sampleRoot);
        EXPECT_EQ(version, sampleVersion);

        Leaves filtered;
        int reasons = 0;
        for (const auto& leaf : expected) {
            if (notWrittenHere(leaf.first)) continue;
            if (leaf.first.endsWith(QLatin1String("/Causale")) && reasons++ > 0) continue;
            filtered.push_back(leaf);
        }
        Leaves ours;
        for (const auto& leaf : actual) {
            if (leaf.first == QLatin1String("FatturaElettronicaHeader/CedentePrestatore/DatiAnagrafici/CodiceFiscale"))
                continue;
            if (leaf.first.endsWith(QLatin1String("/ImportoTotaleDocumento"))) {
                EXPECT_EQ(leaf.second, second ? QStringLiteral("30.50") : QStringLiteral("6.10"));
                continue;
            }
            ours.push_back(leaf);
        }
        ASSERT_EQ(ours.size(), filtered.size()) << file;
        for (size_t i = 0; i < ours.size(); ++i) {
            EXPECT_EQ(ours[i].first, filtered[i].first) << file << " element " << i;
            EXPECT_EQ(ours[i].second, filtered[i].second) << file << " " << filtered[i].first.toStdString();
        }
    }
}

}  // namespace
