#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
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

// A paste keeps what fits, as a maximum length does: the end of the pasted text
// is cut, and the text around it stays.
TEST(TypedLength, APasteIsCutToWhatFits) {
    QLineEdit e;
    kv::limitTypedLength(&e, 5);
    e.show();
    e.setFocus();
    QApplication::clipboard()->setText(QStringLiteral("abcdefgh"));
    QTest::keyClick(&e, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(e.text(), QStringLiteral("abcde"));
    // Into the middle of a text, over a selection.
    e.setText(QStringLiteral("12345"));
    e.setSelection(1, 2);
    QApplication::clipboard()->setText(QStringLiteral("xyz"));
    QTest::keyClick(&e, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(e.text(), QStringLiteral("1xy45"));
    EXPECT_EQ(e.cursorPosition(), 3);
    // A full field takes nothing more.
    QTest::keyClick(&e, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(e.text(), QStringLiteral("1xy45"));
}
