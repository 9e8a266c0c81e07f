// Every print of the 50- and the 30-line document forms prints what the form
// shows: a stored document (one line, 1 x 85,00 at 22 %, 103,70 in all) has its
// rate changed to 10, which leaves its results stale on screen, and is printed
// before and after its totals are computed. The prints compute nothing and write
// nothing into the form: a result an edit emptied prints empty, a document total
// the form shows as "---" prints "---", and only once "Calcola" has run does the
// page show the new amounts. One row a print: the front and the back of the two
// 50-line forms, the paper, the preview and the PDF of the two 30-line forms.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <vector>

#include "documents/ddt.h"
#include "documents/preventivi.h"
#include "documents/stampadocumento.h"
#include "documents_form/documento_fixtures.h"
#include "shortdocs/breve_form.h"
#include "shortdocs/breve_report_texts.h"
#include "shortdocs/stampa_pb.h"
#include "support/print_recorder.h"
#include "support/test_files.h"
#include "support/test_support.h"
#include "ui/field_helpers.h"
#include "ui/forms.h"

using namespace kv;
using kvtest::Fields;

namespace {

enum class Output { Front, Back, Paper, Preview, Pdf };

// A printed object's text before the totals are computed again and after.
struct Printed {
    const char* object;
    const char* stale;
    const char* computed;
};

struct Row {
    const char* name;
    bool fifty;  // the 50-line form; else the 30-line one
    bool ddt;    // the transport document; else the estimate
    Output output;
};

const Row kRows[] = {
    {"DDT50Front", true, true, Output::Front},
    {"DDT50Back", true, true, Output::Back},
    {"Preventivo50Front", true, false, Output::Front},
    {"Preventivo50Back", true, false, Output::Back},
    {"DDT30Paper", false, true, Output::Paper},
    {"DDT30Preview", false, true, Output::Preview},
    {"DDT30Pdf", false, true, Output::Pdf},
    {"Preventivo30Paper", false, false, Output::Paper},
    {"Preventivo30Preview", false, false, Output::Preview},
    {"Preventivo30Pdf", false, false, Output::Pdf},
};

// The front prints the amounts typed in the conditions and no computed one.
const std::vector<Printed> kFront = {
    {"txtPrezzo", "103,70 ", "103,70 "},
    {"txtAcconto", "0,00 ", "0,00 "},
    {"txtSaldo", "103,70 ", "103,70 "},
    {"txtPagina01", "Pagina 1 di 2", "Pagina 1 di 2"},
};
// The back: the line total the rate emptied prints empty (its one blank), the
// document total "---", and the hidden totals as the form keeps them until it
// computes them again.
const std::vector<Printed> kBack = {
    {"txtPercIva01", "10,00", "10,00"},   {"txtImponibile01", "85,00 ", "85,00 "},
    {"txtPrezzoTot01", " ", "93,50 "},    {"txtAllImponibile", "85,00 ", "85,00 "},
    {"txtAllImposta", "18,70 ", "8,50 "}, {"txtTotFattura", "--- ", "93,50 "},
};
// The 30-line page: the document's rate empties the five totals; the line amount
// is the taxable amount, which the rate leaves as it is.
const std::vector<Printed> kBreve = {
    {"txtImporto01", "85,00", "85,00"},
    {"txtTotImponibile", "", "85,00"},
    {"txtTotImposta", "", "8,50"},
    {"txtTotIva", "", "93,50"},
    {"txtTotEsente", "", "0,00"},
    {"txtTotFattura", "", "93,50"},
    {"txtDesc01", "Tagliando", "Tagliando"},
};

class PrintedAsShownTest : public kvtest::UiTest, public ::testing::WithParamInterface<Row> {
protected:
    const Row& row() const { return GetParam(); }
    const std::vector<Printed>& expected() const {
        return row().fifty ? (row().output == Output::Front ? kFront : kBack) : kBreve;
    }

