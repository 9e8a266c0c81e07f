#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "ui/list_only_combo.h"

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
