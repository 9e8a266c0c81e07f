// The invoice search, opened from the invoice form as the user opens it, over
// archives written byte by byte.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "archived_invoices.h"
#include "einvoice/fatturexml.h"
#include "einvoice/trovafatturexml.h"
#include "support/print_recorder.h"
#include "support/test_files.h"
#include "support/test_support.h"
#include "support/user_actions.h"
#include "ui/forms.h"

using namespace kv;
using kvtest::Invoice;

namespace {

class TrovaFattureXmlTest : public kvtest::InvoiceFormTest {
protected:
    // Opens the search from the form, types the criteria, searches and runs
    // `then` on the results (by default: closes). Returns the lines listed.
    QStringList search(const std::vector<std::pair<QString, QString>>& criteria,
                       const std::function<void(TfrmTrovaFattureXML*)>& then = {}, QString* count = nullptr,
                       QString* given = nullptr) {
        QStringList lines;
        openFrom<TfrmTrovaFattureXML>(form->cmdTrova, [&](TfrmTrovaFattureXML* d) {
            EXPECT_EQ(d->windowTitle(), QStringLiteral(" Trova fatture in archivio"));
            EXPECT_EQ(d->lblMemory->text(), QStringLiteral("fattureXML"));
            for (const auto& [edit, text] : criteria) {
                QLineEdit* e = d->criterion(edit);
                EXPECT_NE(e, nullptr) << edit.toStdString();
                if (e) kvtest::typeText(e, text);
            }
            QTest::mouseClick(d->btnCerca, Qt::LeftButton);
            lines = kvtest::listedLines(d->lstRecords);
            if (count) *count = d->lblTrovate->text();
            if (given) *given = d->lblConta->text();
            if (then)
                then(d);
            else
                QTest::mouseClick(d->btnChiudi, Qt::LeftButton);
        });
        return lines;
    }
};

// Each criterion is compared with its own field only: every invoice holds a
// different word in each field, and the word of one field never matches
// through another.
const std::vector<Invoice> kArchive = {
    {{"Numero", "00003"},
     {"Data", "15/02/2026"},
     {"DenominazioneCliente", "Officina Rossi"},
     {"CodiceDest", "ABC1234"},
     {"CognomeCliente", "Verdi"},
     {"NomeCliente", "Anna"},
     {"IdCodiceCliente", "01234567890"},
     {"CodFiscCliente", "VRDNNA80A41H501U"},
     {"Causale", "Riparazione freni"},
     {"Annotazioni", "cliente abituale"},
     {"DescBene01", "Pastiglie"},
     {"TotFattura", "122,00"}},
    {{"Numero", "00001"},
     {"Data", "10/01/2026"},
     {"DenominazioneCliente", "rossi gomme"},
     {"CodiceDest", "XYZ9876"},
     {"CognomeCliente", "Neri"},
     {"NomeCliente", "Bruno"},
     {"IdCodiceCliente", "DE123456789"},
     {"CodFiscCliente", "NREBRN70B02F205X"},
     {"Causale", "Tagliando"},
     {"Annotazioni", "pagamento a 30 giorni"},
     {"DescBene01", "Olio"},
     {"TotFattura", "80,50"}},
    {{"Numero", "00002"},
     {"Data", "28/02/2026"},
     {"DenominazioneCliente", "Caff\u00e8 Bianchi"},
     {"CodiceDest", "0000000"},
     {"CognomeCliente", "Gialli"},
     {"NomeCliente", "Carla"},
     {"IdCodiceCliente", "09876543210"},
     {"CodFiscCliente", "GLLCRL60C43L219Y"},
     {"Causale", "Gomme invernali"},
     {"Annotazioni", "da sollecitare"},
     {"DescBene01", "Pneumatici"},
     {"TotFattura", "300"}},
    {{"Numero", "00010"}, {"Data", "03/03/2025"}, {"DenominazioneCliente", "Trasporti Blu"}, {"TotFattura", ""}},
};

TEST_F(TrovaFattureXmlTest, EachCriterionSelectsByItsOwnFieldAndTheListIsSortedByItsText) {
    kvtest::writeInvoices(archive(), kArchive);
    struct Case {
        std::vector<std::pair<QString, QString>> criteria;
        QStringList found;
        int given = 1;  // the criteria that take part
    };
    const Case cases[] = {
        // No criterion: every invoice, in the order of the line text.
        {{}, {"00001", "00002", "00003", "00010"}, 0},
        {{{"txtNumero", "10"}}, {"00010"}},
        // A month and year, a year alone.
        {{{"txtData", "/02/2026"}}, {"00002", "00003"}},
        {{{"txtData", "2025"}}, {"00010"}},
        // A-Z folded on both sides.
        {{{"txtDenominazioneCliente", "ROSSI"}}, {"00001", "00003"}},
        // An accented letter keeps its case: "È" is not "è".
        {{{"txtDenominazioneCliente", "CAFF\u00c8"}}, {}},
        {{{"txtDenominazioneCliente", "CAFF\u00e8"}}, {"00002"}},
        // A criterion keeps its blanks: "rossi " does not end "Officina Rossi".
        {{{"txtDenominazioneCliente", "rossi "}}, {"00001"}},
        // Blanks alone take no part.
        {{{"txtNumero", "0000"}, {"txtDenominazioneCliente", " "}}, {"00001", "00002", "00003"}},
        {{{"txtCodiceDest", "xyz"}}, {"00001"}},
        {{{"txtCognomeCliente", "verdi"}}, {"00003"}},
        {{{"txtNomeCliente", "carla"}}, {"00002"}},
        {{{"txtIdCodiceCliente", "DE1"}}, {"00001"}},
        {{{"txtCodFiscCliente", "vrd"}}, {"00003"}},
        {{{"txtCausale", "gomme"}}, {"00002"}},
        {{{"txtAnnotazioni", "solleci"}}, {"00002"}},
        // Every criterion given must match.
        {{{"txtCausale", "freni"}, {"txtNomeCliente", "Bruno"}}, {}, 2},
        {{{"txtCausale", "freni"}, {"txtNomeCliente", "Anna"}}, {"00003"}, 2},
        {{{"txtCodFiscCliente", "vrdnna"}, {"txtData", "/02/"}}, {"00003"}, 2},
    };
    for (const Case& c : cases) {
        QString trace;
        for (const auto& [edit, text] : c.criteria) trace += edit + "=\"" + text + "\" ";
        SCOPED_TRACE(trace.toStdString());
        QString count, given;
        const QStringList lines = search(c.criteria, {}, &count, &given);
        EXPECT_EQ(numbers(lines), c.found);
        EXPECT_EQ(count, QStringLiteral("Il presente riepilogo contiene %1 schede.").arg(c.found.size()));
        EXPECT_EQ(given, QString::number(c.given));
    }
    // The line of an invoice: fixed columns of its number, date, customer, tax
    // code and first line, then its total as stored.
    const QStringList lines = search({{"txtNumero", "00003"}});
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0], QStringLiteral("Doc. n. 00003       Data: 15/02/2026  Officina Rossi") + QString(21, ' ') +
                            QStringLiteral("  C.F. VRDNNA80A41H501U  Pastiglie") + QString(29, ' ') +
                            QStringLiteral("  Tot. 122,00"));
    EXPECT_TRUE(messages.shown.empty()) << messages.last().toStdString();
}

