// The printed summary of the invoice, opened by the invoice form's print command
// as the user opens it: the command's checks and totals, and the two pages as the
// report layer lays them out.
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTest>

#include "dialogs/logo_image.h"
#include "einvoice/fatturexml.h"
#include "einvoice/stampafat.h"
#include "support/page_lookup.h"
#include "support/print_recorder.h"
#include "support/test_files.h"
#include "support/test_support.h"
#include "ui/field_helpers.h"
#include "ui/forms.h"
#include "ui/reports/report_fonts.h"
#include "ui/reports/report_output.h"

using namespace kv;

namespace {

const QString kInserted = QString::fromUtf8("La scheda corrente \u00e8 stata inserita in archivio.");

class StampaFatTest : public kvtest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        form = Forms::get<TfrmFattureXML>();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
        QTest::mouseClick(form->cmdNuovo, Qt::LeftButton);
    }
    QLineEdit* edit(const QString& name) const { return qobject_cast<QLineEdit*>(namedControl(form, name)); }
    void set(const QString& control, const QString& text) {
        QLineEdit* e = edit(control);
        ASSERT_NE(e, nullptr) << control.toStdString();
        e->setText(text);
    }
    // The fields without which the invoice can be neither stored nor printed.
    void fillRequired() {
        set(QStringLiteral("txtDenominazioneDitta"), QStringLiteral("Officina Bruni"));
        set(QStringLiteral("txtDenominazioneCliente"), QStringLiteral("Trasporti Verdi"));
        set(QStringLiteral("txtQuant01"), QStringLiteral("2"));
        set(QStringLiteral("txtDescBene01"), QStringLiteral("Tagliando completo"));
        set(QStringLiteral("txtPrezzoUni01"), QStringLiteral("85"));
        set(QStringLiteral("txtPercIva01"), QStringLiteral("22,00"));
    }
    void store() {
        QTest::mouseClick(form->cmdSalva, Qt::LeftButton);
        ASSERT_EQ(messages.texts(), QStringList{kInserted});
        messages.clear();
    }
    // Presses the form's print command; when the dialog opens, "Stampa" (or
    // "Annulla") in it. The dialog's result.
    int print(bool confirm = true) {
        int result = -1;
        modal.scripts.push_back([&result, confirm](QDialog* dlg) {
            auto* d = qobject_cast<TfrmStampaFat*>(dlg);
            EXPECT_NE(d, nullptr);
            if (!d) return 0;
            d->show();
            EXPECT_EQ(d->windowTitle(), QStringLiteral(" Stampa fattura"));
            QTest::mouseClick(confirm ? d->btnStampa : d->btnAnnulla, Qt::LeftButton);
            result = d->result();
            return result;
        });
        QTest::mouseClick(form->cmdStampa, Qt::LeftButton);
        EXPECT_EQ(modal.unexpected, 0);
        return result;
    }
    TfrmFattureXML* form = nullptr;
};

