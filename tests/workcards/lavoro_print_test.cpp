// The work-card print, preview and PDF, and the print with the lines: the card
// on screen in the work-card form filled into the page, with the workshop's logo.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>

#include "common/save_file.h"
#include "dialogs/logo_image.h"
#include "lavoro_cards_support.h"
#include "ui/reports/report_output.h"
#include "support/page_lookup.h"
#include "support/print_recorder.h"
#include "workcards/anteprimalav.h"
#include "workcards/crea_pdf_lav.h"
#include "workcards/stampadet.h"
#include "workcards/stampalav.h"

using namespace kv;

namespace {

class LavoroPrintTest : public kvtest::LavoroCardsTest {
protected:
    void SetUp() override {
        LavoroCardsTest::SetUp();
        form = openYear(QStringLiteral("2026"));
        ASSERT_NE(form, nullptr);
    }
    // A card on screen, not stored.
    void fillCard() {
        form->txtNumScheda->setText(QStringLiteral("12"));
        form->txtData->setText(QStringLiteral("05/03/2026"));
        form->txtCliente->setText(QStringLiteral("  Rossi Mario "));
        form->txtTarga->setText(QStringLiteral("AB123CD"));
        form->txtMarca->setText(QStringLiteral("Fiat Panda"));
        form->txtFattura->setText(QStringLiteral("Ric. 7 del 05/03/2026"));
        form->txtTotFattura->setText(QStringLiteral("150,00"));
        form->txtStato->setEditText(QStringLiteral("Riparato"));
        form->txtLavori->setText(QStringLiteral("Sostituzione [pastiglie] <freni> & dischi"));
        form->txtOraAccetta->setText(QStringLiteral("08:30"));
        form->txtDataAccetta->setText(QStringLiteral("04/03/2026"));
        form->txtMeccanico->setText(QStringLiteral("Gino"));
        form->chkRiconsegnato->setChecked(true);
        form->txtQuant[0]->setText(QStringLiteral("2,00"));
        form->txtDescrizione[0]->setText(QStringLiteral("Pastiglie freno anteriori"));
        form->txtPrezzo[0]->setText(QStringLiteral("35,50"));
        form->txtCodice[2]->setText(QStringLiteral("OL-5W30"));
        form->txtDescrizione[2]->setText(QStringLiteral("Olio motore 5W30"));
        form->txtPercSconto[2]->setText(QStringLiteral("10,00"));
    }
    // Opens a print dialog of the form with `command` and runs `act` on it.
    template <class D>
    void openDialog(QPushButton* command, const std::function<void(D*)>& act) {
        kvtest::answerDialog<D>(modal, act);
        QTest::mouseClick(command, Qt::LeftButton);
        EXPECT_EQ(modal.unexpected, 0);
    }
    TfrmLavoro* form = nullptr;
};

TEST_F(LavoroPrintTest, ThePrintCarriesTheCardAsOnScreenWithTheDefaultLogo) {
    fillCard();
    kvtest::PrintRecorder printer;
    bool closed = false;
    openDialog<TfrmStampaLav>(form->cmdStampa, [&](TfrmStampaLav* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral(" Stampa Scheda di Lavoro"));
        QTest::mouseClick(d->btnStampa, Qt::LeftButton);
        closed = !d->isVisible() && d->result() == QDialog::Accepted;
    });
    EXPECT_TRUE(closed);
    ASSERT_EQ(printer.printed.size(), 1u);
    const PageModel& pages = printer.printed[0].pages;
    ASSERT_EQ(pages.pages.size(), 1);
    EXPECT_EQ(pages.orientation, QPageLayout::Portrait);
    const Page& p = pages.pages[0];
    const std::pair<const char*, const char*> expected[] = {
        {"txtNumScheda", "Scheda di Lavoro n. 12"},
        {"txtData", "Data emissione:  05/03/2026"},
        {"txtPagamento", ""},
        {"txtFattura", "Ric. 7 del 05/03/2026 - Importo totale: \u20ac 150,00"},
        {"txtCliente", "Cognome e nome:  Rossi Mario"},
        {"txtTarga", "Targa:  AB123CD"},
        {"txtVeicolo", "Tipo:  "},
        {"txtGaranzia", "Garanzia:  No"},
        {"txtOraAccetta", "Ora accettazione:  08:30"},
        {"txtMeccanico", "Meccanico esecutore:  Gino"},
        {"txtLavori", "Sostituzione [pastiglie] <freni> & dischi"},
        {"txtStato", "Riparato"},
        {"txtRiconsegnato", "S\u00ec"},
        {"txtCalce", "Stampa eseguita in data 12/12/2026 alle ore 10:30:00"},
    };
    for (const auto& e : expected) EXPECT_EQ(p.text(QLatin1String(e.first)), QString::fromUtf8(e.second)) << e.first;
    // The lines are not on this print.
    EXPECT_FALSE(kvtest::allTexts(p).contains(QStringLiteral("Pastiglie freno anteriori")));
    // Without "Logo.bmp" the built-in logo is drawn in the logo box.
    const PageImage* logo = kvtest::findImage(p, QStringLiteral("imgLogo"));
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->image, defaultLogo());
    EXPECT_EQ(logo->box, QRectF(11, 11, 79, 39));

    // Cancelling the print dialog closes the work-card print as well.
    printer.answer = false;
    openDialog<TfrmStampaLav>(form->cmdStampa, [&](TfrmStampaLav* d) {
        QTest::mouseClick(d->btnStampa, Qt::LeftButton);
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(LavoroPrintTest, ThePdfHoldsTheCardAndTheWorkshopLogo) {
    fillCard();
    QImage mine(60, 30, QImage::Format_RGB32);
    mine.fill(QColor(200, 30, 30));
    ASSERT_TRUE(saveWorkshopLogo(mine));
    const QString path = file(QStringLiteral("Scheda_di_Lavoro.pdf"));
    const QString question = QString::fromUtf8(
                                 "L'esportazione della scheda in PDF \u00e8 terminata con successo.\r\n\r\n"
                                 "Il file \u00e8 stato salvato in:\r\n") +
                             path + QStringLiteral("\r\n\r\nSi vuole aprire il file?");
    openDialog<TfrmCrea_PDF_Lav>(form->cmdPDF, [&](TfrmCrea_PDF_Lav* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral(" Esporta in PDF"));
        // The page model is kept: findImage() points into it.
        const PageModel laid = d->pages();
        ASSERT_FALSE(laid.pages.isEmpty());
        const PageImage* logo = kvtest::findImage(laid.pages.first(), QStringLiteral("imgLogo"));
        EXPECT_TRUE(logo && logo->image.size() == mine.size() && logo->image.pixelColor(5, 5) == QColor(200, 30, 30));
        // No: the file is written and the dialog stays open.
        messages.answers = {false};
        QTest::mouseClick(d->btnStampa, Qt::LeftButton);
        EXPECT_TRUE(d->isVisible());
        EXPECT_TRUE(QFile::exists(path));
        EXPECT_TRUE(shell.opened.empty());
        // Again, Yes: written again, opened, and the dialog closes.
        messages.answers = {true};
        QTest::mouseClick(d->btnStampa, Qt::LeftButton);
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_EQ(messages.texts(), (QStringList{question, question}));
    ASSERT_EQ(shell.opened.size(), 1u);
    EXPECT_EQ(shell.opened[0], QUrl::fromLocalFile(path));

    const QString text = kvtest::pdfText(path, {QStringLiteral("-layout")});
    for (const char* s : {"Scheda di Lavoro n. 12", "Rossi Mario", "AB123CD", "Fiat Panda",
                          "Sostituzione [pastiglie] <freni> & dischi", "DATI CLIENTE", "ACCETTAZIONE E RICONSEGNA"})
        EXPECT_TRUE(text.contains(QLatin1String(s))) << s << "\n" << text.toStdString();
    const QString info = kvtest::pdfInfo(path);
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Title:\\s+Fattura\\n")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Subject:\\s+Scheda Lavoro\\n"))))
        << info.toStdString();
    // The logo is an image of the file.
    EXPECT_TRUE(kvtest::toolOutput(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path})
                    .contains(QStringLiteral("image")));
}

