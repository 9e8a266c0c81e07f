// The data check, the VAT summary and the XML file run from the invoice form.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <deque>

#include "common/archive.h"
#include "einvoice/fattura_record.h"
#include "einvoice/fatturexml.h"
#include "einvoice/xml/invoice_check.h"
#include "einvoice/xml/invoice_xml.h"
#include "einvoice_form/invoice_form_fill.h"
#include "einvoice_xml/invoice_samples.h"
#include "support/test_files.h"
#include "support/test_support.h"
#include "ui/field_helpers.h"
#include "ui/forms.h"

using namespace kv;

namespace {

class FattureXmlCheckTest : public kvtest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        form = Forms::get<TfrmFattureXML>();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    }
    // Puts an invoice on screen as the user and the pick lists would leave it.
    void fill(const einvoice::InvoiceData& d) { kvtest::fillInvoiceForm(form, d); }
    void openXmlSection() { QTest::mouseClick(form->btnSezione[4], Qt::LeftButton); }
    // Stores the invoice on screen with the form's own command.
    void save() {
        messages.clear();
        QTest::mouseClick(form->cmdSalva, Qt::LeftButton);
        ASSERT_EQ(messages.shown.size(), 1u) << messages.last().toStdString();
        EXPECT_EQ(messages.shown[0].kind, Messages::Kind::Information);
        messages.clear();
    }
    // Runs the data check, which passes with the notice `said` (by default that of an
    // invoice not stored as shown, which is saved before its file is written).
    void check(const QString& said = einvoice::checkSuccessSaveFirstText(false)) {
        messages.clear();
        QTest::mouseClick(form->btnControlloDati, Qt::LeftButton);
        ASSERT_EQ(messages.texts(), QStringList{said});
        ASSERT_TRUE(form->btnCreaXML->isEnabled());
        messages.clear();
    }
    TfrmFattureXML* form = nullptr;
};

TEST_F(FattureXmlCheckTest, APassingCheckEnablesTheXmlCommandWhichWritesAValidFile) {
    einvoice::InvoiceData d = kvtest::baseInvoice();
    kvtest::setLine(d, 12, QStringLiteral("1,00"), QStringLiteral("Olio motore"), QStringLiteral("10,50"), QString(),
                    QString(), QStringLiteral("N2.2"));
    fill(d);
    openXmlSection();
    EXPECT_EQ(form->txtCodFiscTra->text(), d.codFiscDitta.text);
    EXPECT_EQ(form->txtProgressivo->text(), QStringLiteral("00012"));
    EXPECT_FALSE(form->btnCreaXML->isEnabled());

    // Not saved yet: the notice says that the file comes once the invoice is saved.
    QTest::mouseClick(form->btnControlloDati, Qt::LeftButton);
    ASSERT_EQ(messages.texts(), QStringList{einvoice::checkSuccessSaveFirstText(false)});
    EXPECT_EQ(messages.shown[0].kind, Messages::Kind::Information);
    ASSERT_TRUE(form->btnCreaXML->isEnabled());

    // Any edit asks for a new check.
    form->txtCausale->setText(QStringLiteral("Riparazione"));
    EXPECT_FALSE(form->btnCreaXML->isEnabled());
    messages.clear();
    QTest::mouseClick(form->btnControlloDati, Qt::LeftButton);
    ASSERT_TRUE(form->btnCreaXML->isEnabled());
    // The file is written for the stored invoice; checked as stored, the notice
    // promises it.
    save();
    ASSERT_TRUE(form->btnCreaXML->isEnabled());
    check(einvoice::checkSuccessText());

    const QString path = file(einvoice::invoiceFileName(form->invoiceData()));
    fileDialogs.answers = {path};
    messages.clear();
    QTest::mouseClick(form->btnCreaXML, Qt::LeftButton);
    EXPECT_EQ(messages.texts(), QStringList{einvoice::xmlSavedText(path)});
    ASSERT_TRUE(QFile::exists(path));
    QString output;
    EXPECT_EQ(kvtest::validatingFiles({path}, &output), QStringList{path}) << output.toStdString();
    const QByteArray xml = [&] {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    EXPECT_TRUE(xml.contains("<Causale>Riparazione</Causale>"));
    EXPECT_TRUE(xml.contains("<Natura>N2.2</Natura>"));
}

TEST_F(FattureXmlCheckTest, AFailedWriteIsReportedAndLeavesNoFile) {
    fill(kvtest::baseInvoice());
    openXmlSection();
    check();
    save();
    const QString path = file(QStringLiteral("manca/fattura.xml"));
    fileDialogs.answers = {path};
    messages.clear();
    QTest::mouseClick(form->btnCreaXML, Qt::LeftButton);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].kind, Messages::Kind::Error);
    EXPECT_FALSE(QFile::exists(path));
}

