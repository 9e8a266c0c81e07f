// The print, preview and PDF export of the two 30-line documents, opened from
// the form as the user opens them. The pages are checked on the report layer's
// page model, the PDF files with pdftotext and pdfinfo.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>

#include "dialogs/logo_image.h"
#include "documents_form/documento_fixtures.h"
#include "shortdocs/breve_form.h"
#include "shortdocs/breve_report_texts.h"
#include "shortdocs/stampa_pb.h"
#include "support/page_lookup.h"
#include "support/print_recorder.h"
#include "support/test_files.h"
#include "support/test_support.h"
#include "ui/field_helpers.h"
#include "ui/forms.h"
#include "ui/reports/report_fonts.h"

using namespace kv;
using kvtest::Fields;

namespace {

class StampaBreveTest : public kvtest::UiTest, public ::testing::WithParamInterface<BreveKind> {
protected:
    bool ddt() const { return GetParam() == BreveKind::DDT; }
    const BreveTwin& twin() const { return breveTwin(GetParam()); }
    QString prefix() const {
        return ddt() ? QStringLiteral("Documento di Trasporto n. ") : QStringLiteral("Preventivo n. ");
    }

    TfrmBreve* open() {
        TfrmBreve* f = breveForm(GetParam());
        f->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(f));
        return f;
    }
    // A stored document whose amounts and totals disagree with its lines (2 x
    // 10,00 taxable at 22 %, 35,50 exempt would give 59,90): the page shows them
    // as the form does, computing nothing.
    Fields storedDocument() const {
        return {{"NumFatt", "42"},
                {"Data", "12/12/2026"},
                {"Cliente", "Officina Bianchi & Figli"},
                {"CapCliente", "10100"},
                {"CittaCliente", "Torino"},
                {"ProvCliente", "TO"},
                {"CodFiscCliente", "BNCMRA80A01L219X"},
                {"Quant01", "2"},
                {"Codice01", "FLT-100"},
                {"Desc01", "Filtro aria"},
                {"Prezzo01", "10,00"},
                {"Importo01", "1,11"},
                {"Quant03", "1"},
                {"Codice03", "OLIO-5W30"},
                {"Desc03", "Olio motore"},
                {"Prezzo03", "35,50"},
                {"Es03", "S\u00ec"},
                {"PercIva", "22"},
                {"TotImponibile", "777,77"},
                {"TotFattura", "999,99"}};
    }
    // The form with the stored document loaded from its archive.
    TfrmBreve* openStored() {
        kvtest::writeRecords(file(twin().archiveFile), twin().layout(), {storedDocument()});
        TfrmBreve* f = open();
        QTest::mouseClick(namedControl(f, QStringLiteral("cmdPrimo")), Qt::LeftButton);
        EXPECT_EQ(f->lblPosizione->text(), QStringLiteral("1"));
        EXPECT_EQ(f->controlText(QStringLiteral("txtTotFattura")), QStringLiteral("999,99"));
        return f;
    }
    // Presses `command` and lets `script` act on the dialog it opens.
    void run(QPushButton* command, const std::function<void(BrevePrintDialog*)>& script) {
        modal.scripts.push_back([script](QDialog* dlg) {
            auto* d = qobject_cast<BrevePrintDialog*>(dlg);
            EXPECT_NE(d, nullptr);
            if (!d) return 0;
            d->show();
            script(d);
            const int result = d->result();
            d->hide();
            return result;
        });
        QTest::mouseClick(command, Qt::LeftButton);
        EXPECT_EQ(modal.unexpected, 0);
    }
    void press(QPushButton* command) {
        run(command, [](BrevePrintDialog* d) { QTest::mouseClick(d->btnStampa, Qt::LeftButton); });
    }
    QPushButton* commandOf(TfrmBreve* f, BreveOutput output) const {
        return output == BreveOutput::Print     ? f->cmdStampa
               : output == BreveOutput::Preview ? f->cmdAnteprima
                                                : f->cmdPDF;
    }
};

