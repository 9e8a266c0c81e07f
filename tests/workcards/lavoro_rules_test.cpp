#include <gtest/gtest.h>

#include <QStringList>

#include "workcards/lavoro_rules.h"

using namespace kv;

// Leaving a line amount: quantity and discount keep 2 decimals, the price 4.
TEST(WorkCardAmounts, RoundingTableOfTheLineFields) {
    struct Case {
        const char* typed;
        const char* twoDecimals;
        const char* fourDecimals;
    };
    const Case cases[] = {
        {"", "", ""},
        {"   ", "", ""},
        {"0", "0,00", "0,00"},
        {"12", "12,00", "12,00"},
        {"012", "12,00", "12,00"},
        {",", "0,00", "0,00"},
        {",5", "0,50", "0,50"},
        {"3,", "3,00", "3,00"},
        {"12,3", "12,30", "12,30"},
        {"12,345", "12,35", "12,345"},
        {"0,125", "0,13", "0,125"},
        {"2,675", "2,67", "2,675"},
        {"1,005", "1,00", "1,005"},
        {"1,23456", "1,23", "1,2346"},
        {"7,999", "8,00", "7,999"},
        {"99,995", "100,00", "99,995"},
        {"0,001", "0,00", "0,001"},
        {"0,00005", "0,00", "0,0001"},
        {"1,2,3", "0,00", "0,00"},
        {"12.50", "0,00", "0,00"},
        {"abc", "0,00", "0,00"},
        {" 12 ", "12,00", "12,00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const AmountCheck q = leaveWorkCardAmount(QString::fromUtf8(c.typed), 2, 6);
        EXPECT_EQ(q.status == AmountCheck::TooLarge, false);
        EXPECT_EQ(q.text, QString::fromUtf8(c.twoDecimals));
        const AmountCheck p = leaveWorkCardAmount(QString::fromUtf8(c.typed), 4, 10);
        EXPECT_EQ(p.text, QString::fromUtf8(c.fourDecimals));
    }
}

TEST(WorkCardAmounts, NegativesRoundSymmetrically) {
    struct Case {
        const char* typed;
        int decimals;
        const char* text;
    };
    const Case cases[] = {
        {"-5", 2, "-5,00"},     {"-2,346", 2, "-2,35"},     {"-0,125", 2, "-0,13"},
        {"-2,675", 2, "-2,67"}, {"-1,23456", 4, "-1,2346"}, {"-0,001", 2, "0,00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(leaveWorkCardAmount(QString::fromUtf8(c.typed), c.decimals, 10).text, QString::fromUtf8(c.text));
    }
}

TEST(WorkCardAmounts, TotalTurnsEmptyIntoZeroAndKeepsFourDecimals) {
    struct Case {
        const char* typed;
        const char* text;
    };
    const Case cases[] = {{"", "0,00"},   {"  ", "0,00"}, {"12", "12,00"},  {"12,5", "12,50"}, {"12,34567", "12,3457"},
                          {",5", "0,50"}, {"3,", "3,00"}, {"1,2,3", "0,00"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(leaveWorkCardAmount(QString::fromUtf8(c.typed), 4, 10, true).text, QString::fromUtf8(c.text));
    }
}

TEST(WorkCardAmounts, ValuesTheFieldCannotHoldAreRefused) {
    // No exact text of the value fits six characters.
    EXPECT_EQ(leaveWorkCardAmount(QStringLiteral("1234567"), 2, 6).status, AmountCheck::TooLarge);
    EXPECT_EQ(leaveWorkCardAmount(QStringLiteral("1234,56"), 2, 6).status, AmountCheck::TooLarge);
    EXPECT_EQ(leaveWorkCardAmount(QStringLiteral("1E20"), 4, 10).status, AmountCheck::TooLarge);
    // A discount of 100 fits its six characters.
    const AmountCheck ok = leaveWorkCardAmount(QStringLiteral("100"), 2, 6);
    EXPECT_EQ(ok.status, AmountCheck::Ok);
    EXPECT_EQ(ok.text, QStringLiteral("100,00"));
    // Where the two-decimal text does not fit, the shortest exact text is kept.
    struct Case {
        const char* typed;
        const char* text;
    };
    const Case shortest[] = {{"1000", "1000"}, {"999999", "999999"}, {"1234,5", "1234,5"}, {"1000,50", "1000,5"}};
    for (const Case& c : shortest) {
        SCOPED_TRACE(c.typed);
        const AmountCheck r = leaveWorkCardAmount(QString::fromUtf8(c.typed), 2, 6);
        EXPECT_EQ(r.status, AmountCheck::Ok);
        EXPECT_EQ(r.text, QString::fromUtf8(c.text));
    }
}

TEST(WorkCardImport, QuantityKeepsFourDecimalsInItsShortestForm) {
    struct Case {
        const char* typed;
        const char* text;
    };
    const Case cases[] = {{"", ""},     {"  ", ""},     {"2", "2"}, {"2,50", "2,5"},      {"1,23456", "1,2346"},
                          {"abc", "0"}, {"1,2,3", "0"}, {",", "0"}, {"0,00005", "0,0001"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        QString out = QStringLiteral("untouched");
        ASSERT_TRUE(leaveImportQuantity(QString::fromUtf8(c.typed), &out));
        EXPECT_EQ(out, QString::fromUtf8(c.text));
    }
    QString out = QStringLiteral("untouched");
    EXPECT_FALSE(leaveImportQuantity(QStringLiteral("1E30"), &out));
    EXPECT_EQ(out, QStringLiteral("untouched"));
}

TEST(WorkCardNumbering, StartValuePlusStoredCards) {
    struct Case {
        const char* start;
        qint64 stored;
        bool ok;
        const char* number;
    };
    const Case cases[] = {
        {"", 0, true, "1"},  {"", 4, true, "5"},    {" 1 ", 4, true, "5"},  {"100", 7, true, "107"},
        {"0", 0, true, "0"}, {"abc", 3, false, ""}, {"12,5", 3, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        QString out;
        EXPECT_EQ(nextCardNumber(QString::fromUtf8(c.start), c.stored, &out), c.ok);
        if (c.ok) EXPECT_EQ(out, QString::fromUtf8(c.number));
    }
}

TEST(WorkCardHelp, NineParagraphsSeparatedByAnEmptyLine) {
    const QString text = lavoroHelpText();
    EXPECT_EQ(text.split(QStringLiteral("\r\n\r\n")).size(), 9);
    EXPECT_TRUE(text.startsWith(QStringLiteral("L'applicazione Schede di Lavoro")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("Microsoft Office).")));
    EXPECT_FALSE(text.contains(QStringLiteral("\r\n\r\n\r\n")));
    EXPECT_EQ(lavoroHelpTitle(), QStringLiteral("Emissione Schede di Lavoro."));
}