TEST_F(StampaFatTest, BothPagesHoldTheInvoiceAsTheFormShowsIt) {
    fillRequired();
    const std::pair<const char*, const char*> controls[] = {
        {"txtCognomeDitta", "Bruni"},
        {"txtNomeDitta", "Paolo"},
        {"txtIdCodiceDitta", "01234567890"},
        {"txtCodFiscDitta", "BRNPLA70A01A944X"},
        {"txtRegimeFiscaleDitta", "RF01 - Ordinario"},
        {"txtIndirizzoDitta", "Via Emilia 12"},
        {"txtComuneDitta", "Bologna"},
        {"txtCapDitta", "40100"},
        {"txtProvDitta", "BO - Bologna"},
        {"txtTelefonoDitta", "051123456"},
        {"txtEmailDitta", "officina@example.com"},
        {"txtUfficioDitta", "BO - Bologna"},
        {"txtNumeroREADitta", "BO-123456"},
        {"txtCapitaleSociale", "31415,00"},
        {"txtStatoLiquidazioneDitta", "LN - Non in liquidazione"},
        {"txtCognomeCliente", "Verdi"},
        {"txtNomeCliente", "Anna"},
        {"txtIdCodiceCliente", "09876543210"},
        {"txtCodFiscCliente", "VRDNNA80A41F257Y"},
        {"txtPaeseCliente", "IT - Italia"},
        {"txtCodiceDest", "ABC1234"},
        {"txtPecDest", "verdi@pec.example.com"},
        {"txtIndirizzoCliente", "Via Roma 3"},
        {"txtComuneCliente", "Modena"},
        {"txtCapCliente", "41121"},
        {"txtProvCliente", "MO"},
        {"txtNazioneCliente", "IT - Italia"},
        {"txtCausale", "Manutenzione ordinaria"},
        {"txtBeneficiario", "Officina Bruni"},
        {"txtCondizioniPagamento", "TP02 - Pagamento completo"},
        {"txtModalitaPagamento", "MP05 - Bonifico"},
        {"txtImportoPagamento", "207,40"},
        {"txtIBAN", "IT60X0542811101000000123456"},
        {"txtNumeroDDT", "DDT7"},
        {"txtDataDDT", "10/12/2026"},
        {"txtAnnotazioni", "Cliente [abituale]"},
        // Line 03 stays empty between two used lines; line 04 is exempt.
        {"txtQuant02", "1"},
        {"txtDescBene02", "Olio motore"},
        {"txtPrezzoUni02", "10"},
        {"txtPercSconto02", "10"},
        {"txtPercIva02", "10,00"},
        {"txtQuant04", "1"},
        {"txtDescBene04", "Bollo auto anticipato"},
        {"txtPrezzoUni04", "50"},
    };
    for (const auto& [control, text] : controls) set(QLatin1String(control), QString::fromUtf8(text));
    form->setNature(4, QStringLiteral("N2.2"));
    store();
    // Edited after the save: the print shows the form, not the archive, and its
    // totals are computed afresh.
    set(QStringLiteral("txtPrezzoUni01"), QStringLiteral("100"));
    set(QStringLiteral("txtCausale"), QStringLiteral("Tagliando annuale"));

    kvtest::PrintRecorder printer;
    EXPECT_EQ(print(), int(QDialog::Accepted));
    EXPECT_TRUE(messages.shown.empty()) << messages.texts().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(printer.printed.size(), 1u);
    const PageModel& pm = printer.printed[0].pages;
    EXPECT_EQ(pm.title, QStringLiteral("Sintesi fattura elettronica"));
    EXPECT_EQ(pm.orientation, QPageLayout::Portrait);
    EXPECT_EQ(pm.pageSize.id(), QPageSize::A4);
    ASSERT_EQ(pm.pages.size(), 2);

    const Page& p1 = pm.pages[0];
    const std::pair<const char*, const char*> first[] = {
        {"txtTipoDocumento", "TD01 - Fattura"},
        {"txtNumero", "00001"},
        {"txtData", "12/12/2026"},
        {"txtDivisa", "EUR - Euro"},
        {"txtDenominazioneDitta", "Officina Bruni"},
        {"txtCognomeDitta", "Bruni Paolo"},
        {"txtIdCodiceDitta", "01234567890"},
        {"txtCodFiscDitta", "BRNPLA70A01A944X"},
        {"txtRegimeFiscaleDitta", "RF01 - Ordinario"},
        {"txtIndirizzoDitta", "Via Emilia 12"},
        {"txtComuneDitta", "Bologna   CAP: 40100"},
        {"txtProvDitta", "BO - Bologna"},
        {"txtTelefonoDitta", "051123456"},
        {"txtEmailDitta", "officina@example.com"},
        {"txtUfficioDitta", "BO - Bologna"},
        {"txtNumeroREADitta", "BO-123456"},
        {"txtStatoLiquidazioneDitta", "LN - Non in liquidazione"},
        {"txtDenominazioneCliente", "Trasporti Verdi"},
        {"txtCognomeCliente", "Verdi Anna"},
        {"txtIdCodiceCliente", "09876543210"},
        {"txtCodFiscCliente", "VRDNNA80A41F257Y"},
        {"txtPaeseCliente", "IT - Italia"},
        {"txtCodiceDest", "ABC1234"},
        {"txtPecDest", "verdi@pec.example.com"},
        {"txtIndirizzoCliente", "Via Roma 3"},
        {"txtComuneCliente", "Modena   MO   CAP: 41121"},
        {"txtNazioneCliente", "IT - Italia"},
        {"txtCausale", "Tagliando annuale"},
        {"txtBeneficiario", "Officina Bruni"},
        {"txtPagamento", "TP02 - Pagamento completo   MP05 - Bonifico"},
        {"txtIBAN", "IT60X0542811101000000123456  -   IMPORTO: 207,40"},
        {"txtDDT", "Numero: DDT7   -   Data: 10/12/2026"},
        {"txtAnnotazioni", "Cliente [abituale]"},
        {"txtPagina01", "Pagina 1 di 2"},
    };
    for (const auto& [object, text] : first)
        EXPECT_EQ(p1.text(QLatin1String(object)), QString::fromUtf8(text)) << object;
    // The notice that the paper has no fiscal value shows whole.
    EXPECT_EQ(p1.text(QStringLiteral("txtAvviso1")),
              QString::fromUtf8("Il presente documento \u00e8 costituito da 2 pagine, non ha valore fiscale e ha lo "
                                "scopo di fornire una sintesi dei dati riportati"));
    EXPECT_EQ(p1.text(QStringLiteral("txtAvviso2")),
              QStringLiteral("nella fattura elettronica da trasmettere all'Agenzia delle Entrate in formato XML "
                             "tramite il Sistema di Interscambio."));
    const QString allText = kvtest::allTexts(p1).join(QLatin1Char('\n'));
    // Neither the share capital nor anything of the VAT summary is printed.
    EXPECT_FALSE(allText.contains(QStringLiteral("31415"))) << allText.toStdString();

    const Page& p2 = pm.pages[1];
    const std::pair<const char*, const char*> second[] = {
        {"txtQuant01", "2"},
        {"txtDescBene01", "Tagliando completo"},
        {"txtPrezzoUni01", "100 "},
        {"txtPercSconto01", ""},
        {"txtImponibile01", "200,00 "},
        {"txtPercIva01", "22,00"},
        {"txtPrezzoTot01", "244,00 "},
        {"txtPrezzoUni02", "10 "},
        {"txtPercSconto02", "10"},
        {"txtImponibile02", "9,00 "},
        {"txtPrezzoTot02", "9,90 "},
        // The empty line: its amount cells hold one space and nothing shows.
        {"txtQuant03", ""},
        {"txtDescBene03", ""},
        {"txtPrezzoUni03", " "},
        {"txtImponibile03", " "},
        {"txtPrezzoTot03", " "},
        // The exempt line: an empty rate; its nature code is printed nowhere.
        {"txtDescBene04", "Bollo auto anticipato"},
        {"txtPercIva04", ""},
        {"txtPrezzoTot04", "50,00 "},
        {"txtDescBene50", ""},
        {"txtPrezzoTot50", " "},
        {"txtPagina02", "Pagina 2 di 2"},
    };
    for (const auto& [object, text] : second)
        EXPECT_EQ(p2.text(QLatin1String(object)), QString::fromUtf8(text)) << object;
    // The totals are those the form shows after the command computed them.
    EXPECT_EQ(form->lblTotFattura->text(), QStringLiteral("303,90"));
    EXPECT_EQ(p2.text(QStringLiteral("txtAllImponibile")), form->lblAllImponibile->text() + QLatin1Char(' '));
    EXPECT_EQ(p2.text(QStringLiteral("txtAllImposta")), form->lblAllImposta->text() + QLatin1Char(' '));
    EXPECT_EQ(p2.text(QStringLiteral("txtTotFattura")), QStringLiteral("303,90 "));
    for (const Page& p : pm.pages)
        EXPECT_FALSE(kvtest::allTexts(p).join(QLatin1Char('\n')).contains(QStringLiteral("N2.2")));
    // Line NN stands in row NN, five millimetres apart, whatever lines are empty.
    for (const char* object : {"txtQuant04", "txtDescBene04", "txtPrezzoTot04"}) {
        const QString name = QLatin1String(object);
        const PageText* row4 = kvtest::findText(p2, name);
        const PageText* row1 = kvtest::findText(p2, name.chopped(2) + QStringLiteral("01"));
        ASSERT_TRUE(row4 && row1) << object;
        EXPECT_NEAR(row4->clip.top() - row1->clip.top(), 15.0, 0.01) << object;
    }
}

