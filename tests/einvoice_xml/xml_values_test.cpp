#include <gtest/gtest.h>

#include "einvoice/xml/xml_values.h"

using namespace kv::einvoice;

namespace {

struct AmountCase {
    const char* text;
    AmountKind kind;
    const char* written;  // nullptr: cannot be written in that kind
};

TEST(SchemaAmount, WritesTheExactValueWithAPointAndAtLeastTwoDecimals) {
    const AmountCase cases[] = {
        {"1000", AmountKind::Amount2, "1000.00"},
        {"12,5", AmountKind::Amount2, "12.50"},
        {" 12,50 ", AmountKind::Amount2, "12.50"},
        {",5", AmountKind::Amount2, "0.50"},
        {"3,", AmountKind::Amount2, "3.00"},
        {",", AmountKind::Amount2, "0.00"},
        {"0,00", AmountKind::Amount2, "0.00"},
        {"-0,00", AmountKind::Amount2, "0.00"},
        {"-5", AmountKind::Amount2, "-5.00"},
        {"+7,1", AmountKind::Amount2, "7.10"},
        {"007,10", AmountKind::Amount2, "7.10"},
        {"1,5E3", AmountKind::Amount2, "1500.00"},
        {"125E-2", AmountKind::Amount2, "1.25"},
        {"12,3400", AmountKind::Amount2, "12.34"},
        {"99999999999,99", AmountKind::Amount2, "99999999999.99"},
        {"100000000000", AmountKind::Amount2, nullptr},  // 12 integer digits
        {"12,345", AmountKind::Amount2, nullptr},        // a third decimal
        {"1E15", AmountKind::Amount2, nullptr},
        {"12.5", AmountKind::Amount2, nullptr},  // a point is not a decimal separator
        {"---", AmountKind::Amount2, nullptr},
        {"", AmountKind::Amount2, nullptr},
        {"12,3456", AmountKind::Amount8, "12.3456"},
        {"22,221", AmountKind::Amount8, "22.221"},
        {"-4,9999", AmountKind::Amount8, "-4.9999"},
        {"0,123456789", AmountKind::Amount8, nullptr},
        {"123456789012345", AmountKind::Amount8, nullptr},  // the 15 digits a price field holds
        {"1000", AmountKind::Quantity, "1000.00"},
        {"999999999999", AmountKind::Quantity, "999999999999.00"},
        {"-1,00", AmountKind::Quantity, nullptr},
        {"22", AmountKind::Rate, "22.00"},
        {"22,0", AmountKind::Rate, "22.00"},
        {"4,5", AmountKind::Rate, "4.50"},
        {"100", AmountKind::Rate, "100.00"},
        {"100,01", AmountKind::Rate, nullptr},
        {"150", AmountKind::Rate, nullptr},
        {"22,001", AmountKind::Rate, nullptr},
        {"-10", AmountKind::Rate, nullptr},
    };
    for (const AmountCase& c : cases) {
        QString out;
        const bool ok = schemaAmount(QString::fromUtf8(c.text), c.kind, &out);
        EXPECT_EQ(ok, c.written != nullptr) << c.text;
        if (c.written) EXPECT_EQ(out, QString::fromUtf8(c.written)) << c.text;
    }
}

TEST(SchemaAmount, TheUncheckedFormKeepsTheTextWithAPoint) {
    EXPECT_EQ(plainAmount(QStringLiteral(" 1234,5000 ")), QStringLiteral("1234.5000"));
    EXPECT_EQ(plainAmount(QString()), QString());
}

TEST(ReadExtended, ReadsAtExtendedPrecision) {
    long double v = 0;
    ASSERT_TRUE(readExtended(QStringLiteral(" 10,05 "), &v));
    // The 64-bit significand lies nearer to 10,05 than any double does.
    EXPECT_NE(v, static_cast<long double>(10.05));
    EXPECT_TRUE(readExtended(QStringLiteral(","), &v));
    EXPECT_EQ(v, 0.0L);
    EXPECT_TRUE(readExtended(QStringLiteral("-1,5e2"), &v));
    EXPECT_EQ(v, -150.0L);
    EXPECT_FALSE(readExtended(QStringLiteral("1.5"), &v));
    EXPECT_FALSE(readExtended(QString(), &v));
}

TEST(XmlText, MakesEveryTextFitItsType) {
    struct Case {
        const char* text;
        TextKind kind;
        bool ampersand;
        const char* value;
        const char* refused;
    };
    const Case cases[] = {
        {"  Rossi & Figli  ", TextKind::Latin, true, "Rossi e Figli", ""},
        {"A&B", TextKind::Latin, true, "AeB", ""},
        {"A&B <c> \"d\"", TextKind::Latin, false, "A&B <c> \"d\"", ""},
        {"Forlì à è é", TextKind::Latin, false, "Forlì à è é", ""},
        {"Prezzo 10 €", TextKind::Latin, false, "Prezzo 10 EUR", ""},
        {"a – b — c", TextKind::Latin, false, "a - b - c", ""},
        {"“citato” ‘così’ „x‚", TextKind::Latin, false, "\"citato\" 'così' \"x'", ""},
        {"attendere…", TextKind::Latin, false, "attendere...", ""},
        {"Marca™ • œuvre Œ ‹x› ˆ˜ƒ", TextKind::Latin, false, "MarcaTM - oeuvre OE <x> ^~f", ""},
        {"per ‰", TextKind::Latin, false, "per ‰", "‰"},
        {"Škoda", TextKind::Latin, false, "Škoda", "Š"},
        {"x \xF0\x9F\x98\x80 y", TextKind::Latin, false, "x \xF0\x9F\x98\x80 y", "\xF0\x9F\x98\x80"},
        {"riga1\nriga2\tfine\r", TextKind::Latin, false, "riga1 riga2 fine", ""},
        {"a\x01"
         "b\x1F"
         "c",
         TextKind::Latin, false, "abc", ""},
        {"FT-001", TextKind::BasicLatin, false, "FT-001", ""},
        {"N° 12", TextKind::BasicLatin, false, "N° 12", "°"},
        {"“12”", TextKind::BasicLatin, false, "\"12\"", ""},
        {"\xEF\xBF\xBE"
         "ok",
         TextKind::Any, false, "ok", ""},
    };
    for (const Case& c : cases) {
        const XmlText t = xmlText(QString::fromUtf8(c.text), c.kind, c.ampersand);
        EXPECT_EQ(t.value, QString::fromUtf8(c.value)) << c.text;
        EXPECT_EQ(t.refused, QString::fromUtf8(c.refused)) << c.text;
    }
}

TEST(XmlText, AnUnpairedSurrogateIsRemoved) {
    QString s = QStringLiteral("ab");
    s.insert(1, QChar(0xD800));
    EXPECT_EQ(xmlText(s, TextKind::Latin).value, QStringLiteral("ab"));
}

TEST(XmlValues, CodesDatesAndAddresses) {
    EXPECT_EQ(codeCut(QStringLiteral(" TD01 - Fattura"), 4), QStringLiteral("TD01"));
    EXPECT_EQ(codeCut(QStringLiteral("EU"), 3), QStringLiteral("EU"));
    QString d;
    EXPECT_TRUE(schemaDate(QStringLiteral("25/12/2022"), &d));
    EXPECT_EQ(d, QStringLiteral("2022-12-25"));
    EXPECT_TRUE(schemaDate(QStringLiteral("5/1/2023"), &d));
    EXPECT_EQ(d, QStringLiteral("2023-01-05"));
    EXPECT_FALSE(schemaDate(QStringLiteral("29/02/2025")));
    EXPECT_FALSE(schemaDate(QStringLiteral("2025-01-01")));
    EXPECT_EQ(plainDate(QString()), QStringLiteral("--"));
    EXPECT_EQ(plainDate(QStringLiteral("25/12/2022")), QStringLiteral("2022-12-25"));

    for (const char* good : {"mario.rossi@pec.example.it", "a_b+c@x-y.it", "ufficio@legalmail.it"})
        EXPECT_TRUE(isEmailAddress(QString::fromUtf8(good))) << good;
    for (const char* bad : {"", "a@b.c", "mario.rossi", "mario@localhost", "mario rossi@pec.it", "mario@@pec.it",
                            ".mario@pec.it", "mario@pec..it", "mario@-pec.it", "màrio@pec.it", "mario@pec.it."})
        EXPECT_FALSE(isEmailAddress(QString::fromUtf8(bad))) << bad;

    EXPECT_EQ(escapeXml(QStringLiteral("a & b < c > \"d\"")), QStringLiteral("a &amp; b &lt; c &gt; \"d\""));
}

}  // namespace