TEST_F(TrovaFattureXmlTest, AnArchiveEndingInAPartialRecordListsNothingAndNamesIt) {
    kvtest::writeInvoices(archive(), kArchive);
    ASSERT_NO_FATAL_FAILURE(kvtest::appendToFile(archive(), QByteArray(100, 'x')));
    const QStringList lines = search({}, [](TfrmTrovaFattureXML* d) {
        // The criteria stay on view, and the search is over.
        EXPECT_TRUE(d->panAvvio->isVisible());
        EXPECT_FALSE(d->panContainer->isVisible());
        QTest::mouseClick(d->btnAnnulla, Qt::LeftButton);
    });
    EXPECT_TRUE(lines.isEmpty());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.last().contains(QStringLiteral("posizione 5"))) << messages.last().toStdString();
    EXPECT_TRUE(messages.last().contains(QString::fromUtf8("L'elenco non \u00e8 stato compilato.")))
        << messages.last().toStdString();
}

TEST_F(TrovaFattureXmlTest, TheListPrintHasItsTitleAndTheLinesShown) {
    kvtest::writeInvoices(archive(), kArchive);
    kvtest::PrintRecorder printer;
    search({{"txtData", "2026"}}, [](TfrmTrovaFattureXML* d) { QTest::mouseClick(d->btnStampa, Qt::LeftButton); });
    ASSERT_EQ(printer.printed.size(), 1u);
    const Page& page = printer.printed[0].pages.pages.value(0);
    EXPECT_EQ(page.text(QStringLiteral("txtTitolo")), QStringLiteral("Riepilogo fatture in archivio"));
    const QStringList printed = page.text(QStringLiteral("txtRiepilogo")).split(QLatin1Char('\n'));
    EXPECT_EQ(numbers(printed), (QStringList{"00001", "00002", "00003"}));
}

