#include <gtest/gtest.h>

#include "app/crypt.h"

using namespace kv;

namespace {

// Every Latin-1 character, 0 to 255, in order.
QString everyLatin1Character() {
    QString all;
    for (int c = 0; c < 256; ++c) all.append(QChar(c));
    return all;
}

}  // namespace

// Scrambled values of the password file as the older program wrote them, each
// worked out apart from this code from the key rule, read back: a file written
// by the older program keeps opening.
TEST(Crypt, KnownScrambledFormsAreRead) {
    const struct {
        const char* what;
        const char* scrambled;
        QString plain;
    } rows[] = {
        {"nothing", "", QString()},
        // 'A' (0x41) XOR (3917 >> 8 = 0x0F) = 0x4E
        {"one letter", "4E", QStringLiteral("A")},
        // The key runs on the scrambled byte: the same letter twice gives two different pairs.
        {"a letter twice", "4E16", QStringLiteral("AA")},
        {"two letters", "4E15", QStringLiteral("AB")},
        {"the first-access password", "43C57E5C7F666C0E147F29A94457", QStringLiteral("LUCERNAPOLVERE")},
        {"accented letters and signs", "5F94009604C3F89D9BD4B7", QString::fromUtf8("PERCH\u00e9 \u00e0 \u00ff!")},
        {"a lower-case letter", "6E", QStringLiteral("a")},
        {"control characters and the high half", "0E98BB", QString::fromUtf8("\u0001\u007f\u0080")},
        {"every Latin-1 character",
         "0F84A9C55553A795940B4090037593EB2FD7D64A9B8CFBD38CD946E59A5D13418BFB9C418B7E69339BC8796A74D3068F433EF0606B530"
         "8CF2DED39AB9F097C7E83370EBAF29A190214EB5DA8938CF5C2323B12AE66EDF046B6551A688E00EDC6A2CD1D00300579244B560D8795"
         "5E726A4076623EA638F327BA3E3BB60533806E8A480790875A3891F5628193FB546C8E041AA24FE86A41C81B1C48C6C2D38940E1CEDE9"
         "21EA25430530D7B51BB46B37C1E7A395DDD848572F4648C884F3D27D6DD249D57AE0D54641D16ED27FBD69A4EBCA4B968E5ADEC0EFC75"
         "2D34C9BD41CC9DB82E64114282284EE77510A2DB93A5FCB1699C30BE04D21AB06B4B757A0CF4",
         everyLatin1Character()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        QString back = QStringLiteral("untouched");
        ASSERT_TRUE(DecriptaPassword(QLatin1String(row.scrambled), &back));
        EXPECT_EQ(back, row.plain);
    }
}

TEST(Crypt, UnscramblingEdgeCases) {
    const QString s = QStringLiteral("4E1560");  // "ABC"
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
