#include <gtest/gtest.h>

#include "common/numbers.h"

using namespace kv;

TEST(Numbers, ReadNumber) {
    struct Case { const char* text; bool ok; double value; };
    const Case cases[] = {
        {"12", true, 12},       {",", true, 0},        {",5", true, 0.5},    {"3,", true, 3},
        {"  -2,5 ", true, -2.5}, {"+7", true, 7},       {"1E3", true, 1000},  {"2,5e-1", true, 0.25},
        {"1.5", false, 0},      {"1,2,3", false, 0},   {"12 3", false, 0},   {"abc", false, 0},
        {"", false, 0},         {"-", false, 0},       {"1E", false, 0},     {"E5", false, 0},
        {"1e999", false, 0},
    };
    for (const auto& c : cases) {
        double v = -99;
        EXPECT_EQ(readNumber(QString::fromLatin1(c.text), &v), c.ok) << c.text;
        if (c.ok) EXPECT_DOUBLE_EQ(v, c.value) << c.text;
    }
}

TEST(Numbers, Arrotonda) {
    struct Case { double x; int n; double r; };
    const Case cases[] = {
        {2.5, 0, 3},        {1.25, 1, 1.3},  {0.125, 2, 0.13},    {12.34567, 4, 12.3457},
        {2.675, 2, 2.67},   {1.005, 2, 1.0}, {7.8, -1, 8},        {-2.346, 2, -2.35},
        {-5, 2, -5},        {-0.125, 2, -0.13}, {-1.25, 1, -1.3}, {-0.001, 2, 0},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(Arrotonda(c.x, c.n), c.r) << c.x << " " << c.n;
    EXPECT_FALSE(std::signbit(Arrotonda(-0.001, 2)));
}

TEST(Numbers, NumberText) {
    struct Case { double v; const char* text; };
    const Case cases[] = {
        {0, "0"},           {12, "12"},          {2.67, "2,67"},      {-2.35, "-2,35"},
        {0.1 + 0.2, "0,3"}, {1234567.5, "1234567,5"}, {0.00001, "0,00001"}, {1e15, "1E+15"},
        {123456789012345.0, "123456789012345"}, {0.000001, "1E-6"},
    };
    for (const auto& c : cases) EXPECT_EQ(numberText(c.v), QString::fromLatin1(c.text)) << c.v;
}

TEST(Numbers, NormalizzaImporto) {
    struct Case { const char* in; int dec; const char* out; };
    const Case cases[] = {
        {"12", 2, "12,00"},   {",", 2, "0,00"},      {",5", 2, "0,50"},     {"3,", 2, "3,00"},
        {"0,125", 2, "0,13"}, {"2,675", 2, "2,67"},  {"1,005", 2, "1,00"},  {"abc", 2, "0,00"},
        {"", 2, "0,00"},      {"-5", 2, "-5,00"},    {"-2,346", 2, "-2,35"}, {"-0,001", 2, "0,00"},
        {"12,34567", 4, "12,3457"}, {"1,5", 4, "1,50"}, {" 7 ", 2, "7,00"}, {"1E2", 2, "100,00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NormalizzaImporto(QString::fromLatin1(c.in), c.dec), QString::fromLatin1(c.out)) << c.in;
}

TEST(Numbers, GuardedAmountRefusesWhatCannotBeStored) {
    struct Case { const char* in; int cap; AmountCheck::Status status; const char* text; };
    const Case cases[] = {
        {"12,5", 15, AmountCheck::Ok, "12,50"},
        {"x", 15, AmountCheck::Unreadable, "0,00"},
        {"1E15", 30, AmountCheck::TooLarge, ""},
        {"123456789012", 15, AmountCheck::Ok, "123456789012,00"},
        {"1234567890123", 15, AmountCheck::TooLarge, ""},
    };
    for (const auto& c : cases) {
        const AmountCheck r = checkAmount(QString::fromLatin1(c.in), 2, c.cap);
        EXPECT_EQ(r.status, c.status) << c.in;
        EXPECT_EQ(r.text, QString::fromLatin1(c.text)) << c.in;
    }
}