TEST_P(StampaBreveTest, ThePdfHoldsNumberCustomerLinesAndTotalsAsShown) {
    TfrmBreve* f = openStored();
    BrevePrintDialog* shown = nullptr;
    run(f->cmdPDF, [&](BrevePrintDialog* d) {
        shown = d;
        EXPECT_EQ(d->windowTitle(), QStringLiteral(" Esporta in PDF"));
        QTest::mouseClick(d->btnStampa, Qt::LeftButton);
        EXPECT_EQ(d->result(), QDialog::Accepted);  // "Sì": the file is opened and the dialog closes
    });
    ASSERT_NE(shown, nullptr);
    const QString pdf = file(ddt() ? QStringLiteral("DDT.pdf") : QStringLiteral("Preventivo.pdf"));
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_FALSE(QFile::exists(file(ddt() ? QStringLiteral("Preventivo.pdf") : QStringLiteral("DDT.pdf"))));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].kind, Messages::Kind::Question);
    ASSERT_EQ(shell.opened.size(), 1u);
    EXPECT_EQ(QDir::cleanPath(shell.opened[0].toLocalFile()), QDir::cleanPath(pdf));

    // pdftotext gives runs of blanks as one.
    const QString text = kvtest::pdfText(pdf).simplified();
    for (const QString& expected :
         {prefix() + QStringLiteral("42"), QStringLiteral("Data emissione:  12/12/2026"),
          QStringLiteral("Officina Bianchi & Figli"), QStringLiteral("10100 Torino TO"),
          QStringLiteral("C.F. BNCMRA80A01L219X"), QStringLiteral("FLT-100"), QStringLiteral("Filtro aria"),
          QStringLiteral("OLIO-5W30"), QStringLiteral("Olio motore"), QStringLiteral("35,50"), QStringLiteral("1,11"),
          QStringLiteral("777,77"), QStringLiteral("999,99"),
          ddt() ? QStringLiteral("TOT. DDT") : QStringLiteral("TOT. PREVENTIVO")})
        EXPECT_TRUE(text.contains(expected.simplified())) << expected.toStdString() << "\n" << text.toStdString();
    // What the totals command would give is not printed, nor written into the form.
    EXPECT_FALSE(text.contains(QStringLiteral("20,00")));
    EXPECT_FALSE(text.contains(QStringLiteral("59,90")));
    EXPECT_EQ(f->controlText(QStringLiteral("txtTotFattura")), QStringLiteral("999,99"));

    const QString info = kvtest::pdfInfo(pdf);
    const QString title = ddt() ? QStringLiteral("DDT") : QStringLiteral("Preventivo");
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Title:\\s+") + title + QStringLiteral("\n"))))
        << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Subject:\\s+") + title + QStringLiteral("\n"))));
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\n"))));
    EXPECT_TRUE(info.contains(QStringLiteral("(A4)")));
}

TEST_P(StampaBreveTest, AFailedExportSaysSoAndANoKeepsTheDialogOpen) {
    TfrmBreve* f = openStored();
    const QString pdf = file(brevePdfFile(GetParam()));
    // A folder where the file should go: the file cannot be written.
    ASSERT_TRUE(QDir().mkpath(pdf));
    messages.answers = {false};
    run(f->cmdPDF, [&](BrevePrintDialog* d) {
        QTest::mouseClick(d->btnStampa, Qt::LeftButton);
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].kind, Messages::Kind::Warning);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(d->result(), 0);
        // With the way free, "No" to the question keeps the dialog open and opens nothing.
        ASSERT_TRUE(QDir(pdf).removeRecursively());
        messages.clear();
        QTest::mouseClick(d->btnStampa, Qt::LeftButton);
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].kind, Messages::Kind::Question);
        EXPECT_TRUE(QFile::exists(pdf));
        EXPECT_TRUE(d->isVisible());
        // A second export replaces the file without asking first.
        QFile::resize(pdf, 0);
        messages.clear();
        QTest::mouseClick(d->btnStampa, Qt::LeftButton);
        EXPECT_EQ(messages.shown.size(), 1u);
        EXPECT_GT(QFileInfo(pdf).size(), 0);
        EXPECT_EQ(d->result(), QDialog::Accepted);
    });
    EXPECT_EQ(shell.opened.size(), 1u);
}

