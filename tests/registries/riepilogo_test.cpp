// The goods inventory: the menu opens the list of one category or of every
// article, with the right title, the total of the stored values and the count;
// a value that is not a number is named and no inventory opens without it.
#include "registries/riepilogo.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "common/archive.h"
#include "registries/magazzino_record.h"
#include "registries/menuriepilogo.h"
#include "support/page_lookup.h"
#include "support/print_recorder.h"
#include "support/test_files.h"
#include "support/test_support.h"
#include "support/user_actions.h"
#include "ui/forms.h"

using namespace kv;

namespace {

class RiepilogoTest : public kvtest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Archive a(file(QStringLiteral("Magazzino.pro")), magazzinoLayout());
        const std::vector<std::vector<std::pair<const char*, const char*>>> cards = {
            {{"Codice", "3"}, {"Tipologia", "Filtri olio"}, {"Valore", "0,125"}},
            {{"Codice", "1"}, {"Tipologia", "Olio motore"}, {"Valore", "10,00"}, {"Marca", "Shell"}},
            {{"Codice", "4"}, {"Tipologia", ""}, {"Valore", "100"}},
            {{"Codice", "2"}, {"Tipologia", "OLIO CAMBIO"}, {"Valore", "2,5"}},
            {{"Codice", "5"}, {"Tipologia", "Gomme"}, {"Valore", "molto"}},
        };
        for (const auto& c : cards) {
            Record r(magazzinoLayout());
            for (const auto& [name, value] : c) r.set(QLatin1String(name), QString::fromUtf8(value));
            a.save(0, r);
        }
        menu = Forms::get<TfrmMenuRiepilogo>();
        menu->show();
    }
    struct Shown {
        QString title, total, count;
        QStringList lines;
    };
    Shown open(const QString& tipologia, bool print = false) {
        Shown s;
        menu->txtTipologia->setText(tipologia);
        kvtest::answerDialog<TfrmRiepilogo>(modal, [&](TfrmRiepilogo* d) {
            EXPECT_TRUE(menu->lblAttendere->isVisible());
            s = {d->titTipologia->text(), d->lblTotale->text(), d->panInfo->text(), kvtest::listedLines(d->lstRecords)};
            if (print) QTest::mouseClick(d->btnStampa, Qt::LeftButton);
            QTest::mouseClick(d->btnEsci, Qt::LeftButton);
        });
        QTest::mouseClick(menu->btnVisualizza, Qt::LeftButton);
        EXPECT_FALSE(menu->lblAttendere->isVisible());
        return s;
    }
    TfrmMenuRiepilogo* menu = nullptr;
};

}  // namespace

TEST_F(RiepilogoTest, ACategoryListsItsArticlesWithItsTitleTotalAndCount) {
    const Shown s = open(QStringLiteral("olio"));
    EXPECT_EQ(s.title, QStringLiteral("olio"));
    ASSERT_EQ(s.lines.size(), 3);
    EXPECT_TRUE(s.lines[0].startsWith(QStringLiteral("1 ")));
    EXPECT_TRUE(s.lines[2].startsWith(QStringLiteral("3 ")));
    EXPECT_TRUE(s.lines[0].endsWith(QString::fromUtf8("Valore: \u20ac 10,00")));
    EXPECT_EQ(s.total, QString::fromUtf8("\u20ac 12,625"));
    EXPECT_EQ(s.count, QStringLiteral("Il presente inventario contiene 3 articoli."));
    EXPECT_TRUE(messages.shown.empty());
    // A category that no article holds still shows its title.
    const Shown none = open(QStringLiteral("freni"));
    EXPECT_EQ(none.title, QStringLiteral("freni"));
    EXPECT_TRUE(none.lines.isEmpty());
    EXPECT_EQ(none.total, QString::fromUtf8("\u20ac 0,00"));
    EXPECT_EQ(none.count, QStringLiteral("Il presente inventario contiene 0 articoli."));
}

