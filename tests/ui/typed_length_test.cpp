#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "ui/text_rules.h"

// Typing stops at the limit however many keys follow, and a longer text set by
// the program stays whole.
TEST(TypedLength, TypingStopsAtTheLimit) {
    QLineEdit e;
    kv::limitTypedLength(&e, 5);
    e.show();
    e.setFocus();
    QTest::keyClicks(&e, QStringLiteral("1111234"));
    EXPECT_EQ(e.text(), QStringLiteral("11112"));
    QTest::keyClick(&e, Qt::Key_Backspace);
    QTest::keyClicks(&e, QStringLiteral("89"));
    EXPECT_EQ(e.text(), QStringLiteral("11118"));

    e.setText(QStringLiteral("1234567"));
    EXPECT_EQ(e.text(), QStringLiteral("1234567"));
    e.end(false);
    QTest::keyClick(&e, Qt::Key_Backspace);
    EXPECT_EQ(e.text(), QStringLiteral("123456"));
    QTest::keyClicks(&e, QStringLiteral("x"));
    EXPECT_EQ(e.text(), QStringLiteral("123456"));
}
