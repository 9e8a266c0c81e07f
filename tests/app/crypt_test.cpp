#include <gtest/gtest.h>

#include "app/crypt.h"

using namespace kv;

TEST(Crypt, KnownScrambledForms) {
    EXPECT_EQ(CriptaPassword(QString()), QString());
    // 'A' (0x41) XOR (3917 >> 8 = 0x0F) = 0x4E
    EXPECT_EQ(CriptaPassword(QStringLiteral("A")), QStringLiteral("4E"));
    // The key runs on the scrambled byte: the same letter twice gives two different pairs.
    const QString aa = CriptaPassword(QStringLiteral("AA"));
    ASSERT_EQ(aa.size(), 4);
    EXPECT_EQ(aa.left(2), QStringLiteral("4E"));
    EXPECT_NE(aa.mid(2), QStringLiteral("4E"));
    // Whole values worked out apart from this code from the key rule, so that a file written by
    // the older program keeps opening.
    EXPECT_EQ(CriptaPassword(QStringLiteral("AB")), QStringLiteral("4E15"));
    EXPECT_EQ(CriptaPassword(QStringLiteral("LUCERNAPOLVERE")), QStringLiteral("43C57E5C7F666C0E147F29A94457"));
}

TEST(Crypt, RoundTripsEveryLatin1Character) {
    const QString passwords[] = {
        QStringLiteral("LUCERNAPOLVERE"),
        QString::fromUtf8("PERCH\u00e9 \u00e0 \u00ff!"),
        QString(255, QChar(0xFF)),
        QStringLiteral("a"),
        QString::fromUtf8("\u0001\u007f\u0080"),
    };
    for (const QString& p : passwords) {
        const QString s = CriptaPassword(p);
        EXPECT_EQ(s.size(), 2 * p.size());
        EXPECT_EQ(s, s.toUpper());
        QString back;
        ASSERT_TRUE(DecriptaPassword(s, &back));
        EXPECT_EQ(back, p);
    }
    QString all;
    for (int c = 0; c < 256; ++c) all.append(QChar(c));
    QString back;
    ASSERT_TRUE(DecriptaPassword(CriptaPassword(all), &back));
    EXPECT_EQ(back, all);
}

TEST(Crypt, UnscramblingEdgeCases) {
    const QString s = CriptaPassword(QStringLiteral("ABC"));
    QString out = QStringLiteral("untouched");
    ASSERT_TRUE(DecriptaPassword(s + QLatin1Char('7'), &out));  // trailing odd digit ignored
    EXPECT_EQ(out, QStringLiteral("ABC"));
    ASSERT_TRUE(DecriptaPassword(s.toLower(), &out));  // lower-case digits read too
    EXPECT_EQ(out, QStringLiteral("ABC"));
    out = QStringLiteral("untouched");
    EXPECT_FALSE(DecriptaPassword(QStringLiteral("4EZZ"), &out));
    EXPECT_EQ(out, QStringLiteral("untouched"));
    ASSERT_TRUE(DecriptaPassword(QStringLiteral("4"), &out));
    EXPECT_EQ(out, QString());
}