TEST_F(StampaFatTest, EmptyPartsOfAJoinedRowLeaveItsSeparators) {
    fillRequired();
    store();
    kvtest::PrintRecorder printer;
    print();
    ASSERT_EQ(printer.printed.size(), 1u);
    const Page& p1 = printer.printed[0].pages.pages.value(0);
    const std::pair<const char*, const char*> cases[] = {
        {"txtCognomeDitta", " "},
        {"txtComuneDitta", "   CAP: "},
        {"txtCognomeCliente", " "},
        {"txtComuneCliente", "      CAP: "},
        {"txtPagamento", "   "},
        {"txtIBAN", "  -   IMPORTO: "},
        {"txtDDT", "Numero:    -   Data: "},
        {"txtCausale", ""},
    };
    for (const auto& [object, text] : cases)
        EXPECT_EQ(p1.text(QLatin1String(object)), QString::fromUtf8(text)) << object;
}

TEST_F(StampaFatTest, ALongDescriptionPrintsWholeInItsCell) {
    fillRequired();
    const QString longText = QStringLiteral("Sostituzione ").repeated(18).trimmed();
    set(QStringLiteral("txtDescBene01"), longText);
    store();
    kvtest::PrintRecorder printer;
    print();
    ASSERT_EQ(printer.printed.size(), 1u);
    const Page& p2 = printer.printed[0].pages.pages.value(1);
    // Too long for its cell even at 6 points: smaller, wrapped, and the cell grows.
    EXPECT_EQ(p2.text(QStringLiteral("txtDescBene01")).replace(QLatin1Char('\n'), QLatin1Char(' ')), longText);
    for (const PageText& t : p2.texts) {
        if (t.name != QLatin1String("txtDescBene01")) continue;
        EXPECT_NEAR(t.font.pointSize, 6, 1e-6);
        EXPECT_LE(reportTextWidth(t.font, t.text), t.rect.width() + 1e-6);
        EXPECT_GE(t.rect.top(), t.clip.top() - 1e-6);
        EXPECT_LE(t.rect.bottom(), t.clip.bottom() + 1e-6);
    }
    // The next row moves down by as much as the cell grew, so that nothing prints
    // over it.
    const PageText* row1 = kvtest::findText(p2, QStringLiteral("txtDescBene01"));
    const PageText* row2 = kvtest::findText(p2, QStringLiteral("txtPrezzoUni02"));
    ASSERT_TRUE(row1 && row2);
    EXPECT_GT(row1->clip.height(), 4.4 + 0.01);
    EXPECT_NEAR(row2->clip.top() - row1->clip.top(), 5.0 + row1->clip.height() - 4.4, 0.01);
}

