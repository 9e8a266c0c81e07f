// The work-card search, opened from the work-card form as the user opens it.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

#include "common/archive.h"
#include "lavoro_cards_support.h"
#include "support/print_recorder.h"
#include "workcards/lavoro_lists.h"
#include "workcards/trovalavoro.h"

using namespace kv;
using kvtest::lavoroCard;

namespace {

class TrovaLavoroTest : public kvtest::LavoroCardsTest {
protected:
    QString archive() const { return file(QStringLiteral("2026.lav")); }
    // Opens the search from the form, types the criteria, searches and
    // double-clicks line `row` (or closes when -1); returns the lines listed.
    QStringList searchAndPick(TfrmLavoro* form, const std::vector<std::pair<const char*, QString>>& criteria, int row,
                              QString* count = nullptr) {
        QStringList lines;
        kvtest::answerDialog<TfrmTrovaLavoro>(modal, [&](TfrmTrovaLavoro* d) {
            EXPECT_EQ(d->lblMemory->text(), QStringLiteral("lavoro"));
            EXPECT_EQ(d->windowTitle(), QStringLiteral(" Trova Schede di Lavoro in archivio"));
            for (const auto& c : criteria) QTest::keyClicks(d->criterion(QLatin1String(c.first)), c.second);
            QTest::mouseClick(d->btnCerca, Qt::LeftButton);
            lines = kvtest::listedLines(d->lstRecords);
            if (count) *count = d->lblTrovate->text();
            if (row >= 0)
                kvtest::doubleClickLine(d->lstRecords, row);
            else
                QTest::mouseClick(d->btnChiudi, Qt::LeftButton);
        });
        QTest::mouseClick(form->cmdTrova, Qt::LeftButton);
        EXPECT_EQ(modal.unexpected, 0);
        return lines;
    }
};

TEST_F(TrovaLavoroTest, CriteriaSelectCardsSortedByTheirLineText) {
    std::vector<Record> cards;
    for (int n = 1; n <= 10; ++n)
        cards.push_back(lavoroCard({{"NumScheda", qPrintable(QString::number(n))},
                                    {"Data", n <= 5 ? "10/03/2026" : "02/04/2026"},
                                    {"Cliente", n % 2 ? "Rossi Mario" : "Verdi Anna"},
                                    {"Targa", n == 4 ? "ab123cd" : "ZZ999ZZ"},
                                    {"TotFattura", "0,00"}}));
    kvtest::writeArchive(archive(), cards);
    TfrmLavoro* form = openYear(QStringLiteral("2026"));

    QString count;
    QStringList lines = searchAndPick(form, {}, -1, &count);
    ASSERT_EQ(lines.size(), 10);
    EXPECT_EQ(count, QStringLiteral("Il presente elenco contiene 10 schede."));
    // Text order: card 10 before card 2.
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Scheda n. 1 del ")));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Scheda n. 10 del ")));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("Scheda n. 2 del ")));

    // A month in the date, a plate in capitals and a customer, together.
    lines = searchAndPick(form, {{"txtData", QStringLiteral("03/2026")}}, -1);
    EXPECT_EQ(lines.size(), 5);
    lines = searchAndPick(form, {{"txtTarga", QStringLiteral("AB123")}, {"txtCliente", QStringLiteral("verdi")}}, -1,
                          &count);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Scheda n. 4 del 10/03/2026")));
    // The list print has its title and the lines shown.
    kvtest::PrintRecorder printer;
    modal.scripts.push_back([&](QDialog* dlg) {
        auto* d = static_cast<TfrmTrovaLavoro*>(dlg);
        d->show();
        QTest::keyClicks(d->criterion(QStringLiteral("txtCliente")), QStringLiteral("verdi"));
        QTest::mouseClick(d->btnCerca, Qt::LeftButton);
        QTest::mouseClick(d->btnStampa, Qt::LeftButton);
        return 0;
    });
    QTest::mouseClick(form->cmdTrova, Qt::LeftButton);
    ASSERT_EQ(printer.printed.size(), 1u);
    const Page& page = printer.printed[0].pages.pages.value(0);
    EXPECT_EQ(page.text(QStringLiteral("txtTitolo")), QStringLiteral("Riepilogo Schede di Lavoro emesse"));
    EXPECT_EQ(page.text(QStringLiteral("txtRiepilogo")).split(QLatin1Char('\n')).size(), 5);
    // Blanks alone take no part.
    EXPECT_EQ(searchAndPick(form, {{"txtMeccanico", QStringLiteral("   ")}}, -1).size(), 10);
    EXPECT_EQ(form->lblPosizione->text(), QString());
}