// A name typed without an extension takes ".xml"; the notice names the file by
// its path as it is, without "." or ".." steps; a file of the name so made is
// replaced only when the user says so.
TEST_F(FattureXmlCheckTest, ANameTypedWithoutExtensionTakesXmlAndTheNoticeNamesThePathAsItIs) {
    fill(kvtest::baseInvoice());
    openXmlSection();
    save();
    check(einvoice::checkSuccessText());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("d")));
    const QString typed = dir.path() + QStringLiteral("/d/../fattura");
    const QString written = file(QStringLiteral("fattura.xml"));
    const auto create = [&](std::deque<bool> answers) {
        fileDialogs.answers = {typed};
        messages.clear();
        messages.answers = std::move(answers);
        QTest::mouseClick(form->btnCreaXML, Qt::LeftButton);
    };
    create({});
    EXPECT_EQ(messages.texts(), QStringList{einvoice::xmlSavedText(written)});
    EXPECT_FALSE(messages.last().contains(QStringLiteral(".."))) << messages.last().toStdString();
    EXPECT_TRUE(messages.last().endsWith(QDir::toNativeSeparators(written))) << messages.last().toStdString();
    ASSERT_TRUE(QFile::exists(written));
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("fattura"))));

    // Typed again: the file is there, and the dialog asked only about "fattura".
    kvtest::writeFile(written, "precedente");
    create({false});
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].kind, Messages::Kind::Question);
    EXPECT_TRUE(messages.last().contains(QDir::toNativeSeparators(written))) << messages.last().toStdString();
    EXPECT_EQ(kvtest::readFile(written), QByteArray("precedente"));
    create({true});
    EXPECT_EQ(messages.last(), einvoice::xmlSavedText(written));
    EXPECT_NE(kvtest::readFile(written), QByteArray("precedente"));
}

TEST_F(FattureXmlCheckTest, LoadingOrANewInvoiceDisablesTheXmlCommand) {
    fill(kvtest::baseInvoice());
    openXmlSection();
    QTest::mouseClick(form->btnControlloDati, Qt::LeftButton);
    ASSERT_TRUE(form->btnCreaXML->isEnabled());
    QTest::mouseClick(namedControl(form, QStringLiteral("cmdNuovo")), Qt::LeftButton);
    EXPECT_FALSE(form->btnCreaXML->isEnabled());
}

TEST_F(FattureXmlCheckTest, AFailedCheckNamesTheFieldAndShowsItsSectionAndPage) {
    einvoice::InvoiceData d = kvtest::baseInvoice();
    kvtest::setLine(d, 23, QStringLiteral("1,00"), QStringLiteral("Voce"), QStringLiteral("5,00"), QString(),
                    QString());
    fill(d);
    openXmlSection();
    QTest::mouseClick(form->btnControlloDati, Qt::LeftButton);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].kind, Messages::Kind::Warning);
    EXPECT_FALSE(form->btnCreaXML->isEnabled());
    EXPECT_EQ(form->currentSection(), 3);
    EXPECT_EQ(form->currentPage(), 3);
    QWidget* focus = form->focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_TRUE(focus->objectName().endsWith(QStringLiteral("23"))) << focus->objectName().toStdString();

    // The customer's address missing: section 2.
    messages.clear();
    form->txtPercIva[22]->setText(QStringLiteral("22,00"));
    form->txtComuneCliente->clear();
    QTest::mouseClick(form->btnControlloDati, Qt::LeftButton);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(form->currentSection(), 2);
    EXPECT_TRUE(kvtest::focused(form->txtComuneCliente));
}

