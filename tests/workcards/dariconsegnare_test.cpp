// The list of vehicles not yet returned, opened from the work-card form.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>

#include "lavoro_cards_support.h"
#include "support/print_recorder.h"
#include "workcards/dariconsegnare.h"
#include "workcards/lavoro_lists.h"

using namespace kv;
using kvtest::lavoroCard;

namespace {

class DaRiconsegnareTest : public kvtest::LavoroCardsTest {
protected:
    QString archive() const { return file(QStringLiteral("2026.lav")); }
    // Opens the list from the form and runs `act` on it.
    void openList(TfrmLavoro* form, const std::function<void(TfrmDaRiconsegnare*)>& act) {
        kvtest::answerDialog<TfrmDaRiconsegnare>(modal, [&](TfrmDaRiconsegnare* d) {
            EXPECT_EQ(d->windowTitle(), QStringLiteral(" Riepilogo veicoli non riconsegnati"));
            act(d);
        });
        QTest::mouseClick(form->cmdRiconsegnati, Qt::LeftButton);
        EXPECT_EQ(modal.unexpected, 0);
    }
    static QStringList lines(const TfrmDaRiconsegnare* d) { return kvtest::listedLines(d->lstRecords); }
};

TEST_F(DaRiconsegnareTest, CardsStillToReturnInArchiveOrderAndTheChosenOneLoads) {
    const Record earlier = lavoroCard({{"NumScheda", "9"},
                                       {"Data", "05/01/2026"},
                                       {"Cliente", "Neri"},
                                       {"Riconsegnato", "No"},
                                       {"Lavori", "listata"}});
    const Record later = lavoroCard({{"NumScheda", "9"},
                                     {"Data", "05/01/2026"},
                                     {"Cliente", "Neri"},
                                     {"Riconsegnato", "S\u00ec"},
                                     {"Lavori", "riconsegnata"}});
    ASSERT_EQ(lavoroListLine(earlier), lavoroListLine(later));
    kvtest::writeArchive(archive(),
                         {
                             lavoroCard({{"NumScheda", "10"}, {"Data", "02/01/2026"}, {"Riconsegnato", "No"}}),
                             earlier,
                             lavoroCard({{"NumScheda", "11"}, {"Riconsegnato", ""}}),
                             lavoroCard({{"NumScheda", "2"},
                                         {"Data", "03/01/2026"},
                                         {"Riconsegnato", "No"},
                                         {"Cliente", "Rossi"},
                                         {"TotFattura", "1250,00"}}),
                             later,
                         });
    TfrmLavoro* form = openYear(QStringLiteral("2026"));
    QStringList shown;
    openList(form, [&](TfrmDaRiconsegnare* d) {
        shown = lines(d);
        kvtest::doubleClickLine(d->lstRecords, 1);
    });
    // Archive order, not text order; returned and unflagged cards are left out.
    ASSERT_EQ(shown.size(), 3);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Scheda n. 10 del 02/01/2026")));
    EXPECT_TRUE(shown[1].startsWith(QStringLiteral("Scheda n. 9 del 05/01/2026")));
    EXPECT_TRUE(shown[2].startsWith(QStringLiteral("Scheda n. 2 del 03/01/2026")));
    EXPECT_TRUE(shown[2].endsWith(QString::fromUtf8("  Tot. \u20ac 1250,00")));
    // The listed card is the one loaded, not the later returned card whose line reads alike.
    EXPECT_EQ(form->lblPosizione->text(), QStringLiteral("2"));
    EXPECT_EQ(form->txtLavori->text(), QStringLiteral("listata"));
    EXPECT_FALSE(form->chkRiconsegnato->isChecked());
    EXPECT_TRUE(messages.shown.empty());

    // Returned and saved, the card leaves the list.
    form->txtMarca->setText(QStringLiteral("Fiat"));
    form->txtTarga->setText(QStringLiteral("AA000AA"));
    form->chkRiconsegnato->setChecked(true);
    QTest::mouseClick(form->cmdSalva, Qt::LeftButton);
    openList(form, [&](TfrmDaRiconsegnare* d) {
        shown = lines(d);
        QTest::mouseClick(d->btnChiudi, Qt::LeftButton);
    });
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[1].startsWith(QStringLiteral("Scheda n. 2 del")));
}

TEST_F(DaRiconsegnareTest, AnEmptyListAnswersTheFindAndPrintsTheTitleAlone) {
    kvtest::writeArchive(archive(), {lavoroCard({{"NumScheda", "1"}, {"Riconsegnato", "S\u00ec"}})});
    TfrmLavoro* form = openYear(QStringLiteral("2026"));
    kvtest::PrintRecorder printer;
    openList(form, [&](TfrmDaRiconsegnare* d) {
        EXPECT_EQ(d->lstRecords->count(), 0);
        QTest::mouseClick(d->btnTrova, Qt::LeftButton);
        QTest::mouseClick(d->btnStampa, Qt::LeftButton);
        QTest::mouseClick(d->btnChiudi, Qt::LeftButton);
    });
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("Ricerca non applicabile: la lista non contiene nessuna voce.")});
    EXPECT_EQ(form->lblPosizione->text(), QString());
    ASSERT_EQ(printer.printed.size(), 1u);
    const Page& p = printer.printed[0].pages.pages.value(0);
    EXPECT_EQ(p.text(QStringLiteral("txtTitolo")), QStringLiteral("Riepilogo veicoli non riconsegnati"));
    EXPECT_EQ(p.text(QStringLiteral("txtRiepilogo")), QString());
}

}  // namespace