    // The stored document, loaded into its form.
    void openStored() {
        if (row().fifty) {
            TfrmDocumento* f =
                row().ddt ? static_cast<TfrmDocumento*>(Forms::get<TfrmDDT>()) : Forms::get<TfrmPreventivi>();
            kvtest::writeDocuments(file(f->twin().archiveFile), {{{"Numero", "7"},
                                                                  {"Data", "12/12/2026"},
                                                                  {"Cognome", "Rossi"},
                                                                  {"Prezzo", "103,70"},
                                                                  {"Acconto", "0,00"},
                                                                  {"Saldo", "103,70"},
                                                                  {"Quant01", "1,00"},
                                                                  {"DescBene01", "Tagliando"},
                                                                  {"PrezzoUni01", "85,00"},
                                                                  {"PercIva01", "22,00"},
                                                                  {"Imponibile01", "85,00"},
                                                                  {"PrezzoTot01", "103,70"},
                                                                  {"AllImponibile", "85,00"},
                                                                  {"AllImposta", "18,70"},
                                                                  {"TotFattura", "103,70"}}});
            documento_ = f;
            window_ = f;
        } else {
            TfrmBreve* f = breveForm(row().ddt ? BreveKind::DDT : BreveKind::Preventivo);
            kvtest::writeRecords(file(f->twin().archiveFile), f->twin().layout(),
                                 {{{"NumFatt", "7"},
                                   {"Data", "12/12/2026"},
                                   {"Cliente", "Rossi Mario"},
                                   {"Quant01", "1"},
                                   {"Desc01", "Tagliando"},
                                   {"Prezzo01", "85,00"},
                                   {"Importo01", "85,00"},
                                   {"PercIva", "22"},
                                   {"TotImponibile", "85,00"},
                                   {"TotImposta", "18,70"},
                                   {"TotIva", "103,70"},
                                   {"TotEsente", "0,00"},
                                   {"TotFattura", "103,70"}}});
            breve_ = f;
            window_ = f;
        }
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_));
        QTest::mouseClick(namedControl(window_, QStringLiteral("cmdPrimo")), Qt::LeftButton);
        ASSERT_TRUE(messages.shown.empty()) << messages.last().toStdString();
        ASSERT_EQ(shownTotal(), QStringLiteral("103,70"));
    }

    QString shownTotal() const {
        return documento_ ? documento_->lblTotFattura->text() : breve_->controlText(QStringLiteral("txtTotFattura"));
    }

    // The user changes the rate: on the 50-line form line 1's rate is picked from
    // its list, on the 30-line form the document's rate is typed over.
    void changeRate() {
        if (documento_) {
            QComboBox* rate = documento_->txtPercIva[0];
            const int ten = rate->findText(QStringLiteral("10,00"));
            ASSERT_GE(ten, 0);
            rate->setFocus(Qt::TabFocusReason);
            rate->setCurrentIndex(ten);
            ASSERT_EQ(documento_->txtPrezzoTot[0]->text(), QString());
        } else {
            breve_->txtPercIva->setFocus(Qt::TabFocusReason);
            breve_->txtPercIva->selectAll();
            QTest::keyClicks(breve_->txtPercIva, QStringLiteral("10"));
            ASSERT_EQ(breve_->txtPercIva->text(), QStringLiteral("10"));
        }
        ASSERT_EQ(shownTotal(), documento_ ? QStringLiteral("---") : QString());
    }

    void computeTotals() {
        messages.clear();
        QTest::mouseClick(documento_ ? documento_->btnCalcolaTotFattura : breve_->cmdCalcola, Qt::LeftButton);
        ASSERT_TRUE(messages.shown.empty()) << messages.last().toStdString();
        ASSERT_EQ(shownTotal(), QStringLiteral("93,50"));
    }

    // Every text of the form that a print could compute or change.
    QStringList formTexts() const {
        QStringList out;
        if (documento_) {
            out << documento_->txtQuant[0]->text() << documento_->txtPrezzoUni[0]->text()
                << documento_->txtPercIva[0]->currentText() << documento_->txtImponibile[0]->text()
                << documento_->txtPrezzoTot[0]->text() << documento_->lblAllImponibile->text()
                << documento_->lblAllImposta->text() << documento_->lblTotFattura->text()
                << documento_->txtPrezzo->text() << documento_->txtSaldo->text();
        } else {
            for (const char* name : {"txtQuant01", "txtPrezzo01", "txtImporto01", "txtPercIva", "txtTotImponibile",
                                     "txtTotImposta", "txtTotIva", "txtTotEsente", "txtTotFattura"})
                out << breve_->controlText(QLatin1String(name));
        }
        return out;
    }

    struct PrintedPage {
        kv::Page page;  // the page laid out, where the output hands it over
        QString text;   // what the paper or the file reads, as pdftotext gives it
    };

    // Prints by the row's command and its dialog's button; what was printed.
    PrintedPage print() {
        kvtest::PrintRecorder printer;
        QPushButton* command = nullptr;
        if (documento_) {
            command = row().output == Output::Front ? documento_->cmdStampaFronte : documento_->cmdStampaRetro;
        } else {
            command = row().output == Output::Paper     ? breve_->cmdStampa
                      : row().output == Output::Preview ? breve_->cmdAnteprima
                                                        : breve_->cmdPDF;
        }
        modal.scripts.push_back([](QDialog* d) {
            d->show();
            auto* button = d->findChild<QPushButton*>(QStringLiteral("btnStampa"));
            EXPECT_NE(button, nullptr);
            if (button) QTest::mouseClick(button, Qt::LeftButton);
            return d->result();
        });
        messages.clear();
        QTest::mouseClick(command, Qt::LeftButton);
        EXPECT_EQ(modal.unexpected, 0);
        PrintedPage out;
        if (row().output == Output::Pdf) {
            // The export asks whether to open the file it wrote.
            EXPECT_EQ(messages.shown.size(), 1u);
            out.text = kvtest::pdfText(file(brevePdfFile(row().ddt ? BreveKind::DDT : BreveKind::Preventivo)));
            return out;
        }
        EXPECT_TRUE(messages.shown.empty()) << messages.last().toStdString();
        const auto& outputs = row().output == Output::Preview ? printer.previewed : printer.printed;
        EXPECT_EQ(outputs.size(), 1u);
        if (outputs.empty()) return out;
        const PageModel& pages = outputs.back().pages;
        EXPECT_EQ(pages.pages.size(), 1);
        out.page = pages.pages.value(0);
        const QString pdf = file(QStringLiteral("stampa.pdf"));
        EXPECT_TRUE(kvtest::printAsPdf(pages, pdf, 300));
        out.text = kvtest::pdfText(pdf);
        QFile::remove(pdf);
        return out;
    }

    void expectPrinted(const PrintedPage& p, bool computed) {
        for (const Printed& e : expected()) {
            const QString want = QString::fromUtf8(computed ? e.computed : e.stale);
            if (row().output != Output::Pdf) EXPECT_EQ(p.page.text(QLatin1String(e.object)), want) << e.object;
            if (!want.trimmed().isEmpty())
                EXPECT_TRUE(p.text.contains(want.trimmed())) << e.object << ": " << p.text.toStdString();
        }
        // What the totals command gives is printed only once the form shows it.
        for (const char* amount : {"93,50", "8,50"})
            EXPECT_EQ(p.text.contains(QLatin1String(amount)), computed && row().output != Output::Front)
                << amount << ": " << p.text.toStdString();
    }

    TfrmDocumento* documento_ = nullptr;
    TfrmBreve* breve_ = nullptr;
    QWidget* window_ = nullptr;
};

TEST_P(PrintedAsShownTest, APrintShowsTheResultsAsTheFormShowsThem) {
    ASSERT_NO_FATAL_FAILURE(openStored());
    ASSERT_NO_FATAL_FAILURE(changeRate());
    const QStringList before = formTexts();
    const PrintedPage stale = print();
    EXPECT_EQ(formTexts(), before);  // the print wrote nothing into the form
    expectPrinted(stale, false);

    ASSERT_NO_FATAL_FAILURE(computeTotals());
    expectPrinted(print(), true);
}

INSTANTIATE_TEST_SUITE_P(EveryPrint, PrintedAsShownTest, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

}  // namespace
