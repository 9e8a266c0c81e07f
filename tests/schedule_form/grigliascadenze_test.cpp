// The schedule's deadline grids, their exports and the three confirmation lists,
// opened from the schedule form on a fixture archive.
#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "../schedule/scadenza_cards_support.h"
#include "schedule/confermati.h"
#include "schedule/scadenza_lists.h"
#include "schedule/scadenzario.h"
#include "schedule/grigliascadenze.h"
#include "support/test_files.h"
#include "support/test_support.h"
#include "support/user_actions.h"
#include "ui/forms.h"

using namespace kv;
using namespace kvtest;

namespace {

class ScadenzeTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Today is 12/12/2026. In file order: two March appointments on the 5th
        // stored after a later one, an imminent one, one done with special
        // characters in its details, one to confirm.
        Record done = appointment("10/04/2026", "08:00", "1", "Audi", "A3", "DD444DD");
        done.set(QStringLiteral("Dettagli"), QStringLiteral("Olio <5W30> & filtro"));
        done.set(QStringLiteral("Effettuata"), QString::fromUtf8("S\u00ec"));
        Record toConfirm = appointment("22/05/2026", "11:15", "1", "Kia", "Rio", "EE555EE");
        toConfirm.set(QStringLiteral("DaConfermare"), QString::fromUtf8("S\u00ec"));
        writeArchive(
            file("2026.sca"),
            std::vector<Record>{appointment("20/03/2026", "10:00", "1", "Fiat", "Panda", "AA111AA"),
                                appointment("05/03/2026", "15:30", "1", "Opel", "Corsa", "BB222BB"),
                                appointment("05/03/2026", "09:00", "1", "Seat", "Ibiza", "CC333CC"),
                                appointment("14/12/2026", "08:00", "5", "Alfa", "Giulia", "FF666FF"), done, toConfirm});
        form = Forms::get<TfrmScadenzario>();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
        form->txtAnno->setText(QStringLiteral("2026"));
        QTest::mouseClick(form->btnApri, Qt::LeftButton);
    }

    // Opens a grid with `button`, shows it and hands it to `inspect`.
    void openGrid(QPushButton* button, const char* dialog, const std::function<void(TfrmGrigliaScadenze*)>& inspect) {
        modal.opened.clear();
        modal.scripts.push_back([&](QDialog* d) {
            d->show();
            auto* grid = qobject_cast<TfrmGrigliaScadenze*>(d);
            EXPECT_NE(grid, nullptr);
            if (grid) inspect(grid);
            return 0;
        });
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(modal.opened, QStringList{QLatin1String(dialog)});
        EXPECT_EQ(modal.unexpected, 0);
    }

    static QStringList column(const QTableWidget* g, int c) {
        QStringList out;
        for (int r = 0; r < g->rowCount(); ++r) out << (g->item(r, c) ? g->item(r, c)->text() : QString());
        return out;
    }

    // Exports the grid (answering Sì, then not opening the file) and reads the file back.
    ExportedTable exportGrid(TfrmGrigliaScadenze* g) {
        messages.answers = {true, false};
        QTest::mouseClick(g->cmdEsporta, Qt::LeftButton);
        return readExportedTable(g->filePath());
    }

    TfrmScadenzario* form = nullptr;
};

QStringList headers(bool code) {
    QStringList h;
    for (const ScadenzaColumn& c : scadenzaFieldColumns()) h << c.header;
    if (code) h << QStringLiteral("Codice univoco");
    return h;
}