TEST_F(LavoroPrintTest, APdfThatCannotBeWrittenIsReportedAndTheOldFileStays) {
    fillCard();
    const QString path = file(QStringLiteral("Scheda_di_Lavoro.pdf"));
    ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(path, "vecchio"));
    setSaveFileFault([](const QString&) { return false; });
    openDialog<TfrmCrea_PDF_Lav>(form->cmdPDF, [&](TfrmCrea_PDF_Lav* d) {
        QTest::mouseClick(d->btnStampa, Qt::LeftButton);
        EXPECT_TRUE(d->isVisible());
        QTest::mouseClick(d->btnAnnulla, Qt::LeftButton);
    });
    setSaveFileFault(nullptr);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].kind, Messages::Kind::Warning);
    EXPECT_EQ(messages.shown[0].text, ReportOutput::pdfErrorText(QStringLiteral("Scheda_di_Lavoro.pdf")));
    EXPECT_EQ(kvtest::readFile(path), QByteArray("vecchio"));
}

TEST_F(LavoroPrintTest, ThePreviewShowsTheCardWithItsNumberNotBold) {
    fillCard();
    kvtest::PrintRecorder printer;
    QTest::mouseClick(form->btnDettagli, Qt::LeftButton);
    openDialog<TfrmAnteprimaLav>(form->cmdAnteprima, [&](TfrmAnteprimaLav* d) {
        EXPECT_EQ(d->btnStampa->text(), QStringLiteral("Mostra anteprima"));
        QTest::mouseClick(d->btnStampa, Qt::LeftButton);
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_FALSE(form->panDettagli->isVisible());
    ASSERT_EQ(printer.previewed.size(), 1u);
    const Page& p = printer.previewed[0].pages.pages.value(0);
    ASSERT_NE(kvtest::findText(p, QStringLiteral("txtNumScheda")), nullptr);
    EXPECT_FALSE(kvtest::findText(p, QStringLiteral("txtNumScheda"))->font.bold);
    EXPECT_EQ(p.text(QStringLiteral("txtCliente")), QStringLiteral("Cognome e nome:  Rossi Mario"));
    EXPECT_TRUE(printer.printed.empty());
}

TEST_F(LavoroPrintTest, TheDetailedPrintHasTheTwentyLinesInPlace) {
    fillCard();
    kvtest::PrintRecorder printer;
    QTest::mouseClick(form->btnDettagli, Qt::LeftButton);
    openDialog<TfrmStampaDet>(form->btnStampa, [&](TfrmStampaDet* d) {
        QTest::mouseClick(d->btnStampa, Qt::LeftButton);
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_TRUE(form->panDettagli->isVisible());  // the line panel stays open
    ASSERT_EQ(printer.printed.size(), 1u);
    const PageModel& pages = printer.printed[0].pages;
    ASSERT_EQ(pages.pages.size(), 1);
    const Page& p = pages.pages[0];
    EXPECT_EQ(p.text(QStringLiteral("txtQuant01")), QStringLiteral("2,00"));
    EXPECT_EQ(p.text(QStringLiteral("txtDescrizione01")), QStringLiteral("Pastiglie freno anteriori"));
    EXPECT_EQ(p.text(QStringLiteral("txtPrezzo01")), QStringLiteral("35,50"));
    // Line 2 is empty and stays a blank row between lines 1 and 3.
    for (const char* c : {"txtQuant02", "txtCodice02", "txtDescrizione02", "txtPrezzo02", "txtPercSconto02"})
        EXPECT_EQ(p.text(QLatin1String(c)), QString()) << c;
    EXPECT_EQ(p.text(QStringLiteral("txtCodice03")), QStringLiteral("OL-5W30"));
    EXPECT_EQ(p.text(QStringLiteral("txtPercSconto03")), QStringLiteral("10,00"));
    const PageText* row1 = kvtest::findText(p, QStringLiteral("txtDescrizione01"));
    const PageText* row3 = kvtest::findText(p, QStringLiteral("txtDescrizione03"));
    ASSERT_TRUE(row1 && row3);
    EXPECT_NEAR(row1->clip.top(), 10 + 117.4, 1e-6);
    EXPECT_NEAR(row3->clip.top(), 10 + 127, 1e-6);
    EXPECT_EQ(kvtest::findText(p, QStringLiteral("txtPrezzo01"))->align, Qt::AlignRight);
    // The dates of acceptance and return are in the vehicle box; time, place,
    // mechanic, free texts, state and return flag are not printed.
    EXPECT_EQ(p.text(QStringLiteral("txtDataAccetta")), QStringLiteral("Data accettazione:  04/03/2026"));
    for (const char* gone : {"txtOraAccetta", "txtMeccanico", "txtLavori", "txtStato", "txtRiconsegnato"})
        EXPECT_EQ(kvtest::findText(p, QLatin1String(gone)), nullptr) << gone;
    EXPECT_FALSE(kvtest::allTexts(p).join(QLatin1Char('\n')).contains(QStringLiteral("Gino")));
    EXPECT_NE(kvtest::findImage(p, QStringLiteral("imgLogo")), nullptr);

    // The same page as a PDF file: the line texts are there.
    const QString path = file(QStringLiteral("dettaglio.pdf"));
    ASSERT_TRUE(ReportOutput::writePdf(pages, path, {QStringLiteral("Fattura"), QStringLiteral("Scheda Lavoro")}));
    const QString text = kvtest::pdfText(path, {QStringLiteral("-layout")});
    for (const char* s : {"Scheda di Lavoro n. 12", "Pastiglie freno anteriori", "Olio motore 5W30", "OL-5W30",
                          "PRODOTTI E SERVIZI FORNITI"})
        EXPECT_TRUE(text.contains(QLatin1String(s))) << s;
}

TEST_F(LavoroPrintTest, AnEmptyCardPrintsItsLabelsAlone) {
    kvtest::PrintRecorder printer;
    openDialog<TfrmStampaLav>(form->cmdStampa,
                              [&](TfrmStampaLav* d) { QTest::mouseClick(d->btnStampa, Qt::LeftButton); });
    ASSERT_EQ(printer.printed.size(), 1u);
    const Page& p = printer.printed[0].pages.pages.value(0);
    EXPECT_EQ(p.text(QStringLiteral("txtTarga")), QStringLiteral("Targa:  "));
    EXPECT_EQ(p.text(QStringLiteral("txtGaranzia")), QStringLiteral("Garanzia:  No"));
    EXPECT_EQ(p.text(QStringLiteral("txtRiconsegnato")), QStringLiteral("No"));
    EXPECT_EQ(p.text(QStringLiteral("txtFattura")), QString::fromUtf8(" - Importo totale: \u20ac 0,00"));
    EXPECT_EQ(p.text(QStringLiteral("txtAnomalie")), QString());
}

}  // namespace