TEST_F(FattureXmlCheckTest, TheSummaryCommandFillsTheRowsAndTotals) {
    einvoice::InvoiceData d = kvtest::baseInvoice();
    kvtest::setLine(d, 2, QStringLiteral("1,00"), QStringLiteral("Esente"), QStringLiteral("50,00"), QString(),
                    QString(), QStringLiteral("N2.2"));
    fill(d);
    form->showSection(4);
    QTest::mouseClick(form->btnRiepilogo, Qt::LeftButton);
    EXPECT_TRUE(messages.shown.empty()) << messages.last().toStdString();
    EXPECT_EQ(form->repIva[0]->text(), QStringLiteral("22,00"));
    EXPECT_EQ(form->repImponibile[0]->text(), QStringLiteral("170,00"));
    EXPECT_EQ(form->repImposta[0]->text(), QStringLiteral("37,40"));
    EXPECT_EQ(form->repImponibileNatura[einvoice::natureIndex(QStringLiteral("N2.2"))]->text(),
              QStringLiteral("50,00"));
    EXPECT_EQ(form->txtTotImponibile->text(), QStringLiteral("220,00"));
    EXPECT_EQ(form->txtTotImposta->text(), QStringLiteral("37,40"));
    EXPECT_EQ(form->txtTotDocumento->text(), QStringLiteral("257,40"));

    // Browsing empties the amounts again.
    QTest::mouseClick(namedControl(form, QStringLiteral("cmdPrimo")), Qt::LeftButton);
    EXPECT_TRUE(form->repImponibile[0]->text().isEmpty());
    EXPECT_EQ(form->txtTotDocumento->text(), QStringLiteral("---"));
}

TEST_F(FattureXmlCheckTest, TheXmlFileIsWrittenOnlyForTheInvoiceStoredAsShown) {
    const QString saveFirst =
        QString::fromUtf8("Attenzione: è obbligatorio salvare la fattura in archivio prima di creare il file XML.");
    // The refusal of an invoice that differs from its stored record says what differs.
    const auto changed = [](const QString& what) {
        return QString::fromUtf8(
                   "Attenzione: la fattura visualizzata è diversa da quella salvata in archivio.\n\r\n\r") +
               what + QStringLiteral("\n\r\n\rSalvare la fattura prima di creare il file XML.");
    };
    const QString path = file(QStringLiteral("fattura.xml"));
    // Clicks "Crea file XML" with `path` offered; the messages shown.
    auto writeXml = [&] {
        fileDialogs.answers = {path};
        fileDialogs.asked.clear();
        messages.clear();
        QTest::mouseClick(form->btnCreaXML, Qt::LeftButton);
        return messages.texts();
    };
    auto refused = [&](const QString& message) {
        ASSERT_EQ(writeXml(), QStringList{message});
        EXPECT_EQ(messages.shown[0].kind, Messages::Kind::Warning);
        EXPECT_TRUE(fileDialogs.asked.empty());
        EXPECT_FALSE(QFile::exists(path));
    };
    auto written = [&] {
        EXPECT_EQ(writeXml(), QStringList{einvoice::xmlSavedText(path)});
        EXPECT_TRUE(QFile::remove(path));
    };

    // A new invoice that passes the check has no number of its own yet: the next
    // "Nuovo" would give the same one.
    QTest::mouseClick(form->cmdNuovo, Qt::LeftButton);
    fill(kvtest::baseInvoice());
    openXmlSection();
    check();
    refused(saveFirst);

    // Saved: the file is written, and again while nothing changes.
    save();
    written();
    written();

    // Edited after the save and checked again: refused until saved.
    form->txtAnnotazioni->setText(QStringLiteral("Consegnata a mano"));
    check();
    refused(changed(QStringLiteral("Campi diversi da quelli salvati: Annotazioni personali.")));
    save();
    written();

    // The archive changed behind the form by another writer: refused.
    {
        Archive a(fatturaArchivePath(), fatturaLayout());
        Record r(fatturaLayout());
        ASSERT_TRUE(a.read(1, r));
        r.set(QStringLiteral("Numero"), QStringLiteral("00013"));
        ASSERT_EQ(a.save(1, r), 1);
    }
    refused(changed(QStringLiteral("Campi diversi da quelli salvati: Numero documento.")));
    // The archive emptied behind the form: the shown position holds no invoice.
    ASSERT_TRUE(QFile::resize(fatturaArchivePath(), 0));
    refused(changed(QString::fromUtf8("La scheda 1 non è più presente nell'archivio \"Archivio_Fatture.sdi\".")));
}