TEST_P(StampaBreveTest, PrintAndPreviewShowTheFormOnOnePage) {
    TfrmBreve* f = openStored();
    f->setControlText(QStringLiteral("txtDitta"), QStringLiteral("Autofficina Rossi"));
    f->setControlText(twin().block.last().control, QStringLiteral("Franco"));
    kvtest::PrintRecorder printer;
    run(f->cmdStampa, [&](BrevePrintDialog* d) {
        EXPECT_EQ(d->windowTitle(),
                  ddt() ? QStringLiteral(" Stampa Documento di Trasporto") : QStringLiteral(" Stampa preventivo"));
        QTest::mouseClick(d->btnStampa, Qt::LeftButton);
        EXPECT_EQ(d->result(), QDialog::Accepted);
    });
    run(f->cmdAnteprima, [&](BrevePrintDialog* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral(" Anteprima di stampa"));
        EXPECT_EQ(d->btnStampa->text(), QStringLiteral("Mostra anteprima"));
        QTest::mouseClick(d->btnStampa, Qt::LeftButton);
    });
    ASSERT_EQ(printer.printed.size(), 1u);
    ASSERT_EQ(printer.previewed.size(), 1u);
    for (const PageModel* pm : {&printer.printed[0].pages, &printer.previewed[0].pages}) {
        ASSERT_EQ(pm->pages.size(), 1);
        EXPECT_EQ(pm->title, ddt() ? QStringLiteral("Documento di Trasporto") : QStringLiteral("Preventivo"));
        EXPECT_EQ(pm->orientation, QPageLayout::Portrait);
        const Page& p = pm->pages[0];
        EXPECT_EQ(p.text(QStringLiteral("txtNumFatt")), prefix() + QStringLiteral("42"));
        EXPECT_EQ(p.text(QStringLiteral("txtCliente")), QStringLiteral("Officina Bianchi & Figli"));
        EXPECT_EQ(p.text(QStringLiteral("txtIvaCliente")), QString());
        EXPECT_EQ(p.text(QStringLiteral("txtQuant01")), QStringLiteral("2"));
        EXPECT_EQ(p.text(QStringLiteral("txtImporto01")), QStringLiteral("1,11"));
        EXPECT_EQ(p.text(QStringLiteral("txtDesc02")), QString());
        EXPECT_EQ(p.text(QStringLiteral("txtDesc03")), QStringLiteral("Olio motore"));
        EXPECT_EQ(p.text(QStringLiteral("txtTotFattura")), QStringLiteral("999,99"));
        EXPECT_EQ(p.text(ddt() ? QStringLiteral("txtPorto") : QStringLiteral("txtTarga")),
                  ddt() ? QStringLiteral("Porto:  Franco") : QStringLiteral("Targa:  Franco"));
        EXPECT_NE(kvtest::findImage(p, QStringLiteral("imgLogo")), nullptr);
        // Row NN stands 5 mm below row NN-1.
        ASSERT_NE(kvtest::findText(p, QStringLiteral("txtDesc03")), nullptr);
        ASSERT_NE(kvtest::findText(p, QStringLiteral("txtDesc01")), nullptr);
        EXPECT_NEAR(kvtest::findText(p, QStringLiteral("txtDesc03"))->clip.top() -
                        kvtest::findText(p, QStringLiteral("txtDesc01"))->clip.top(),
                    10.0, 1e-6);
        if (ddt()) {
            EXPECT_EQ(p.text(QStringLiteral("titFirmaVettore")), QStringLiteral("FIRMA VETTORE O CONDUCENTE:"));
            EXPECT_EQ(p.text(QStringLiteral("titFirmaCliente")), QStringLiteral("FIRMA DI CHI RITIRA LA MERCE:"));
        }
    }
    // The copies differ as specified: the estimate's issuer lines are narrower on
    // screen; the transport document's privacy sentence is shorter on screen.
    const Page& paper = printer.printed[0].pages.pages[0];
    const Page& screen = printer.previewed[0].pages.pages[0];
    if (ddt()) {
        EXPECT_TRUE(
            paper.text(QStringLiteral("titPrivacy")).startsWith(QStringLiteral("I dati personali del Cliente")));
        EXPECT_TRUE(screen.text(QStringLiteral("titPrivacy")).startsWith(QStringLiteral("I dati del Cliente")));
    } else {
        EXPECT_NEAR(kvtest::findText(paper, QStringLiteral("txtDitta"))->clip.width(), 79.8, 1e-6);
        EXPECT_NEAR(kvtest::findText(screen, QStringLiteral("txtDitta"))->clip.width(), 77.0, 1e-6);
        EXPECT_TRUE(screen.text(QStringLiteral("titPrivacy")).startsWith(QStringLiteral("I dati personali del")));
    }
}