TEST_F(TrovaLavoroTest, ThePickedLineLoadsItsOwnCardEvenWhenTwoLinesReadAlike) {
    Record first = lavoroCard({{"NumScheda", "5"},
                               {"Data", "01/02/2026"},
                               {"Cliente", "Bianchi"},
                               {"Targa", "XY"},
                               {"Lavori", "tagliando"},
                               {"Garanzia", "S\u00ec"},
                               {"Descrizione03", "olio motore"}});
    Record twin = lavoroCard({{"NumScheda", "5"},
                              {"Data", "01/02/2026"},
                              {"Cliente", "Bianchi"},
                              {"Targa", "XY"},
                              {"Lavori", "frizione"},
                              {"Garanzia", ""},
                              {"Riconsegnato", "S\u00ec"}});
    ASSERT_EQ(lavoroListLine(first), lavoroListLine(twin));
    kvtest::writeArchive(archive(), {first, lavoroCard({{"NumScheda", "6"}, {"Data", "02/02/2026"}}), twin});
    TfrmLavoro* form = openYear(QStringLiteral("2026"));

    searchAndPick(form, {{"txtCliente", QStringLiteral("bianchi")}}, 0);
    EXPECT_EQ(form->lblPosizione->text(), QStringLiteral("1"));
    EXPECT_EQ(form->txtLavori->text(), QStringLiteral("tagliando"));
    EXPECT_EQ(form->txtDescrizione[2]->text(), QStringLiteral("olio motore"));
    EXPECT_TRUE(form->chkGaranzia->isChecked());

    searchAndPick(form, {{"txtCliente", QStringLiteral("bianchi")}}, 1);
    EXPECT_EQ(form->lblPosizione->text(), QStringLiteral("3"));
    EXPECT_EQ(form->txtLavori->text(), QStringLiteral("frizione"));
    EXPECT_EQ(form->txtDescrizione[2]->text(), QString());
    EXPECT_FALSE(form->chkGaranzia->isChecked());  // an empty flag reads as "No"
    EXPECT_TRUE(form->chkRiconsegnato->isChecked());
    EXPECT_TRUE(messages.shown.empty());

    // Saved again, the loaded card is updated in place.
    form->txtMarca->setText(QStringLiteral("Lancia Ypsilon"));
    QTest::mouseClick(form->cmdSalva, Qt::LeftButton);
    EXPECT_EQ(QFile(archive()).size(), 3 * 6230);
    Archive a(archive(), lavoroLayout());
    Record back(lavoroLayout());
    ASSERT_TRUE(a.read(3, back));
    EXPECT_EQ(back.get(QStringLiteral("Marca")), QStringLiteral("Lancia Ypsilon"));
    EXPECT_EQ(back.get(QStringLiteral("Garanzia")), QStringLiteral("No"));  // not the first card's tick
    ASSERT_TRUE(a.read(1, back));
    EXPECT_EQ(back.get(QStringLiteral("Marca")), QString());
}

TEST_F(TrovaLavoroTest, AYearWithoutArchiveListsNoCardAndTheFindSaysSo) {
    TfrmLavoro* form = openYear(QStringLiteral("2031"));
    QString count;
    modal.scripts.push_back([&](QDialog* dlg) {
        auto* d = static_cast<TfrmTrovaLavoro*>(dlg);
        d->show();
        QTest::mouseClick(d->btnCerca, Qt::LeftButton);
        count = d->lblTrovate->text();
        QTest::keyClicks(d->txtTrova, QStringLiteral("rossi"));
        QTest::mouseClick(d->btnTrova, Qt::LeftButton);
        return 0;
    });
    QTest::mouseClick(form->cmdTrova, Qt::LeftButton);
    EXPECT_EQ(count, QStringLiteral("Il presente elenco contiene 0 schede."));
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("Ricerca non applicabile: la lista non contiene nessuna voce.")});
    EXPECT_TRUE(QFile::exists(file(QStringLiteral("2031.lav"))));
}

TEST_F(TrovaLavoroTest, OnlyTheWorkCardTokenLoads) {
    EXPECT_EQ(TfrmTrovaLavoro::tokens(), QStringList{QStringLiteral("lavoro")});
    kvtest::writeArchive(archive(), {lavoroCard({{"NumScheda", "1"}, {"Data", "01/01/2026"}})});
    TfrmLavoro* form = openYear(QStringLiteral("2026"));
    TfrmTrovaLavoro d(form);
    d.lblMemory->setText(QStringLiteral("Lavoro"));
    d.show();
    QTest::mouseClick(d.btnCerca, Qt::LeftButton);
    kvtest::doubleClickLine(d.lstRecords, 0);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(form->lblPosizione->text(), QString());
    EXPECT_EQ(form->txtNumScheda->text(), QString());
}

}  // namespace
