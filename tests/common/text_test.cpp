#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>

#include "common/clock.h"
#include "common/text.h"

using namespace kv;

TEST(Text, SmallHelpers) {
    EXPECT_TRUE(IsNumeric(QString()));
    EXPECT_TRUE(IsNumeric(QStringLiteral("0123")));
    EXPECT_FALSE(IsNumeric(QStringLiteral("12 3")));
    EXPECT_FALSE(IsNumeric(QStringLiteral("12,5")));
    EXPECT_FALSE(IsNumeric(QString::fromUtf8("\u0661")));  // Arabic-Indic one
    EXPECT_EQ(Left(QStringLiteral("abc"), 5), QStringLiteral("abc"));
    EXPECT_EQ(Left(QStringLiteral("abc"), 0), QString());
    EXPECT_EQ(Right(QStringLiteral("abc"), 2), QStringLiteral("bc"));
    EXPECT_EQ(Right(QStringLiteral("abc"), 5), QStringLiteral("abc"));
    EXPECT_EQ(Right(QStringLiteral("abc"), 0), QString());
    EXPECT_EQ(Mid(QStringLiteral("12/03/2024"), 4, 2), QStringLiteral("03"));
    EXPECT_EQ(Mid(QStringLiteral("abc"), 3, 5), QStringLiteral("c"));
    EXPECT_EQ(Mid(QStringLiteral("abc"), 4, 1), QString());
}

TEST(Text, CaseChangesTouchOnlyAsciiLetters) {
    EXPECT_EQ(upperAZ(QString::fromUtf8("perch\u00e9 Z-1 \u00e0b")), QString::fromUtf8("PERCH\u00e9 Z-1 \u00e0B"));
    EXPECT_EQ(lowerAZ(QString::fromUtf8("\u00c8 ROSSI")), QString::fromUtf8("\u00c8 rossi"));
}

TEST(Text, SortedListOrder) {
    QStringList lines = {QStringLiteral("bianchi"), QStringLiteral("ROSSI MARIO"), QStringLiteral("Rossi"),
                         QStringLiteral("Abate"),   QStringLiteral("_x"),          QStringLiteral("[y")};
    std::sort(lines.begin(), lines.end(), sortedListLess);
    // '[' (91) < '_' (95); a-z compare as capitals; a prefix comes first.
    EXPECT_EQ(lines, (QStringList{QStringLiteral("Abate"), QStringLiteral("bianchi"), QStringLiteral("Rossi"),
                                  QStringLiteral("ROSSI MARIO"), QStringLiteral("[y"), QStringLiteral("_x")}));
    EXPECT_EQ(sortedListCompare(QStringLiteral("abc"), QStringLiteral("ABC")), 0);
}

TEST(Text, IsDate) {
    Clock::fix(QDateTime(QDate(2024, 6, 1), QTime(9, 0)));  // a missing year must not become this one
    struct Case {
        const char* text;
        bool ok;
        QDate date;
        const char* stored;
    };
    const Case cases[] = {
        {"29/02/2024", true, QDate(2024, 2, 29), "29/02/2024"},
        {"29/02/2023", false, {}, ""},
        {"31/04/2024", false, {}, ""},
        {"00/01/2024", false, {}, ""},
        {"12/13/2024", false, {}, ""},
        {"31/12/9999", true, QDate(9999, 12, 31), "31/12/9999"},
        {"5/3/2024", true, QDate(2024, 3, 5), "05/03/2024"},
        {"05/3/2024", true, QDate(2024, 3, 5), "05/03/2024"},
        {"1/12/2024", true, QDate(2024, 12, 1), "01/12/2024"},
        {"01/01/0001", true, QDate(1, 1, 1), "01/01/0001"},
        // Loose forms are refused: missing or short year, trailing slash, blanks, other separators.
        {"5/3", false, {}, ""},
        {"1/2", false, {}, ""},
        {"5/3/24", false, {}, ""},
        {"1/2/80", false, {}, ""},
        {"5/3/202", false, {}, ""},
        {"5/3/20245", false, {}, ""},
        {"05/03/2024/", false, {}, ""},
        {" 5 / 3 / 2024 ", false, {}, ""},
        {" 12/03/2024", false, {}, ""},
        {"12/03/2024 ", false, {}, ""},
        {"12-03-2024", false, {}, ""},
        {"12.03.2024", false, {}, ""},
        {"1/2/", false, {}, ""},
        {"", false, {}, ""},
        {"12/03/2024x", false, {}, ""},
        {"012/03/2024", false, {}, ""},
        {"12/003/2024", false, {}, ""},
        {"+1/2/2024", false, {}, ""},
        {"00/00/0000", false, {}, ""},
        {"//2024", false, {}, ""},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(IsDate(text), c.ok) << c.text;
        EXPECT_EQ(readDate(text), c.date) << c.text;
        EXPECT_EQ(normalisedDate(text), QString::fromLatin1(c.stored)) << c.text;
    }
    EXPECT_EQ(dateText(QDate(2026, 1, 5)), QStringLiteral("05/01/2026"));
    Clock::fix(QDateTime());
}