TEST_F(RiepilogoTest, AValueThatIsNoNumberKeepsTheInventoryClosedUntilItIsCorrected) {
    kvtest::PrintRecorder printer;
    // Every article: the fifth value is no number, so no inventory opens.
    open(QStringLiteral("   "), true);
    ASSERT_EQ(modal.scripts.size(), 1u);  // the window was never run
    modal.scripts.clear();
    EXPECT_TRUE(printer.printed.empty());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].kind, Messages::Kind::Refusal);
    EXPECT_TRUE(messages.last().contains(QStringLiteral("posizione 5 dell'archivio \"Magazzino.pro\" (codice 5)")));
    EXPECT_TRUE(messages.last().contains(QString::fromUtf8("L'inventario non \u00e8 stato compilato.")));
    messages.clear();
    // Corrected, the inventory opens whole and prints.
    Archive a(file(QStringLiteral("Magazzino.pro")), magazzinoLayout());
    Record r(magazzinoLayout());
    ASSERT_TRUE(a.read(5, r));
    r.set(QStringLiteral("Valore"), QStringLiteral("0"));
    ASSERT_EQ(a.save(5, r), 5);
    const Shown s = open(QStringLiteral("   "), true);
    EXPECT_EQ(s.title, QStringLiteral("Tutti gli articoli in magazzino."));
    EXPECT_EQ(s.lines.size(), 5);
    EXPECT_EQ(s.total, QString::fromUtf8("\u20ac 112,625"));
    EXPECT_TRUE(messages.shown.empty()) << messages.last().toStdString();
    ASSERT_EQ(printer.printed.size(), 1u);
    const QStringList texts = kvtest::allTexts(printer.printed[0].pages.pages.front());
    EXPECT_TRUE(texts.contains(QStringLiteral("Inventario merce - Tipologia: Tutti gli articoli in magazzino.")));
    EXPECT_TRUE(texts.contains(QStringLiteral("--------------------------")));
    EXPECT_TRUE(texts.contains(QString::fromUtf8("VALORE TOTALE: \u20ac 112,625")));
    // The menu is shown empty again, and closing it shows the main menu.
    menu->close();
    menu->show();
    EXPECT_EQ(menu->txtTipologia->text(), QString());
    EXPECT_EQ(modal.unexpected, 0);
}

TEST_F(RiepilogoTest, AWideWindowShowsTheWholeLineOfAnArticle) {
    // Code and make as long as their columns, then cost, stock and value.
    Record r(magazzinoLayout());
    r.set(QStringLiteral("Codice"), QString(30, QLatin1Char('C')));
    r.set(QStringLiteral("Marca"), QString(25, QLatin1Char('M')));
    r.set(QStringLiteral("Modello"), QString(20, QLatin1Char('m')));
    r.set(QStringLiteral("Costo"), QStringLiteral("123456,78"));
    r.set(QStringLiteral("Giacenza"), QStringLiteral("1000"));
    r.set(QStringLiteral("Valore"), QStringLiteral("123456780,00"));
    ASSERT_GT(Archive(file(QStringLiteral("Magazzino.pro")), magazzinoLayout()).save(0, r), 0);
    menu->txtTipologia->clear();
    kvtest::answerDialog<TfrmRiepilogo>(modal, [&](TfrmRiepilogo* d) {
        // A maximised window on a screen 1920 pixels wide.
        d->showNormal();
        d->resize(1920, 1040);
        kvtest::settle();
        const QString longest = kvtest::listedLines(d->lstRecords).filter(QStringLiteral("CCCC")).value(0);
        ASSERT_TRUE(longest.endsWith(QStringLiteral("Valore: \u20ac 123456780,00"))) << longest.toStdString();
        EXPECT_LE(d->lstRecords->fontMetrics().horizontalAdvance(longest), d->lstRecords->viewport()->width());
        EXPECT_EQ(d->lstRecords->horizontalScrollBar()->maximum(), 0);
        QTest::mouseClick(d->btnEsci, Qt::LeftButton);
    });
    QTest::mouseClick(menu->btnVisualizza, Qt::LeftButton);
    EXPECT_EQ(modal.unexpected, 0);
}
