// The front and back prints of the two 50-line document forms, opened from the
// form as the user opens them; the pages are checked on the report layer's
// page model.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "documents/ddt.h"
#include "documents/preventivi.h"
#include "documents/stampadocumento.h"
#include "support/page_lookup.h"
#include "support/print_recorder.h"
#include "support/test_support.h"
#include "ui/field_helpers.h"
#include "ui/forms.h"
#include "ui/record_binding.h"

using namespace kv;

namespace {

class StampaDocumentoTest : public kvtest::UiTest, public ::testing::WithParamInterface<DocumentoKind> {
protected:
    const DocumentoTwin& twin() const { return documentoTwin(GetParam()); }
    bool ddt() const { return GetParam() == DocumentoKind::DDT; }
    TfrmDocumento* open() {
        TfrmDocumento* f = ddt() ? static_cast<TfrmDocumento*>(Forms::get<TfrmDDT>()) : Forms::get<TfrmPreventivi>();
        f->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(f));
        return f;
    }
    void set(TfrmDocumento* f, const QString& field, const QString& value) {
        RecordBinding::setText(namedControl(f, twin().controlName(field)), value);
    }
    // Presses a print command and "Stampa" (or "Annulla") in its dialog.
    void print(QPushButton* command, const QString& caption, bool confirm = true) {
        modal.scripts.push_back([this, caption, confirm](QDialog* dlg) {
            auto* d = qobject_cast<TfrmStampaDocumento*>(dlg);
            EXPECT_NE(d, nullptr);
            if (!d) return 0;
            d->show();
            EXPECT_EQ(d->windowTitle(), caption);
            QTest::mouseClick(confirm ? d->btnStampa : d->btnAnnulla, Qt::LeftButton);
            return d->result();
        });
        QTest::mouseClick(command, Qt::LeftButton);
        EXPECT_EQ(modal.unexpected, 0);
    }
};

TEST_P(StampaDocumentoTest, TheFrontHoldsNumberCustomerAndConditionsAsShown) {
    TfrmDocumento* f = open();
    set(f, QStringLiteral("Numero"), QStringLiteral(" 27 "));
    set(f, QStringLiteral("Cognome"), QStringLiteral("Rossi"));
    set(f, QStringLiteral("Nome"), QStringLiteral("Mario"));
    set(f, QStringLiteral("Aspetto"), QStringLiteral("Scatole [grandi]"));
    set(f, QStringLiteral("Prezzo"), QStringLiteral("100,00"));
    kvtest::PrintRecorder printer;
    print(f->cmdStampaFronte, twin().printFrontCaption);
    ASSERT_EQ(printer.printed.size(), 1u);
    const PageModel& pm = printer.printed[0].pages;
    ASSERT_EQ(pm.pages.size(), 1);
    EXPECT_EQ(pm.title, ddt() ? QStringLiteral("DDT FRONTE") : QStringLiteral("Preventivo di vendita FRONTE"));
    const Page& p = pm.pages[0];
    EXPECT_EQ(p.text(QStringLiteral("txtNumero")), QStringLiteral("27"));
    EXPECT_EQ(p.text(QStringLiteral("txtCliente")), QStringLiteral("Rossi Mario"));
    EXPECT_EQ(p.text(QStringLiteral("txtAspetto")), QStringLiteral("Scatole [grandi]"));
    EXPECT_EQ(p.text(QStringLiteral("txtPrezzo")), QStringLiteral("100,00 "));
    EXPECT_EQ(p.text(QStringLiteral("txtPagina01")), QStringLiteral("Pagina 1 di 2"));
    EXPECT_TRUE(p.text(QStringLiteral("txtOraStampa")).startsWith(QStringLiteral("Stampato e sottoscritto in data ")));
    EXPECT_EQ(p.text(QStringLiteral("txtTipoDocumento")),
              ddt() ? QStringLiteral("DOCUMENTO DI TRASPORTO") : QStringLiteral("PREVENTIVO"));
    EXPECT_EQ(p.text(QStringLiteral("titAspetto")),
              ddt() ? QStringLiteral("ASPETTO ESTERIORE DEI BENI:")
                    : QStringLiteral("OGGETTO DEL PREVENTIVO (descrizione sintetica):"));
    EXPECT_NE(kvtest::findImage(p, QStringLiteral("imgLogo")), nullptr);
    // "Annulla" prints nothing.
    print(f->cmdStampaFronte, twin().printFrontCaption, false);
    EXPECT_EQ(printer.printed.size(), 1u);
}

