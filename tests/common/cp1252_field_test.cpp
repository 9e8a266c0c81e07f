#include <gtest/gtest.h>

#include "common/cp1252.h"
#include "common/fixed_field.h"

using namespace kv;

TEST(Cp1252, RoundTripsEveryByte) {
    QByteArray all(256, '\0');
    for (int i = 0; i < 256; ++i) all[i] = static_cast<char>(i);
    EXPECT_EQ(toCp1252(fromCp1252(all)), all);
}

TEST(Cp1252, KnownCharacters) {
    struct Case {
        const char* utf8;
        QByteArray bytes;
    };
    const Case
        cases
            [] =
                {
                    {"\u20ac", QByteArray("\x80", 1)},
                    {"\u00ec", QByteArray("\xEC", 1)},
                    {"\u00e8", QByteArray("\xE8", 1)},
                    {"\u2019", QByteArray("\x92", 1)},
                    {"\u0160", QByteArray("\x8A", 1)},
                    {"abc", QByteArray("abc")},
                    {"\u4e2d", QByteArray("?")},
                    {"\U0001F600", QByteArray("?")},  // one character outside the basic plane is one '?'
                };
    for (const auto& c : cases) {
        EXPECT_EQ(toCp1252(QString::fromUtf8(c.utf8)), c.bytes) << c.utf8;
        if (c.bytes != "?") EXPECT_EQ(fromCp1252(c.bytes), QString::fromUtf8(c.utf8));
    }
}

namespace {

// The bytes a record field of `capacity` characters holds for `text`.
QByteArray encoded(int capacity, const QString& text) {
    QByteArray out(1 + capacity, '\0');
    encodeField(out.data(), capacity, text);
    return out;
}

}  // namespace

TEST(FixedField, EncodesLengthByteTextAndZeroSlack) {
    const QByteArray f = encoded(6, QStringLiteral("  Ab\u00e8 \t"));
    EXPECT_EQ(f, QByteArray("\x03"
                            "Ab\xE8"
                            "\0\0\0",
                            7));
    EXPECT_EQ(decodeField(f.constData(), 6), QString::fromUtf8("Ab\u00e8"));
}

TEST(FixedField, CutsToCapacityAndTrims) {
    struct Case {
        QString in;
        int cap;
        QByteArray bytes;
    };
    const Case cases[] = {
        {QStringLiteral("ROSSI MARIO"), 5, QByteArray("\x05ROSSI", 6)},
        {QStringLiteral("   "), 3, QByteArray("\x00\0\0\0", 4)},
        {QString(), 2, QByteArray("\x00\0\0", 3)},
        {QStringLiteral("\nX\r"), 2, QByteArray("\x01X\0", 3)},
        {QStringLiteral("ab cd"), 3,
         QByteArray("\x03"
                    "ab ",
                    4)},
    };
    for (const auto& c : cases) EXPECT_EQ(encoded(c.cap, c.in), c.bytes) << c.in.toStdString();
}

TEST(FixedField, LengthByteBeyondCapacityIsClamped) {
    const QByteArray damaged(
        "\xFF"
        "ABCD",
        5);
    EXPECT_EQ(decodeField(damaged.constData(), 4), QStringLiteral("ABCD"));
}

TEST(FixedField, YesNoFlagBytes) {
    EXPECT_EQ(encoded(2, flagText(true)), QByteArray("\x02\x53\xEC", 3));
    EXPECT_EQ(encoded(2, flagText(false)), QByteArray("\x02\x4E\x6F", 3));
    EXPECT_TRUE(flagValue(decodeField("\x02\x53\xEC", 2)));
    EXPECT_FALSE(flagValue(decodeField("\x02\x4E\x6F", 2)));
}
