// The table of invoices of the writer's tests entered in the invoice form: the
// inputs are put in the controls as the user and the pick lists leave them, and the
// form's own commands compute the line totals and the VAT summary, run the data check
// and write the file. Every file validates against the official schema, and it holds
// the same bytes as the file written straight from the reference invoice.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QXmlStreamReader>

#include "common/ini_file.h"
#include "dialogs/settings_files.h"
#include "einvoice/fattura_record.h"
#include "einvoice/fatturexml.h"
#include "einvoice/xml/invoice_check.h"
#include "einvoice/xml/invoice_xml.h"
#include "einvoice_form/invoice_form_fill.h"
#include "einvoice_xml/invoice_samples.h"
#include "support/test_support.h"
#include "ui/field_helpers.h"
#include "ui/forms.h"

using namespace kv;
using kv::einvoice::InvoiceData;

namespace {

// Controls that the form fills itself: the results of the totals command and the
// transmitter, preset when its section opens.
bool computedByTheForm(const QString& id) {
    static const QRegularExpression results(QStringLiteral("^txt(Imponibile|PrezzoTot)\\d\\d$"));
    return results.match(id).hasMatch() || id == QLatin1String("lblTotFattura") ||
           id == QLatin1String("txtCodFiscTra") || id == QLatin1String("txtProgressivo");
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class InvoiceEnteredInTheForm : public kvtest::UiTest {
protected:
    void open(const einvoice::VatRates& rates) {
        IniFile ini(AliquoteIva::file());
        for (int k = 0; k < 3; ++k) ini.writeString(AliquoteIva::section(), AliquoteIva::key(k + 1), rates.rate[k]);
        form = Forms::get<TfrmFattureXML>();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    }
    // Enters the invoice's inputs, then runs the totals, the summary, the check and
    // the writer from the form's sections; returns the written file's path.
    QString enterAndWrite(const InvoiceData& d) {
        messages.clear();
        kvtest::fillInvoiceForm(form, d, computedByTheForm);
        // The archive wants the customer's denomination also for a customer named in
        // the file by surname and name: as the save's message asks, the names go there
        // too (the file carries the ticked choice only).
        if (d.denominazioneCliente.text.trimmed().isEmpty())
            form->txtDenominazioneCliente->setText(d.cognomeCliente.text + QLatin1Char(' ') + d.nomeCliente.text);

        QTest::mouseClick(form->btnSezione[2], Qt::LeftButton);
        QTest::mouseClick(form->btnCalcolaTotFattura, Qt::LeftButton);
        EXPECT_TRUE(messages.shown.empty()) << messages.last().toStdString();
        for (const auto& line : d.lines) {
            EXPECT_EQ(form->txtImponibile[line.number - 1]->text(), line.imponibile.text) << line.number;
            EXPECT_EQ(form->txtPrezzoTot[line.number - 1]->text(), line.prezzoTot.text) << line.number;
        }
        EXPECT_EQ(form->lblTotFattura->text(), d.totFattura.text);

        QTest::mouseClick(form->btnSezione[3], Qt::LeftButton);
        QTest::mouseClick(form->btnRiepilogo, Qt::LeftButton);
        EXPECT_TRUE(messages.shown.empty()) << messages.last().toStdString();

        // The transmitter section starts from the issuer; the user may change it.
        QTest::mouseClick(form->btnSezione[4], Qt::LeftButton);
        kvtest::setInvoiceControl(form, d.codFiscTra);
        kvtest::setInvoiceControl(form, d.progressivo);
        QTest::mouseClick(form->btnControlloDati, Qt::LeftButton);
        // Not saved yet: the file comes after the save; for a customer who receives
        // by PEC the check wrote the recipient code, and says so.
        EXPECT_EQ(messages.texts(), QStringList{einvoice::checkSuccessSaveFirstText(form->chkPecDest->isChecked())});
        if (!form->btnCreaXML->isEnabled()) return QString();
        // The file is written for the invoice stored as shown.
        messages.clear();
        QTest::mouseClick(form->cmdSalva, Qt::LeftButton);
        EXPECT_FALSE(messages.shown.empty());
        if (!messages.shown.empty())
            EXPECT_EQ(messages.shown.back().kind, Messages::Kind::Information) << messages.last().toStdString();
        const QString path = file(einvoice::invoiceFileName(form->invoiceData()));
        fileDialogs.answers = {path};
        messages.clear();
        QTest::mouseClick(form->btnCreaXML, Qt::LeftButton);
        EXPECT_EQ(messages.texts(), QStringList{einvoice::xmlSavedText(path)});
        return path;
    }
    TfrmFattureXML* form = nullptr;
};

class InvoiceTableInTheForm : public InvoiceEnteredInTheForm, public ::testing::WithParamInterface<std::string> {};

TEST_P(InvoiceTableInTheForm, IsCheckedWrittenValidAndAsTheReferenceFile) {
    const QString name = QString::fromStdString(GetParam());
    const InvoiceData d = kvtest::invoiceTable().at(name);
    // The settings give the rates that the invoice is checked with.
    const einvoice::VatRates rates = kvtest::ratesFor(name);
    open(rates);
    const QString path = enterAndWrite(d);
    ASSERT_FALSE(path.isEmpty());
    QString output;
    EXPECT_EQ(kvtest::validatingFiles({path}, &output), QStringList{path}) << output.toStdString();

    const einvoice::CheckResult r = einvoice::checkInvoice(d, rates);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(readAll(path), einvoice::writeInvoiceXml(d, r.summary));
}

std::vector<std::string> invoiceNames() {
    std::vector<std::string> names;
    for (const auto& entry : kvtest::invoiceTable()) names.push_back(entry.first.toStdString());
    return names;
}

INSTANTIATE_TEST_SUITE_P(Invoices, InvoiceTableInTheForm, ::testing::ValuesIn(invoiceNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

// The official samples' first invoice entered in the form: the written file carries
// the samples' values in every element that the form holds.
using OfficialSampleInTheForm = InvoiceEnteredInTheForm;

using Leaves = std::vector<std::pair<QString, QString>>;

// Every element holding text, as its path below the root and its text.
Leaves leaves(const QByteArray& xml) {
    Leaves out;
    QXmlStreamReader r(xml);
    QStringList path;
    QString text;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            path << r.name().toString();
            text.clear();
        } else if (r.isCharacters() && !r.isWhitespace()) {
            text += r.text();
        } else if (r.isEndElement()) {
            if (!text.isEmpty()) out.emplace_back(path.mid(1).join(QLatin1Char('/')), text);
            text.clear();
            path.removeLast();
        }
    }
    EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
    return out;
}

QString valueAt(const Leaves& l, const QString& path, int occurrence = 0) {
    for (const auto& [p, v] : l)
        if (p == path && occurrence-- == 0) return v;
    return QStringLiteral("<missing>");
}

TEST_F(OfficialSampleInTheForm, TheWrittenFileCarriesTheSampleValues) {
    const QString root = QStringLiteral("FatturaElettronicaHeader/");
    const QString body = QStringLiteral("FatturaElettronicaBody/");
    // Elements the form holds: parties, document data, lines, summary, payment.
    const QStringList paths = {
        root + "DatiTrasmissione/IdTrasmittente/IdPaese",
        root + "DatiTrasmissione/ProgressivoInvio",
        root + "DatiTrasmissione/FormatoTrasmissione",
        root + "DatiTrasmissione/CodiceDestinatario",
        root + "CedentePrestatore/DatiAnagrafici/IdFiscaleIVA/IdPaese",
        root + "CedentePrestatore/DatiAnagrafici/Anagrafica/Denominazione",
        root + "CedentePrestatore/DatiAnagrafici/RegimeFiscale",
        root + "CedentePrestatore/Sede/Indirizzo",
        root + "CedentePrestatore/Sede/CAP",
        root + "CedentePrestatore/Sede/Comune",
        root + "CedentePrestatore/Sede/Provincia",
        root + "CedentePrestatore/Sede/Nazione",
        root + "CessionarioCommittente/DatiAnagrafici/Anagrafica/Denominazione",
        root + "CessionarioCommittente/Sede/Indirizzo",
        root + "CessionarioCommittente/Sede/CAP",
        root + "CessionarioCommittente/Sede/Comune",
        root + "CessionarioCommittente/Sede/Provincia",
        root + "CessionarioCommittente/Sede/Nazione",
        body + "DatiGenerali/DatiGeneraliDocumento/TipoDocumento",
        body + "DatiGenerali/DatiGeneraliDocumento/Divisa",
        body + "DatiGenerali/DatiGeneraliDocumento/Data",
        body + "DatiGenerali/DatiGeneraliDocumento/Numero",
        body + "DatiGenerali/DatiGeneraliDocumento/Causale",
        body + "DatiBeniServizi/DatiRiepilogo/AliquotaIVA",
        body + "DatiBeniServizi/DatiRiepilogo/ImponibileImporto",
        body + "DatiBeniServizi/DatiRiepilogo/Imposta",
        body + "DatiBeniServizi/DatiRiepilogo/EsigibilitaIVA",
        body + "DatiPagamento/CondizioniPagamento",
        body + "DatiPagamento/DettaglioPagamento/ModalitaPagamento",
        body + "DatiPagamento/DettaglioPagamento/ImportoPagamento",
    };
    const QStringList linePaths = {"NumeroLinea",    "Descrizione",  "Quantita",
                                   "PrezzoUnitario", "PrezzoTotale", "AliquotaIVA"};
    for (const bool second : {false, true}) {
        SCOPED_TRACE(second ? "FPR02" : "FPR01");
        const char* file = second ? "IT01234567890_FPR02.xml" : "IT01234567890_FPR01.xml";
        const Leaves sample = leaves(readAll(QStringLiteral(KAVELTO_FATTURAPA "/samples/") + QLatin1String(file)));
        ASSERT_FALSE(sample.empty());

        // The samples' demonstration numbers carry no valid check digit, which the
        // data check requires: the issuer and the customer are entered with valid
        // ones, and those elements are compared apart.
        InvoiceData d = kvtest::sampleInvoice(second);
        const QString validVat = kvtest::vatNumber(QStringLiteral("0123456789"));
        d.idCodiceDitta.text = validVat;
        d.codFiscDitta.text = validVat;
        d.codFiscTra.text = validVat;
        const QString customerCode = kvtest::vatNumber(QStringLiteral("0987654321"));
        d.codFiscCliente.text = customerCode;
        if (form) form->close();
        // Both samples carry number 123 of 2014: each is stored in an archive of
        // its own, as a number is stored once a year.
        QFile::remove(fatturaArchivePath());
        open(einvoice::VatRates());
        const QString path = enterAndWrite(d);
        ASSERT_FALSE(path.isEmpty());
        QString output;
        EXPECT_EQ(kvtest::validatingFiles({path}, &output), QStringList{path}) << output.toStdString();
        const Leaves ours = leaves(readAll(path));

        for (const QString& p : paths) EXPECT_EQ(valueAt(ours, p), valueAt(sample, p)) << p.toStdString();
        EXPECT_EQ(valueAt(ours, root + "DatiTrasmissione/IdTrasmittente/IdCodice"), validVat);
        EXPECT_EQ(valueAt(ours, root + "CedentePrestatore/DatiAnagrafici/IdFiscaleIVA/IdCodice"), validVat);
        EXPECT_EQ(valueAt(ours, root + "CessionarioCommittente/DatiAnagrafici/CodiceFiscale"), customerCode);
        const int lines = second ? 2 : 1;
        for (int n = 0; n < lines; ++n)
            for (const QString& leaf : linePaths) {
                const QString p = body + "DatiBeniServizi/DettaglioLinee/" + leaf;
                EXPECT_EQ(valueAt(ours, p, n), valueAt(sample, p, n)) << p.toStdString() << " line " << n + 1;
            }
        EXPECT_EQ(valueAt(ours, body + "DatiBeniServizi/DettaglioLinee/NumeroLinea", lines),
                  QStringLiteral("<missing>"));
    }
}

}  // namespace