TEST_P(StampaDocumentoTest, TheBackHoldsTheFiftyLinesAndTotalsAsShown) {
    TfrmDocumento* f = open();
    f->txtQuant[0]->setText(QStringLiteral("2"));
    f->txtDescBene[0]->setText(QStringLiteral("Olio motore"));
    f->txtPrezzoUni[0]->setText(QStringLiteral("10,00"));
    f->txtPercIva[0]->setEditText(QStringLiteral("22"));
    f->txtDescBene[49]->setText(QStringLiteral("Ultima riga"));
    ASSERT_EQ(f->lblTotFattura->text(), QStringLiteral("---"));
    kvtest::PrintRecorder printer;
    print(f->cmdStampaRetro, twin().printBackCaption);
    ASSERT_EQ(printer.printed.size(), 1u);
    const Page& p = printer.printed[0].pages.pages.value(0);
    EXPECT_EQ(p.text(QStringLiteral("txtQuant01")), QStringLiteral("2"));
    EXPECT_EQ(p.text(QStringLiteral("txtDescBene01")), QStringLiteral("Olio motore"));
    EXPECT_EQ(p.text(QStringLiteral("txtPrezzoUni01")), QStringLiteral("10,00 "));
    EXPECT_EQ(p.text(QStringLiteral("txtPercIva01")), QStringLiteral("22"));
    EXPECT_EQ(p.text(QStringLiteral("txtDescBene50")), QStringLiteral("Ultima riga"));
    // Line 1 at the top of the table, line 50 five millimetres a line below.
    ASSERT_NE(kvtest::findText(p, QStringLiteral("txtDescBene50")), nullptr);
    EXPECT_NEAR(kvtest::findText(p, QStringLiteral("txtDescBene50"))->clip.top() -
                    kvtest::findText(p, QStringLiteral("txtDescBene01"))->clip.top(),
                245.0, 0.01);
    // Nothing computed: the line's results print empty (the amount's one blank)
    // and the totals as the form shows them, "---".
    EXPECT_EQ(p.text(QStringLiteral("txtImponibile01")), QStringLiteral(" "));
    EXPECT_EQ(p.text(QStringLiteral("txtPrezzoTot01")), QStringLiteral(" "));
    EXPECT_EQ(p.text(QStringLiteral("txtAllImponibile")), QStringLiteral("--- "));
    EXPECT_EQ(p.text(QStringLiteral("txtAllImposta")), QStringLiteral("--- "));
    EXPECT_EQ(p.text(QStringLiteral("txtTotFattura")), QStringLiteral("--- "));
    EXPECT_EQ(p.text(QStringLiteral("txtPagina02")), QStringLiteral("Pagina 2 di 2"));
    EXPECT_TRUE(messages.shown.empty());
}

TEST_P(StampaDocumentoTest, TheBackPrintsALineTheTotalsCannotReadAsShown) {
    TfrmDocumento* f = open();
    f->txtQuant[0]->setText(QStringLiteral("2"));
    f->txtDescBene[0]->setText(QStringLiteral("Olio"));
    f->txtPrezzoUni[0]->setText(QStringLiteral("dieci"));
    kvtest::PrintRecorder printer;
    print(f->cmdStampaRetro, twin().printBackCaption);
    ASSERT_EQ(printer.printed.size(), 1u);
    EXPECT_EQ(printer.printed[0].pages.pages.value(0).text(QStringLiteral("txtPrezzoUni01")), QStringLiteral("dieci "));
    EXPECT_TRUE(messages.shown.empty());
}

// Every text of the fifty lines and the three totals, as the form shows them.
QStringList stampaDocFormTexts(const TfrmDocumento* f) {
    QStringList out;
    for (size_t i = 0; i < static_cast<size_t>(kDocumentoLines); ++i)
        out << f->txtQuant[i]->text() << f->txtDescBene[i]->text() << f->txtPrezzoUni[i]->text()
            << f->txtPercSconto[i]->text() << f->txtImponibile[i]->text() << f->txtPercIva[i]->currentText()
            << f->txtEsenz[i]->text() << f->txtPrezzoTot[i]->text();
    out << f->lblAllImponibile->text() << f->lblAllImposta->text() << f->lblTotFattura->text();
    return out;
}