TEST_F(FattureXmlCheckTest, ThePecRecipientCodeFilledByTheCheckIsNamedAndASaveKeepsTheFileReady) {
    const QString filledByCheck = QStringLiteral(
        "Il controllo dei dati ha scritto il codice \"0000000\" nel campo del Codice Destinatario, come "
        "richiesto per il recapito tramite PEC.\n\r\n\r");
    // The refusal: the fields that differ, then what the check wrote when it did.
    const auto refusal = [](const QString& fields, const QString& note) {
        return QString::fromUtf8(
                   "Attenzione: la fattura visualizzata \u00e8 diversa da quella salvata in archivio."
                   "\n\r\n\rCampi diversi da quelli salvati: ") +
               fields + QStringLiteral(".\n\r\n\r") + note +
               QStringLiteral("Salvare la fattura prima di creare il file XML.");
    };
    const QString path = file(QStringLiteral("fattura.xml"));
    auto writeXml = [&] {
        fileDialogs.answers = {path};
        messages.clear();
        QTest::mouseClick(form->btnCreaXML, Qt::LeftButton);
        return messages.texts();
    };
    // A customer who receives by PEC, stored before any check: the recipient code
    // is still empty (or holds an old code) in the archive.
    const std::pair<QString, QString> cases[] = {{QStringLiteral("00031"), QString()},
                                                 {QStringLiteral("00032"), QStringLiteral("ABC1234")}};
    for (const auto& [number, before] : cases) {
        SCOPED_TRACE(before.toStdString());
        QTest::mouseClick(form->cmdNuovo, Qt::LeftButton);
        einvoice::InvoiceData d = kvtest::baseInvoice();
        d.numero.text = number;
        d.chkCodiceDest.on = false;
        d.chkPecDest.on = true;
        d.pecDest.text = QStringLiteral("cliente@pec.example.it");
        d.codiceDest.text = before;
        fill(d);
        openXmlSection();
        save();
        // The code the check wrote makes the invoice differ from the one stored:
        // the notice says so and asks for a save first.
        check(einvoice::checkSuccessSaveFirstText(true));
        EXPECT_EQ(form->txtCodiceDest->text(), QStringLiteral("0000000"));
        // The refusal says what the check changed.
        EXPECT_EQ(writeXml(), QStringList{refusal(QStringLiteral("Codice Destinatario"), filledByCheck)});
        EXPECT_FALSE(QFile::exists(path));
        // Saved as it was checked: the file is written with no second check.
        save();
        ASSERT_TRUE(form->btnCreaXML->isEnabled());
        EXPECT_EQ(writeXml(), QStringList{einvoice::xmlSavedText(path)});
        EXPECT_TRUE(QFile::remove(path));
    }
    // Another change besides the code the check filled: both are named, and what
    // the check wrote.
    form->txtCodiceDest->setText(QStringLiteral("1234567"));
    save();
    form->txtCausale->setText(QStringLiteral("Tagliando"));
    form->txtDescBene[0]->setText(QStringLiteral("Tagliando e freni"));
    check(einvoice::checkSuccessSaveFirstText(true));
    EXPECT_EQ(writeXml(), QStringList{refusal(QStringLiteral("Codice Destinatario, Causale fattura e Descrizione "
                                                             "della riga 1"),
                                              filledByCheck)});
    // Delivered by recipient code instead, the code the user typed is only named.
    form->chkCodiceDest->click();
    form->txtCodiceDest->setText(QStringLiteral("7654321"));
    check();
    EXPECT_EQ(writeXml(), QStringList{refusal(QStringLiteral("Codice Destinatario, Causale fattura, Descrizione "
                                                             "della riga 1 e Codice Destinatario o PEC nel file XML"),
                                              QString())});
}