// The logo at its place on page 1: the workshop's "Logo.bmp", or the built-in
// picture when that file is missing or is not a picture.
TEST_F(StampaFatTest, TheLogoIsTheWorkshopsOrTheBuiltInOne) {
    fillRequired();
    store();
    QImage workshop(40, 20, QImage::Format_RGB32);
    workshop.fill(QColor(200, 30, 30));
    const auto asRgb = [](const QImage& i) { return i.convertToFormat(QImage::Format_RGB32); };
    struct Case {
        const char* what;
        std::function<void()> prepare;
        QImage expected;
    };
    const Case cases[] = {
        {"missing", [this] { QFile::remove(logoFile()); }, defaultLogo()},
        {"a picture",
         [&workshop] {
             QString error;
             ASSERT_TRUE(saveWorkshopLogo(workshop, &error)) << error.toStdString();
         },
         workshop},
        {"not a picture",
         [] {
             QFile f(logoFile());
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             f.write("questo non e' un bitmap");
         },
         defaultLogo()},
    };
    for (const Case& c : cases) {
        c.prepare();
        kvtest::PrintRecorder printer;
        print();
        ASSERT_EQ(printer.printed.size(), 1u) << c.what;
        const PageImage* logo = kvtest::findImage(printer.printed[0].pages.pages.value(0), QStringLiteral("imgLogo"));
        ASSERT_NE(logo, nullptr) << c.what;
        EXPECT_EQ(asRgb(logo->image), asRgb(c.expected)) << c.what;
        // Inside the 10 mm margin, 79 x 39 mm.
        EXPECT_NEAR(logo->box.left(), 11.0, 0.01) << c.what;
        EXPECT_NEAR(logo->box.top(), 11.0, 0.01) << c.what;
        EXPECT_NEAR(logo->box.width(), 79.0, 0.01) << c.what;
        EXPECT_NEAR(logo->box.height(), 39.0, 0.01) << c.what;
        EXPECT_TRUE(messages.shown.empty()) << c.what;
    }
}