TEST_F(ScadenzeTest, TheDayGridListsThatDayInOrderOfTime) {
    form->calAppuntamenti->setSelectedDate(QDate(2026, 3, 5));
    openGrid(form->btnGiorno, "kv::TfrmExpGiornaliere", [&](TfrmGrigliaScadenze* g) {
        EXPECT_EQ(g->windowTitle(), QStringLiteral(" Scadenze del giorno"));
        const QTableWidget* grid = g->grdRecords;
        ASSERT_EQ(grid->columnCount(), 21);
        EXPECT_EQ(column(grid, 7), (QStringList{"Seat", "Opel"}));
        // The counters of the filling move with their rows.
        EXPECT_EQ(column(grid, 0), (QStringList{"2", "1"}));
        EXPECT_EQ(column(grid, 2), (QStringList{"09:00", "15:30"}));
        EXPECT_EQ(column(grid, 20), (QStringList{"03050900", "03051530"}));
        const ExportedTable t = exportGrid(g);
        EXPECT_TRUE(g->filePath().endsWith(QLatin1String("/Scadenze_Giornaliere.xls")));
        ASSERT_EQ(t.rows.size(), 3u);
        EXPECT_EQ(t.rows[0], headers(true));
        EXPECT_EQ(t.rows[1].value(6), QStringLiteral("Seat"));
        EXPECT_EQ(t.rows[2].value(19), QStringLiteral("03051530"));
    });
}

TEST_F(ScadenzeTest, TheMonthGridListsTheMonthByItsNameInOrderOfDate) {
    form->calAppuntamenti->setSelectedDate(QDate(2026, 3, 28));
    openGrid(form->btnMese, "kv::TfrmExpMensili", [&](TfrmGrigliaScadenze* g) {
        EXPECT_EQ(g->windowTitle(), QStringLiteral(" Scadenze del mese"));
        EXPECT_EQ(column(g->grdRecords, 7), (QStringList{"Seat", "Opel", "Fiat"}));
        const ExportedTable t = exportGrid(g);
        EXPECT_TRUE(g->filePath().endsWith(QLatin1String("/Scadenze_Mensili.xls")));
        ASSERT_EQ(t.rows.size(), 4u);
        EXPECT_EQ(t.rows[0], headers(true));
    });
}

TEST_F(ScadenzeTest, ADayOfAYearWithoutArchiveCreatesItAndShowsTheEmptyGrid) {
    form->calAppuntamenti->setSelectedDate(QDate(2031, 6, 1));
    openGrid(form->btnGiorno, "kv::TfrmExpGiornaliere", [&](TfrmGrigliaScadenze* g) {
        EXPECT_EQ(g->grdRecords->rowCount(), 0);  // no row, so the export writes the header alone
        EXPECT_EQ(exportGrid(g).rows.size(), 1u);
    });
    EXPECT_TRUE(QFile::exists(file("2031.sca")));
}

TEST_F(ScadenzeTest, TheImminentGridListsTheDeadlinesInTheirNotice) {
    ASSERT_TRUE(form->btnOK->isEnabled());
    openGrid(form->btnOK, "kv::TfrmExpImminenti", [&](TfrmGrigliaScadenze* g) {
        EXPECT_EQ(g->windowTitle(), QStringLiteral(" Scadenze imminenti"));
        EXPECT_EQ(column(g->grdRecords, 7), QStringList{"Alfa"});
        EXPECT_TRUE(g->problems().empty());
        const ExportedTable t = exportGrid(g);
        EXPECT_TRUE(g->filePath().endsWith(QLatin1String("/Scadenze_Imminenti.xls")));
        ASSERT_EQ(t.rows.size(), 2u);
        EXPECT_EQ(t.rows[1].value(0), QStringLiteral("14/12/2026"));
    });
}