TEST_P(StampaDocumentoTest, TheBackWritesNothingIntoTheForm) {
    struct Case {
        const char* name;
        bool confirm;        // "Stampa" (true) or "Annulla" in the command's dialog
        bool printerAnswer;  // the print dialog confirmed or cancelled
        size_t printed;      // pages handed to the printer
    };
    const Case cases[] = {
        {"printed", true, true, 1},
        {"print dialog cancelled", true, false, 1},
        {"Annulla", false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TfrmDocumento* f = open();
        f->PulisciScheda();
        // A line in use with stale results, one without a quantity, and one not in
        // use that still holds old results.
        f->txtQuant[0]->setText(QStringLiteral("2"));
        f->txtPrezzoUni[0]->setText(QStringLiteral("10"));
        f->txtPercIva[0]->setEditText(QStringLiteral("22"));
        f->txtImponibile[0]->setText(QStringLiteral("1,00"));
        f->txtPrezzoTot[0]->setText(QStringLiteral("1,00"));
        f->txtDescBene[1]->setText(QStringLiteral("Manodopera"));
        f->txtPrezzoUni[1]->setText(QStringLiteral("30"));
        f->txtImponibile[2]->setText(QStringLiteral("5,00"));
        f->txtPrezzoTot[2]->setText(QStringLiteral("6,10"));
        f->lblTotFattura->setText(QStringLiteral("---"));
        const QStringList before = stampaDocFormTexts(f);
        kvtest::PrintRecorder printer;
        printer.answer = c.printerAnswer;
        print(f->cmdStampaRetro, twin().printBackCaption, c.confirm);
        EXPECT_EQ(stampaDocFormTexts(f), before);
        EXPECT_TRUE(messages.shown.empty());
        ASSERT_EQ(printer.printed.size(), c.printed);
        if (c.printed == 0) continue;
        // What was printed is what the form shows, stale results included.
        const Page& p = printer.printed[0].pages.pages.value(0);
        EXPECT_EQ(p.text(QStringLiteral("txtImponibile01")), QStringLiteral("1,00 "));
        EXPECT_EQ(p.text(QStringLiteral("txtPrezzoTot01")), QStringLiteral("1,00 "));
        EXPECT_EQ(p.text(QStringLiteral("txtQuant02")), QString());
        EXPECT_EQ(p.text(QStringLiteral("txtPrezzoTot02")), QStringLiteral(" "));
        EXPECT_EQ(p.text(QStringLiteral("txtPrezzoTot03")), QStringLiteral("6,10 "));
        EXPECT_EQ(p.text(QStringLiteral("txtTotFattura")), QStringLiteral("--- "));
    }
}

// The two sides are printed by two commands, and each numbers its pages among the
// pages of both: where long descriptions make the back run to several pages, the
// front's "Pagina 1 di 2" and the back's "Pagina 2 di 2" count them.
TEST_P(StampaDocumentoTest, EachSideNumbersItsPagesAmongThePagesOfBoth) {
    TfrmDocumento* f = open();
    f->PulisciScheda();
    const QString description =
        QStringLiteral("Sostituzione pastiglie e dischi freni anteriori, controllo livelli e pressione pneumatici; ")
            .repeated(3)
            .left(250)
            .trimmed();
    for (int i = 0; i < kDocumentoLines; ++i) {
        f->txtQuant[i]->setText(QStringLiteral("1"));
        f->txtDescBene[i]->setText(description);
    }
    kvtest::PrintRecorder printer;
    print(f->cmdStampaFronte, twin().printFrontCaption);
    print(f->cmdStampaRetro, twin().printBackCaption);
    ASSERT_EQ(printer.printed.size(), 2u);
    const QVector<Page>& front = printer.printed[0].pages.pages;
    const QVector<Page>& back = printer.printed[1].pages.pages;
    ASSERT_EQ(front.size(), 1);
    ASSERT_GE(back.size(), 3);
    const int m = int(front.size() + back.size());
    EXPECT_EQ(front[0].text(QStringLiteral("txtPagina01")), QStringLiteral("Pagina 1 di %1").arg(m));
    for (int j = 0; j < back.size(); ++j)
        EXPECT_EQ(back[j].text(QStringLiteral("txtPagina02")), QStringLiteral("Pagina %1 di %2").arg(j + 2).arg(m))
            << j;
    EXPECT_TRUE(messages.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(BothForms, StampaDocumentoTest,
                         ::testing::Values(DocumentoKind::DDT, DocumentoKind::Preventivi),
                         [](const ::testing::TestParamInfo<DocumentoKind>& info) {
                             return std::string(info.param == DocumentoKind::DDT ? "DDT" : "Preventivi");
                         });

}  // namespace