TEST_F(StampaFatTest, AnnullaOrACancelledPrintDialogPrintsNothingAndCloses) {
    fillRequired();
    store();
    kvtest::PrintRecorder printer;
    EXPECT_EQ(print(false), int(QDialog::Rejected));
    EXPECT_TRUE(printer.printed.empty());
    printer.answer = false;  // the print dialog cancelled
    EXPECT_EQ(print(), int(QDialog::Accepted));
    EXPECT_EQ(modal.opened.size(), 2);
    EXPECT_TRUE(messages.shown.empty());
}

// Through the real print dialog and printer: the two pages reach the printer; a
// printer that fails is reported and the dialog stays open for another try.
TEST_F(StampaFatTest, ThePagesReachThePrinterAndAFailureKeepsTheDialogOpen) {
    fillRequired();
    store();
    struct Case {
        const char* what;
        QString output;
        bool printed;
    };
    const Case cases[] = {
        {"a file", file(QStringLiteral("sintesi.pdf")), true},
        {"a folder that does not exist", file(QStringLiteral("manca/sintesi.pdf")), false},
    };
    for (const Case& c : cases) {
        messages.clear();
        bool stillOpen = false;
        int result = -1;
        modal.scripts.push_back([&](QDialog* dlg) {
            auto* d = qobject_cast<TfrmStampaFat*>(dlg);
            EXPECT_NE(d, nullptr);
            if (!d) return 0;
            d->show();
            modal.scripts.push_back([&c](QDialog* pd) {
                auto* printDialog = qobject_cast<QPrintDialog*>(pd);
                EXPECT_NE(printDialog, nullptr);
                if (!printDialog) return int(QDialog::Rejected);
                printDialog->printer()->setOutputFormat(QPrinter::PdfFormat);
                printDialog->printer()->setOutputFileName(c.output);
                return int(QDialog::Accepted);
            });
            QTest::mouseClick(d->btnStampa, Qt::LeftButton);
            stillOpen = d->isVisible();
            result = d->result();
            return result;
        });
        QTest::mouseClick(form->cmdStampa, Qt::LeftButton);
        EXPECT_EQ(modal.unexpected, 0) << c.what;
        if (c.printed) {
            EXPECT_TRUE(messages.shown.empty()) << c.what;
            EXPECT_FALSE(stillOpen) << c.what;
            EXPECT_EQ(result, int(QDialog::Accepted)) << c.what;
            const QString text = kvtest::pdfText(c.output);
            EXPECT_TRUE(text.contains(QStringLiteral("Pagina 1 di 2"))) << text.toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("Pagina 2 di 2"))) << text.toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("Trasporti Verdi"))) << text.toStdString();
        } else {
            ASSERT_EQ(messages.shown.size(), 1u) << c.what;
            EXPECT_EQ(messages.last(), ReportOutput::printErrorText()) << c.what;
            EXPECT_TRUE(stillOpen) << c.what;
            EXPECT_FALSE(QFile::exists(c.output)) << c.what;
        }
    }
}