TEST_F(ScadenzeTest, ACardTheImminentGridCouldNotExamineKeepsItFromOpening) {
    Record bad = appointment("13/12/2026", "09:00", "x");
    bad.set(QStringLiteral("Avviso"), QStringLiteral("x"));
    appendToFile(file("2026.sca"), bad.bytes());
    const QByteArray previous = "esportazione precedente";
    writeFile(file("Scadenze_Imminenti.xls"), previous);
    messages.clear();
    modal.opened.clear();
    // The button stays enabled: the grid names the card it could not examine.
    ASSERT_TRUE(form->btnOK->isEnabled());
    form->btnOK->click();
    EXPECT_TRUE(modal.opened.isEmpty());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].kind, Messages::Kind::Refusal);
    EXPECT_TRUE(
        messages.last().contains(QStringLiteral("posizione 7 dell'archivio dell'anno 2026 (file \"2026.sca\")")));
    EXPECT_TRUE(
        messages.last().contains(QStringLiteral("nel campo \"Giorni preavviso\" un valore non leggibile (\"x\")")));
    EXPECT_EQ(readFile(file("Scadenze_Imminenti.xls")), previous);
}

TEST_F(ScadenzeTest, TheWholeArchiveInFileOrderAndTextsSurviveTheExport) {
    openGrid(form->findChild<QPushButton*>(QStringLiteral("cmdEsporta")), "kv::TfrmExpScadenzario",
             [&](TfrmGrigliaScadenze* g) {
                 EXPECT_EQ(g->windowTitle(), QStringLiteral(" Esporta archivio Scadenzario Manutenzioni"));
                 const QTableWidget* grid = g->grdRecords;
                 ASSERT_EQ(grid->columnCount(), 20);
                 EXPECT_EQ(column(grid, 0), (QStringList{"1", "2", "3", "4", "5", "6"}));
                 EXPECT_EQ(column(grid, 7), (QStringList{"Fiat", "Opel", "Seat", "Alfa", "Audi", "Kia"}));
                 const ExportedTable t = exportGrid(g);
                 EXPECT_TRUE(g->filePath().endsWith(QLatin1String("/Scadenzario_Manutenzioni.xls")));
                 ASSERT_EQ(t.rows.size(), 7u);
                 EXPECT_EQ(t.rows[0], headers(false));
                 EXPECT_EQ(t.rows[5].value(12), QStringLiteral("Olio <5W30> & filtro"));
                 EXPECT_EQ(t.rows[5].value(17), QString::fromUtf8("S\u00ec"));
                 EXPECT_TRUE(t.raw.contains(QStringLiteral("&lt;5W30&gt; &amp; filtro")));
             });
}

// --- Confirmation lists ---------------------------------------------------------------

struct ListCase {
    const char* dialog;
    const char* button;
    const char* caption;
    QStringList plates;  // in the lines' text order
};

TEST_F(ScadenzeTest, TheThreeListsShowTheCardsOfTheirFlagsAndLoadTheChosenOne) {
    const ListCase cases[] = {
        {"kv::TfrmConfermati",
         "cmdDaEffettuare",
         " Riepilogo manutenzioni da effettuare",
         {"FF666FF", "AA111AA", "EE555EE", "BB222BB", "CC333CC"}},
        {"kv::TfrmNonConfermati", "cmdEffettuate", " Riepilogo manutenzioni effettuate", {"DD444DD"}},
        {"kv::TfrmDaConfermare", "cmdDaConfermare", " Riepilogo appuntamenti da confermare", {"EE555EE"}},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.dialog);
        modal.opened.clear();
        modal.scripts.push_back([&](QDialog* d) {
            EXPECT_EQ(d->windowTitle(), QLatin1String(c.caption));
            d->show();
            auto* list = d->findChild<QListWidget*>(QStringLiteral("lstRecords"));
            QStringList plates;
            for (int i = 0; i < list->count(); ++i) plates << list->item(i)->text().mid(37, 12).trimmed();
            EXPECT_EQ(plates, c.plates);
            doubleClickLine(list, list->count() - 1);
            return 0;
        });
        QTest::mouseClick(form->findChild<QPushButton*>(QLatin1String(c.button)), Qt::LeftButton);
        EXPECT_EQ(modal.opened, QStringList{QLatin1String(c.dialog)});
        EXPECT_EQ(form->txtTarga->text(), c.plates.last());
        EXPECT_FALSE(form->lblPosizione->text().isEmpty());
    }
}

}  // namespace
