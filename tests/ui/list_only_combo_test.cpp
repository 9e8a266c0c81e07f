#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

#include "support/test_support.h"
#include "support/user_actions.h"
#include "ui/list_only_combo.h"
#include "ui/text_rules.h"

using namespace kv;

// A day picked from its list, by keyboard as well as by mouse: typing stays
// refused, the arrows move along the list, Backspace empties it.
TEST(ListOnlyComboTest, KeyboardPicksFromTheListAndTypesNothing) {
    QComboBox combo;
    combo.addItems({QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03")});
    makeListOnly(&combo, [](const QString& t) { return t.isEmpty() || t.size() == 2; });
    combo.setCurrentIndex(-1);
    combo.setEditText(QString());

    QTest::keyClicks(&combo, QStringLiteral("2x"));
    EXPECT_EQ(combo.currentText(), QString());
    QTest::keyClick(&combo, Qt::Key_Down);
    EXPECT_EQ(combo.currentText(), QStringLiteral("01"));
    QTest::keyClick(&combo, Qt::Key_Down);
    QTest::keyClick(&combo, Qt::Key_Down);
    EXPECT_EQ(combo.currentText(), QStringLiteral("03"));
    QTest::keyClick(&combo, Qt::Key_Up);
    EXPECT_EQ(combo.currentText(), QStringLiteral("02"));
    QTest::keyClick(&combo, Qt::Key_Backspace);
    EXPECT_EQ(combo.currentText(), QString());
}

namespace {

// A list-only drop-down entered as the forms enter theirs (the selection
// cleared, the text kept) steps from the item it shows, the caret keys work in
// its text, and a key it cannot take is named in the form's status text.
class ListOnlyComboFormTest : public kvtest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        form = std::make_unique<QWidget>();
        auto* l = new QVBoxLayout(form.get());
        before = kvtest::addLineEdit(l, "txtPrima");
        status = new QLabel(form.get());
        l->addWidget(status);
        setStatusLabel(form.get(), status);
    }
    void TearDown() override {
        form.reset();
        UiTest::TearDown();
    }
    QComboBox* addCombo(const QStringList& items) {
        auto* c = new QComboBox(form.get());
        form->layout()->addWidget(c);
        c->addItems(items);
        makeListOnly(c, [items](const QString& t) { return t.isEmpty() || items.contains(t); });
        clearSelectionOnFocus(c);
        return c;
    }
    std::unique_ptr<QWidget> form;
    QLineEdit* before = nullptr;
    QLabel* status = nullptr;
};

QStringList twoDigits(int from, int to) {
    QStringList out;
    for (int i = from; i <= to; ++i) out << QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
    return out;
}

TEST_F(ListOnlyComboFormTest, TheArrowsStepFromTheItemShownAndARefusedKeyIsNamed) {
    const QStringList months = {QStringLiteral("Gennaio"), QStringLiteral("Febbraio"), QStringLiteral("Marzo"),
                                QStringLiteral("Aprile")};
    struct Case {
        const char* name;
        QStringList items;
        QString shown;
        Qt::Key key;
        QString after;
    };
    const Case cases[] = {
        {"hour, Down", twoDigits(0, 23), "08", Qt::Key_Down, "09"},
        {"hour, Up", twoDigits(0, 23), "08", Qt::Key_Up, "07"},
        {"hour, Page Down", twoDigits(0, 23), "08", Qt::Key_PageDown, "09"},
        {"hour, Down at the last", twoDigits(0, 23), "23", Qt::Key_Down, "23"},
        {"hour, Up at the first", twoDigits(0, 23), "00", Qt::Key_Up, "00"},
        {"minutes, Down", twoDigits(0, 59), "30", Qt::Key_Down, "31"},
        {"day, Up", twoDigits(1, 31), "15", Qt::Key_Up, "14"},
        {"month, Down", months, "Febbraio", Qt::Key_Down, "Marzo"},
        {"empty, Down", twoDigits(0, 23), "", Qt::Key_Down, "00"},
    };
    ASSERT_TRUE(kvtest::showActive(form.get()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QComboBox* combo = addCombo(c.items);
        combo->show();
        // As a load or a pick writes it; then the user comes in by Tab or by a click.
        for (const bool byTab : {true, false}) {
            combo->setCurrentIndex(-1);
            combo->setEditText(c.shown);
            before->setFocus();
            if (byTab)
                combo->setFocus(Qt::TabFocusReason);
            else
                QTest::mouseClick(combo->lineEdit(), Qt::LeftButton);
            ASSERT_TRUE(kvtest::focused(combo) || kvtest::focused(combo->lineEdit()));
            EXPECT_EQ(combo->currentText(), c.shown);
            QTest::keyClick(combo, c.key);
            EXPECT_EQ(combo->currentText(), c.after);
        }
        delete combo;
    }

    QComboBox* hour = addCombo(twoDigits(0, 23));
    hour->show();
    hour->setEditText(QStringLiteral("08"));
    hour->setFocus(Qt::TabFocusReason);
    // The caret keys work in its text.
    kvtest::expectCaretKeysWork(hour, hour->lineEdit());
    // A typed character is named; the hour stays.
    status->clear();
    QTest::keyClick(hour, Qt::Key_5);
    EXPECT_EQ(hour->currentText(), QStringLiteral("08"));
    EXPECT_EQ(status->text(), refusedCharText(QStringLiteral("5")));
    kvtest::typeText(hour, QString::fromUtf8("\u00e8"));
    EXPECT_EQ(status->text(), refusedCharText(QString::fromUtf8("\u00e8")));
    // So is a paste.
    status->clear();
    QApplication::clipboard()->setText(QStringLiteral("09"));
    QTest::keyClick(hour, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(hour->currentText(), QStringLiteral("08"));
    EXPECT_EQ(status->text(),
              QString::fromUtf8("Il testo incollato non \u00e8 stato inserito: il valore si sceglie dall'elenco."));
    // Down still steps from what it shows.
    QTest::keyClick(hour, Qt::Key_Down);
    EXPECT_EQ(hour->currentText(), QStringLiteral("09"));
}

}  // namespace

// A drop-down that also takes typing, entered the same way, steps from the item
// it shows as well; from a text that is no item, Down gives the first.
TEST_F(ListOnlyComboFormTest, AFreeTextDropDownStepsFromTheItemItShowsToo) {
    struct Case {
        const char* name;
        QString shown;
        Qt::Key key;
        QString after;
    };
    const Case cases[] = {
        {"Down", "10,00", Qt::Key_Down, "5,00"},
        {"Up", "10,00", Qt::Key_Up, "22,00"},
        {"Down at the last", "5,00", Qt::Key_Down, "5,00"},
        {"Down from a typed text", "7", Qt::Key_Down, "22,00"},
    };
    ASSERT_TRUE(kvtest::showActive(form.get()));
    auto* combo = new QComboBox(form.get());
    form->layout()->addWidget(combo);
    makeFreeTextCombo(combo);
    combo->addItems({QStringLiteral("22,00"), QStringLiteral("10,00"), QStringLiteral("5,00")});
    clearSelectionOnFocus(combo);
    combo->show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The shown text was picked before (an item selected) or typed.
        const int item = combo->findText(c.shown);
        combo->setCurrentIndex(item);
        if (item < 0) combo->setEditText(c.shown);
        before->setFocus();
        combo->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(combo->currentIndex(), -1);
        EXPECT_EQ(combo->currentText(), c.shown);
        QTest::keyClick(combo, c.key);
        EXPECT_EQ(combo->currentText(), c.after);
    }
}