TEST_P(StampaBreveTest, EveryFilledObjectStandsInEachCopyOfTheTemplate) {
    TfrmBreve* f = open();
    // Every control the page reads holds a text, so that a missing object shows.
    const RecordLayout& l = twin().layout();
    for (int i = 0; i < l.fieldCount(); ++i)
        if (!isBreveFlagField(l.at(i).name))
            f->setControlText(twin().controlName(l.at(i).name), QStringLiteral("x%1").arg(i));
    const auto texts = breveReportTexts(twin(), [f](const QString& n) { return f->controlText(n); });
    for (BreveOutput output : {BreveOutput::Print, BreveOutput::Preview, BreveOutput::Pdf}) {
        const Report r = breveReport(f, output, defaultLogo());
        ASSERT_TRUE(r.isValid());
        for (const auto& t : texts) {
            EXPECT_FALSE(t.second.isEmpty()) << t.first.toStdString();
            EXPECT_EQ(r.text(t.first), t.second) << t.first.toStdString();
        }
    }
}

TEST_P(StampaBreveTest, ALongNumberPrintsWholeInEveryCopy) {
    TfrmBreve* f = open();
    const QString number(30, QLatin1Char('W'));
    f->setControlText(QStringLiteral("txtNumFatt"), number);
    // The paper and the screen keep the number's box as drawn and print a number
    // this long smaller, wrapped with its caption: "n." stands on the line where
    // the number starts, never at the end of the line before it; the estimate's
    // PDF widens the box to the number. The caption keeps its size.
    for (BreveOutput output : {BreveOutput::Print, BreveOutput::Preview, BreveOutput::Pdf}) {
        SCOPED_TRACE(static_cast<int>(output));
        const Page page = breveReport(f, output, defaultLogo()).layout().pages.value(0);
        EXPECT_EQ(page.text(QStringLiteral("txtNumFatt")).replace(QLatin1Char('\n'), QLatin1Char(' ')),
                  prefix() + number);
        const QStringList lines = page.text(QStringLiteral("txtNumFatt")).split(QLatin1Char('\n'));
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const QString& l) {
            return l.simplified().contains(QStringLiteral("n. W"));
        })) << lines.join(QStringLiteral(" | ")).toStdString();
        const PageText* t = kvtest::findText(page, QStringLiteral("txtNumFatt"));
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(prefix().startsWith(t->text.trimmed())) << t->text.toStdString();
        EXPECT_DOUBLE_EQ(t->font.pointSize, 9);
        for (const PageText& line : page.texts)
            if (line.name == QLatin1String("txtNumFatt")) {
                EXPECT_GE(line.font.pointSize, 6 - 1e-6);
                EXPECT_LE(reportTextWidth(line.font, line.text), line.rect.width() + 1e-6);
            }
    }
    // A short number keeps the box as drawn.
    f->setControlText(QStringLiteral("txtNumFatt"), QStringLiteral("7"));
    const Report pdf = breveReport(f, BreveOutput::Pdf, defaultLogo());
    for (const Report::Object& o : pdf.pageObjects())
        if (o.name == QLatin1String("txtNumFatt")) EXPECT_DOUBLE_EQ(o.box.width(), ddt() ? 99 : 97);
}