TEST_F(TrovaFattureXmlTest, ADoubleClickLoadsThePickedInvoiceWholeWithItsPosition) {
    // Two invoices whose lines read alike (the customer differs after its 35th
    // character, the description after its 38th): each line loads its own.
    const QString longName = QString(35, 'C');
    const QString longDesc = QString(38, 'd');
    const Invoice first{{"Numero", "00007"},
                        {"Data", "01/03/2026"},
                        {"DenominazioneCliente", longName + "-primo"},
                        {"DescBene01", longDesc + "-primo"},
                        {"Causale", "Prima"},
                        {"Quant01", "2,00"},
                        {"PercIva01", "22,00"},
                        {"PrezzoTot01", "24,40"},
                        {"TotFattura", "24,40"},
                        {"Saldata", "S\u00ec"}};
    const Invoice later{{"Numero", "00007"},
                        {"Data", "01/03/2026"},
                        {"DenominazioneCliente", longName + "-secondo"},
                        {"DescBene01", longDesc + "-secondo"},
                        {"DescBene02", "Seconda linea"},
                        {"Causale", "Seconda"},
                        {"TotFattura", "24,40"},
                        {"Saldata", "No"}};
    kvtest::writeInvoices(archive(), {first, {{"Numero", "00008"}, {"Data", "02/03/2026"}}, later});

    // The later one first: it fills line 2, which the other must empty again.
    QStringList lines = search({{"txtNumero", "7"}}, [](TfrmTrovaFattureXML* d) {
        kvtest::doubleClickLine(d->lstRecords, 1);
        EXPECT_EQ(d->result(), QDialog::Accepted);
    });
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], lines[1]);
    EXPECT_EQ(form->lblPosizione->text(), QStringLiteral("3"));
    EXPECT_EQ(form->txtCausale->text(), QStringLiteral("Seconda"));
    EXPECT_EQ(form->txtDescBene[1]->text(), QStringLiteral("Seconda linea"));
    EXPECT_FALSE(form->chkSaldata->isChecked());

    // A summary computed on screen belongs to another invoice: the load clears it.
    form->txtTotDocumento->setText(QStringLiteral("999,00"));
    search({{"txtNumero", "7"}}, [](TfrmTrovaFattureXML* d) { kvtest::doubleClickLine(d->lstRecords, 0); });
    EXPECT_EQ(form->lblPosizione->text(), QStringLiteral("1"));
    EXPECT_EQ(form->txtCausale->text(), QStringLiteral("Prima"));
    EXPECT_EQ(form->txtDenominazioneCliente->text(), longName + QStringLiteral("-primo"));
    EXPECT_EQ(form->txtDescBene[1]->text(), QString());
    EXPECT_TRUE(form->chkSaldata->isChecked());
    // The stored rate, line total and invoice total show as stored.
    EXPECT_EQ(form->txtPercIva[0]->text(), QStringLiteral("22,00"));
    EXPECT_EQ(form->txtPrezzoTot[0]->text(), QStringLiteral("24,40"));
    EXPECT_EQ(form->lblTotFattura->text(), QStringLiteral("24,40"));
    EXPECT_EQ(form->txtTotDocumento->text(), QStringLiteral("---"));
    EXPECT_FALSE(form->btnCreaXML->isEnabled());
    EXPECT_TRUE(messages.shown.empty()) << messages.last().toStdString();
}

TEST_F(TrovaFattureXmlTest, OnlyTheInvoiceFormsTokenLoads) {
    EXPECT_EQ(TfrmTrovaFattureXML::tokens(), QStringList{QStringLiteral("fattureXML")});
    kvtest::writeInvoices(archive(), {{{"Numero", "00001"}, {"Causale", "Da non caricare"}}});
    // The work-card import's spelling of the token is another token.
    search({}, [](TfrmTrovaFattureXML* d) {
        d->lblMemory->setText(QStringLiteral("fatturexml"));
        kvtest::doubleClickLine(d->lstRecords, 0);
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_EQ(form->lblPosizione->text(), QString());
    EXPECT_EQ(form->txtCausale->text(), QString());
}

TEST_F(TrovaFattureXmlTest, TheLoadKeepsTheSectionOnView) {
    kvtest::writeInvoices(archive(), {{{"Numero", "00001"}, {"DescBene01", "Olio"}}});
    form->sectionTabClick(3);
    search({}, [](TfrmTrovaFattureXML* d) { kvtest::doubleClickLine(d->lstRecords, 0); });
    EXPECT_EQ(form->lblPosizione->text(), QStringLiteral("1"));
    EXPECT_EQ(form->currentSection(), 3);
    EXPECT_EQ(form->txtDescBene[0]->text(), QStringLiteral("Olio"));
}

}  // namespace