TEST_F(FattureXmlCheckTest, TheDataCheckShowsTheSummaryItComputed) {
    einvoice::InvoiceData d = kvtest::baseInvoice();
    kvtest::setLine(d, 2, QStringLiteral("1,00"), QStringLiteral("Esente"), QStringLiteral("50,00"), QString(),
                    QString(), QStringLiteral("N2.2"));
    kvtest::computeTotals(d);
    fill(d);
    form->showSection(4);
    QTest::mouseClick(form->btnRiepilogo, Qt::LeftButton);
    ASSERT_EQ(form->repImponibile[0]->text(), QStringLiteral("170,00"));
    ASSERT_EQ(form->txtTotImponibile->text(), QStringLiteral("220,00"));

    // Line 1 changed after the summary: the check's own summary replaces it; the two
    // totals, which the check does not compute, no longer show those of the earlier
    // summary.
    form->txtPrezzoUni[0]->setText(QStringLiteral("100,00"));
    openXmlSection();
    check();
    EXPECT_EQ(form->repIva[0]->text(), QStringLiteral("22,00"));
    EXPECT_EQ(form->repImponibile[0]->text(), QStringLiteral("200,00"));
    EXPECT_EQ(form->repImposta[0]->text(), QStringLiteral("44,00"));
    EXPECT_EQ(form->repImponibileNatura[einvoice::natureIndex(QStringLiteral("N2.2"))]->text(),
              QStringLiteral("50,00"));
    EXPECT_EQ(form->txtTotDocumento->text(), QStringLiteral("294,00"));
    EXPECT_EQ(form->txtTotImponibile->text(), QStringLiteral("---"));
    EXPECT_EQ(form->txtTotImposta->text(), QStringLiteral("---"));

    // A check that fails on line 3 leaves the rows of the lines before it, as the
    // summary command does.
    form->setNature(3, QString());
    form->txtQuant[2]->setText(QStringLiteral("1,00"));
    form->txtDescBene[2]->setText(QStringLiteral("Senza IVA"));
    form->txtPrezzoUni[2]->setText(QStringLiteral("5,00"));
    messages.clear();
    QTest::mouseClick(form->btnControlloDati, Qt::LeftButton);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(form->currentSection(), 3);
    EXPECT_EQ(form->repImponibile[0]->text(), QStringLiteral("200,00"));
    EXPECT_EQ(form->repImposta[0]->text(), QString());
    EXPECT_FALSE(form->repImponibileNatura[einvoice::natureIndex(QStringLiteral("N2.2"))]->text().isEmpty());
    EXPECT_EQ(form->txtTotDocumento->text(), form->lblTotFattura->text());
}

TEST_F(FattureXmlCheckTest, TheSummaryCommandFillsTheRecipientCodeOfAPecDelivery) {
    einvoice::InvoiceData d = kvtest::baseInvoice();
    d.chkCodiceDest.on = false;
    d.chkPecDest.on = true;
    d.pecDest.text = QStringLiteral("trasporti.verdi@pec.example.it");
    fill(d);
    ASSERT_EQ(form->txtCodiceDest->text(), QStringLiteral("ABC1234"));
    form->showSection(4);
    QTest::mouseClick(form->btnRiepilogo, Qt::LeftButton);
    EXPECT_TRUE(messages.shown.empty()) << messages.last().toStdString();
    EXPECT_EQ(form->txtCodiceDest->text(), QStringLiteral("0000000"));

    // Also when a later rule fails, as in the data check; not when the PEC rule fails.
    form->txtCodiceDest->setText(QStringLiteral("ABC1234"));
    form->txtIndirizzoCliente->clear();
    form->showSection(4);
    QTest::mouseClick(form->btnRiepilogo, Qt::LeftButton);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(form->txtCodiceDest->text(), QStringLiteral("0000000"));
    form->txtCodiceDest->setText(QStringLiteral("ABC1234"));
    form->txtPecDest->clear();
    form->showSection(4);
    QTest::mouseClick(form->btnRiepilogo, Qt::LeftButton);
    EXPECT_EQ(form->txtCodiceDest->text(), QStringLiteral("ABC1234"));
}

}  // namespace