TEST_P(StampaBreveTest, AValueTheTotalsCannotReadPrintsAsShown) {
    for (BreveOutput output : {BreveOutput::Print, BreveOutput::Preview, BreveOutput::Pdf}) {
        SCOPED_TRACE(static_cast<int>(output));
        TfrmBreve* f = openStored();
        f->txtPrezzo[2]->setText(QStringLiteral("3,5,0"));
        kvtest::PrintRecorder printer;
        messages.clear();
        run(commandOf(f, output), [](BrevePrintDialog* d) {
            QTest::mouseClick(d->btnStampa, Qt::LeftButton);
            EXPECT_EQ(d->result(), QDialog::Accepted);
        });
        if (output == BreveOutput::Pdf) {
            // Only the question whether to open the file written.
            ASSERT_EQ(messages.shown.size(), 1u);
            EXPECT_EQ(messages.shown[0].kind, Messages::Kind::Question);
            EXPECT_TRUE(kvtest::pdfText(file(brevePdfFile(GetParam()))).contains(QStringLiteral("3,5,0")));
        } else {
            EXPECT_TRUE(messages.shown.empty()) << messages.last().toStdString();
            const auto& outputs = output == BreveOutput::Print ? printer.printed : printer.previewed;
            ASSERT_EQ(outputs.size(), 1u);
            EXPECT_EQ(outputs[0].pages.pages.value(0).text(QStringLiteral("txtPrezzo03")), QStringLiteral("3,5,0"));
        }
        // The form keeps what it showed.
        EXPECT_EQ(f->txtPrezzo[2]->text(), QStringLiteral("3,5,0"));
        EXPECT_EQ(f->controlText(QStringLiteral("txtTotFattura")), QStringLiteral("999,99"));
        Forms::clear();
    }
}

TEST_P(StampaBreveTest, TheLogoIsTheWorkshopsOrTheBuiltInOne) {
    QImage mine(40, 20, QImage::Format_RGB32);
    mine.fill(Qt::red);
    struct Case {
        const char* what;
        std::function<void(const QString&)> prepare;
        QSize size;
    };
    const Case cases[] = {
        {"no logo file", [](const QString&) {}, defaultLogo().size()},
        {"the workshop's logo", [&mine](const QString& path) { ASSERT_TRUE(mine.save(path, "BMP")); }, mine.size()},
        {"a file that is no picture", [](const QString& path) { kvtest::writeFile(path, "non un'immagine"); },
         defaultLogo().size()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(logoFile());
        c.prepare(logoFile());
        TfrmBreve* f = open();
        kvtest::PrintRecorder printer;
        messages.clear();
        press(f->cmdStampa);
        EXPECT_TRUE(messages.shown.empty());
        ASSERT_EQ(printer.printed.size(), 1u);
        const PageImage* logo = kvtest::findImage(printer.printed[0].pages.pages[0], QStringLiteral("imgLogo"));
        ASSERT_NE(logo, nullptr);
        EXPECT_EQ(logo->image.size(), c.size);
        Forms::clear();
    }
}

INSTANTIATE_TEST_SUITE_P(BothForms, StampaBreveTest, ::testing::Values(BreveKind::Preventivo, BreveKind::DDT),
                         [](const ::testing::TestParamInfo<BreveKind>& info) {
                             return std::string(info.param == BreveKind::DDT ? "DDT" : "Preventivo");
                         });

}  // namespace
