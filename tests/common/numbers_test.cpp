#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>

#include "common/numbers.h"

using namespace kv;

namespace {

// Runs each number table twice: under the locale the tests start with, and under a
// desktop locale that writes the decimal comma (as QApplication sets it from LANG).
class Numbers : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        saved_ = std::setlocale(LC_ALL, nullptr);
        const std::string wanted = GetParam();
        if (wanted.empty()) return;
        for (const char* name : {"it_IT.UTF-8", "it_IT.utf8", "de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"}) {
            if (std::setlocale(LC_ALL, name) && std::string(std::localeconv()->decimal_point) == ",") return;
        }
        std::setlocale(LC_ALL, saved_.c_str());
        GTEST_SKIP() << "No comma-decimal locale is installed (scripts/setup.sh generates it_IT.UTF-8): "
                        "the number tables ran only under the starting locale.";
    }
    void TearDown() override { std::setlocale(LC_ALL, saved_.c_str()); }

private:
    std::string saved_;
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Locale, Numbers, ::testing::Values("", "comma"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param).empty() ? std::string("Starting") : std::string("Comma");
                         });

TEST_P(Numbers, ReadNumber) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    const Case cases[] = {
        {"12", true, 12},
        {",", true, 0},
        {",5", true, 0.5},
        {"3,", true, 3},
        {"  -2,5 ", true, -2.5},
        {"+7", true, 7},
        {"1E3", true, 1000},
        {"2,5e-1", true, 0.25},
        {"1.5", false, 0},
        {"1,2,3", false, 0},
        {"12 3", false, 0},
        {"abc", false, 0},
        {"", false, 0},
        {"-", false, 0},
        {"1E", false, 0},
        {"E5", false, 0},
        {"1e999", false, 0},
        {"12,5", true, 12.5},
        {"-1234,75", true, -1234.75},
        {"1e-400", true, 0},
        {"-0,0001e-999", true, 0},
        {"1E+2", true, 100},
        {"100000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000",
         false, 0},
    };
    for (const auto& c : cases) {
        double v = -99;
        EXPECT_EQ(readNumber(QString::fromLatin1(c.text), &v), c.ok) << c.text;
        if (c.ok) EXPECT_DOUBLE_EQ(v, c.value) << c.text;
    }
}

TEST_P(Numbers, Arrotonda) {
    struct Case {
        double x;
        int n;
        double r;
    };
    const Case cases[] = {
        {2.5, 0, 3},  {1.25, 1, 1.3},     {0.125, 2, 0.13}, {12.34567, 4, 12.3457}, {2.675, 2, 2.67}, {1.005, 2, 1.0},
        {7.8, -1, 8}, {-2.346, 2, -2.35}, {-5, 2, -5},      {-0.125, 2, -0.13},     {-1.25, 1, -1.3}, {-0.001, 2, 0},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(Arrotonda(c.x, c.n), c.r) << c.x << " " << c.n;
    EXPECT_FALSE(std::signbit(Arrotonda(-0.001, 2)));
}

TEST_P(Numbers, NumberText) {
    struct Case {
        double v;
        const char* text;
    };
    const Case cases[] = {
        {0, "0"},
        {12, "12"},
        {2.67, "2,67"},
        {-2.35, "-2,35"},
        {0.1 + 0.2, "0,3"},
        {1234567.5, "1234567,5"},
        {0.00001, "1E-5"},
        {1e15, "1E15"},
        {123456789012345.0, "123456789012345"},
        {0.000001, "1E-6"},
        {0.0001, "0,0001"},
        {0.000123, "0,000123"},
        {-2.5e-5, "-2,5E-5"},
        {1.5e20, "1,5E20"},
        {-1e15, "-1E15"},
        {0.00009999999999999999, "0,0001"},  // rounded to 15 digits first
        {1e100, "1E100"},
        {12.5, "12,5"},
    };
    for (const auto& c : cases) {
        const QString text = numberText(c.v);
        EXPECT_EQ(text, QString::fromLatin1(c.text)) << c.v;
        EXPECT_EQ(needsExponent(c.v), text.contains(QLatin1Char('E'))) << c.v;
        double back = 0;
        EXPECT_TRUE(readNumber(text, &back)) << c.v;  // every text written reads back
    }
}

TEST_P(Numbers, NormalizzaImporto) {
    struct Case {
        const char* in;
        int dec;
        const char* out;
    };
    const Case cases[] = {
        {"12", 2, "12,00"},         {",", 2, "0,00"},       {",5", 2, "0,50"},
        {"3,", 2, "3,00"},          {"0,125", 2, "0,13"},   {"2,675", 2, "2,67"},
        {"1,005", 2, "1,00"},       {"abc", 2, "0,00"},     {"", 2, "0,00"},
        {"-5", 2, "-5,00"},         {"-2,346", 2, "-2,35"}, {"-0,001", 2, "0,00"},
        {"12,34567", 4, "12,3457"}, {"1,5", 4, "1,50"},     {" 7 ", 2, "7,00"},
        {"1E2", 2, "100,00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NormalizzaImporto(QString::fromLatin1(c.in), c.dec), QString::fromLatin1(c.out)) << c.in;
}

TEST_P(Numbers, GuardedAmountRefusesWhatCannotBeStored) {
    struct Case {
        const char* in;
        int cap;
        AmountCheck::Status status;
        const char* text;
    };
    const Case cases[] = {
        {"12,5", 15, AmountCheck::Ok, "12,50"},
        {"x", 15, AmountCheck::Unreadable, "0,00"},
        {"1E15", 30, AmountCheck::TooLarge, ""},
        {"123456789012", 15, AmountCheck::Ok, "123456789012,00"},
        {"1234567890123", 15, AmountCheck::Ok, "1234567890123"},
        {"1234567890123,45", 15, AmountCheck::TooLarge, ""},
        {"1234567890123456", 15, AmountCheck::TooLarge, ""},
        // Six-character quantity: the two-decimal text when it fits, else the shortest
        // exact text; refused only when no exact text fits.
        {"100", 6, AmountCheck::Ok, "100,00"},
        {"1000", 6, AmountCheck::Ok, "1000"},
        {"1000,5", 6, AmountCheck::Ok, "1000,5"},
        {"1000,50", 6, AmountCheck::Ok, "1000,5"},
        {"999999", 6, AmountCheck::Ok, "999999"},
        {"9999,999", 6, AmountCheck::Ok, "10000"},
        {"-1000", 6, AmountCheck::Ok, "-1000"},
        {"1000,55", 6, AmountCheck::TooLarge, ""},
        {"1234567", 6, AmountCheck::TooLarge, ""},
        {"12345,6", 6, AmountCheck::TooLarge, ""},
        {"1000", 0, AmountCheck::Ok, "1000,00"},  // no capacity: no limit
    };
    for (const auto& c : cases) {
        const AmountCheck r = checkAmount(QString::fromLatin1(c.in), 2, c.cap);
        EXPECT_EQ(r.status, c.status) << c.in;
        EXPECT_EQ(r.text, QString::fromLatin1(c.text)) << c.in;
    }
}