// The command's checks, in their order: the first that fails is named, the focus
// goes to its field, and no print dialog opens.
TEST_F(StampaFatTest, ThePrintWaitsForAStoredAndCompleteInvoice) {
    const QString first = QString::fromUtf8("Attenzione: \u00e8 obbligatorio compilare il campo ");
    struct Case {
        const char* blank;  // the control emptied after the save ("" = not saved)
        QString message;
        const char* focus;
        int section;  // 0: as it was
    };
    const Case cases[] = {
        {"",
         QString::fromUtf8(
             "Attenzione: \u00e8 obbligatorio salvare la fattura in archivio prima di procedere alla stampa."),
         "txtNumero", 0},
        {"txtTipoDocumento", QString::fromUtf8("Attenzione: \u00e8 obbligatorio indicare la tipologia di documento."),
         "txtTipoDocumento", 0},
        {"txtNumero",
         QString::fromUtf8("Attenzione: \u00e8 obbligatorio indicare il numero progressivo attribuito al documento."),
         "txtNumero", 0},
        {"txtData", QString::fromUtf8("Attenzione: \u00e8 obbligatorio indicare la data di emissione del documento."),
         "txtData", 0},
        {"txtDenominazioneDitta",
         QString::fromUtf8(
             "Attenzione: \u00e8 obbligatorio indicare la denominazione della Ditta emittente.\n\r\n\rSe "
             "tale denominazione non esiste, ripetere il cognome e nome del titolare nello stesso campo."),
         "txtDenominazioneDitta", 1},
        {"txtDenominazioneCliente",
         QString::fromUtf8(
             "Attenzione: \u00e8 obbligatorio indicare la denominazione della Ditta del cliente.\n\r\n\rSe "
             "tale denominazione non esiste, ripetere il cognome e nome del cliente nello stesso campo."),
         "txtDenominazioneCliente", 2},
        {"txtQuant01",
         first + QString::fromUtf8("della quantit\u00e0 nella prima linea relativa ai beni e servizi forniti."),
         "txtQuant01", 3},
        {"txtDescBene01",
         first + QStringLiteral("della descrizione nella prima linea relativa ai beni e servizi forniti."),
         "txtDescBene01", 3},
        {"txtPrezzoUni01",
         first + QStringLiteral("del prezzo unitario nella prima linea relativa ai beni e servizi forniti."),
         "txtPrezzoUni01", 3},
    };
    kvtest::PrintRecorder printer;
    for (const Case& c : cases) {
        messages.clear();
        QTest::mouseClick(form->cmdNuovo, Qt::LeftButton);
        fillRequired();
        if (*c.blank) {
            store();
            set(QLatin1String(c.blank), QString());
        }
        form->showSection(6);
        form->showPage(3);
        messages.clear();
        print();
        EXPECT_EQ(messages.texts(), QStringList{c.message}) << c.blank;
        ASSERT_FALSE(messages.shown.empty());
        EXPECT_EQ(messages.shown[0].kind, Messages::Kind::Warning) << c.blank;
        EXPECT_TRUE(kvtest::focused(namedControl(form, QLatin1String(c.focus)))) << c.blank;
        EXPECT_EQ(form->currentSection(), c.section ? c.section : 6) << c.blank;
        if (c.section == 3) EXPECT_EQ(form->currentPage(), 1) << c.blank;
        modal.scripts.clear();
    }
    EXPECT_TRUE(modal.opened.isEmpty());
    EXPECT_TRUE(printer.printed.empty());
}

// The totals run before the dialog opens: a value they cannot read, or a result
// that does not fit, refuses the print with a warning and changes nothing.
TEST_F(StampaFatTest, ThePrintIsRefusedWhenTheTotalsCannotBeComputed) {
    struct Case {
        const char* control;
        const char* text;
        const char* named;  // what the warning says
    };
    const Case cases[] = {
        {"txtPrezzoUni01", "dieci", "Prezzo unitario della linea 1"},  // not a number
        {"txtQuant01", "99999999", "imponibile della linea 1"},        // a line amount no field can hold
    };
    kvtest::PrintRecorder printer;
    for (const Case& c : cases) {
        messages.clear();
        QTest::mouseClick(form->cmdNuovo, Qt::LeftButton);
        fillRequired();
        store();
        const QString total = form->lblTotFattura->text();
        set(QLatin1String(c.control), QLatin1String(c.text));
        if (QLatin1String(c.control) == QLatin1String("txtQuant01"))
            set(QStringLiteral("txtPrezzoUni01"), QStringLiteral("99999999999"));
        print();
        ASSERT_EQ(messages.shown.size(), 1u) << c.control;
        EXPECT_EQ(messages.shown[0].kind, Messages::Kind::Warning) << c.control;
        EXPECT_TRUE(messages.last().contains(QLatin1String(c.named))) << messages.last().toStdString();
        EXPECT_EQ(form->lblTotFattura->text(), total) << c.control;
        modal.scripts.clear();
    }
    EXPECT_TRUE(modal.opened.isEmpty());
    EXPECT_TRUE(printer.printed.empty());
}

}  // namespace
