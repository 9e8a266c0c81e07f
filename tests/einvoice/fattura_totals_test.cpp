#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "einvoice/fattura_totals.h"

using namespace kv;

namespace {

// Runs each table under the starting locale and under one that writes the decimal
// comma: the totals never depend on the process locale.
class FatturaTotali : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        saved_ = std::setlocale(LC_ALL, nullptr);
        const std::string wanted = GetParam();
        if (wanted.empty()) return;
        for (const char* name : {"it_IT.UTF-8", "it_IT.utf8", "de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"})
            if (std::setlocale(LC_ALL, name) && std::string(std::localeconv()->decimal_point) == ",") return;
        std::setlocale(LC_ALL, saved_.c_str());
        GTEST_SKIP() << "No comma-decimal locale is installed (scripts/setup.sh generates it_IT.UTF-8).";
    }
    void TearDown() override { std::setlocale(LC_ALL, saved_.c_str()); }

private:
    std::string saved_;
};

FatturaLineTexts line(const char* quant, const char* prezzo, const char* sconto, const char* iva) {
    FatturaLineTexts l;
    l.quant = QString::fromUtf8(quant);
    l.prezzoUni = QString::fromUtf8(prezzo);
    l.percSconto = QString::fromUtf8(sconto);
    l.percIva = QString::fromUtf8(iva);
    return l;
}

// Fifty lines: the given ones first, the rest empty.
std::vector<FatturaLineTexts> invoice(std::initializer_list<FatturaLineTexts> given) {
    std::vector<FatturaLineTexts> lines(given);
    lines.resize(50);
    return lines;
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Locale, FatturaTotali, ::testing::Values("", "comma"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param).empty() ? std::string("Starting") : std::string("Comma");
                         });

TEST_P(FatturaTotali, TheWorkedInvoice) {
    const FatturaTotals t = computeFatturaTotals(invoice({
        line("2", "12,345", "10", "22,00"),
        line("", "100", "", ""),
        line("3", "0,1", "", "10,00"),
        line("", "", "", ""),
        line("1,5", "7,2", "", "5,00"),
    }));
    ASSERT_TRUE(t.ok) << qPrintable(t.message);
    ASSERT_EQ(t.lines.size(), 50u);
    const struct {
        const char* quant;
        const char* prezzo;
        const char* imponibile;
        const char* totale;
    } expected[] = {
        {"2", "12,345", "22,221", "27,1096"}, {"1,00", "100", "100,00", "100,00"},  // the empty quantity becomes 1,00
        {"3", "0,1", "0,30", "0,33"},         {"", "", "", ""},                     // skipped: nothing changes
        {"1,5", "7,2", "10,80", "11,34"},
    };
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(t.lines[i].quant, QString::fromUtf8(expected[i].quant));
        EXPECT_EQ(t.lines[i].prezzoUni, QString::fromUtf8(expected[i].prezzo));
        EXPECT_EQ(t.lines[i].imponibile, QString::fromUtf8(expected[i].imponibile));
        EXPECT_EQ(t.lines[i].prezzoTot, QString::fromUtf8(expected[i].totale));
        EXPECT_TRUE(t.lines[i].percSconto == QString::fromUtf8(i == 0 ? "10" : ""));
    }
    EXPECT_EQ(t.allImponibile, QStringLiteral("133,32"));
    EXPECT_EQ(t.allImposta, QStringLiteral("5,46"));
    EXPECT_EQ(t.totFattura, QStringLiteral("138,78"));

    // A second run on its own results changes nothing.
    const FatturaTotals again = computeFatturaTotals(t.lines);
    ASSERT_TRUE(again.ok);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(again.lines[i].quant, t.lines[i].quant);
        EXPECT_EQ(again.lines[i].imponibile, t.lines[i].imponibile);
        EXPECT_EQ(again.lines[i].prezzoTot, t.lines[i].prezzoTot);
    }
    EXPECT_EQ(again.totFattura, t.totFattura);
}

TEST_P(FatturaTotali, OneLineInvoices) {
    struct Case {
        FatturaLineTexts in;
        const char* quant;  // as the line shows it afterwards
        const char* prezzo;
        const char* imponibile;
        const char* totale;
        const char* allImponibile;
        const char* allImposta;
        const char* totFattura;
    };
    const Case cases[] = {
        {line("4", "2,5", "12,5", "10,00"), "4", "2,5", "8,75", "9,625", "8,75", "0,88", "9,63"},
        {line("3", "19,99", "", "22,00"), "3", "19,99", "59,97", "73,1634", "59,97", "13,19", "73,16"},
        // The tax comes from the unrounded taxable amount: 0,1506, not 0,1507.
        {line("0,5", "0,2469", "", "22,00"), "0,5", "0,2469", "0,1235", "0,1506", "0,12", "0,03", "0,15"},
        // A tie decided on the binary value in extended precision: 2,00, not 2,0001.
        {line("0,5", "4,0001", "", ""), "0,5", "4,0001", "2,00", "2,00", "2,00", "0,00", "2,00"},
        // Each total rounded on its own.
        {line("1", "0,125", "", "22,00"), "1", "0,125", "0,125", "0,1525", "0,13", "0,03", "0,15"},
        // Exact halves (2,625 and 0,375 are exact binary values) round up, away
        // from zero: half-down would give 2,62 and -0,37.
        {line("1", "2,625", "", ""), "1", "2,625", "2,625", "2,625", "2,63", "0,00", "2,63"},
        {line("0,5", "5,25", "", ""), "0,5", "5,25", "2,625", "2,625", "2,63", "0,00", "2,63"},
        {line("-1", "0,375", "", ""), "-1", "0,375", "-0,375", "-0,375", "-0,38", "0,00", "-0,38"},
        // Line amounts exactly halfway at the fourth decimal (1,03125, 1,53125 and
        // 1,90625 are exact binary values) round up, away from zero: half-down or
        // half-to-even would give 1,0312, 1,5312 and 1,9062. The half comes from the
        // quantity, from the discount, or from the VAT on the taxable amount.
        {line("0,5", "2,0625", "", ""), "0,5", "2,0625", "1,0313", "1,0313", "1,03", "0,00", "1,03"},
        {line("-0,5", "2,0625", "", ""), "-0,5", "2,0625", "-1,0313", "-1,0313", "-1,03", "0,00", "-1,03"},
        {line("1", "1,75", "12,5", ""), "1", "1,75", "1,5313", "1,5313", "1,53", "0,00", "1,53"},
        {line("0,5", "3,125", "", "22,00"), "0,5", "3,125", "1,5625", "1,9063", "1,56", "0,34", "1,91"},
        // A total halfway in decimal whose binary value lies just below the half
        // (1,22305 is held as 1,2230499999...): 1,223, where the same rounding in
        // double precision would give 1,2231.
        {line("1", "1,0025", "", "22,00"), "1", "1,0025", "1,0025", "1,223", "1,00", "0,22", "1,22"},
        // Defaults stay in the fields.
        {line("2,5", "", "", "22,00"), "2,5", "0,00", "0,00", "0,00", "0,00", "0,00", "0,00"},
        {line("", "100", "", ""), "1,00", "100", "100,00", "100,00", "100,00", "0,00", "100,00"},
        // A lone comma reads as 0 and stays as typed.
        {line(",", "3", "", ""), ",", "3", "0,00", "0,00", "0,00", "0,00", "0,00"},
        // Blanks around the texts are not part of them.
        {line("  2 ", " 10 ", " ", " 22,00 "), "  2 ", " 10 ", "20,00", "24,40", "20,00", "4,40", "24,40"},
        // Negative amounts round symmetrically (half away from zero).
        {line("1", "10", "150", "22,00"), "1", "10", "-5,00", "-6,10", "-5,00", "-1,10", "-6,10"},
        {line("-1", "2,345", "", ""), "-1", "2,345", "-2,345", "-2,345", "-2,35", "0,00", "-2,35"},
        // Amounts as large as the fields hold; where the usual text is too long the
        // shortest exact one is stored.
        {line("1", "123456789012", "", ""), "1", "123456789012", "123456789012,00", "123456789012,00",
         "123456789012,00", "0,00", "123456789012,00"},
        {line("1", "1234567890123", "", ""), "1", "1234567890123", "1234567890123", "1234567890123", "1234567890123",
         "0,00", "1234567890123"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.in.quant + QLatin1Char('|') + c.in.prezzoUni + QLatin1Char('|') + c.in.percSconto));
        const FatturaTotals t = computeFatturaTotals(invoice({c.in}));
        ASSERT_TRUE(t.ok) << qPrintable(t.message);
        EXPECT_EQ(t.lines[0].quant, QString::fromUtf8(c.quant));
        EXPECT_EQ(t.lines[0].prezzoUni, QString::fromUtf8(c.prezzo));
        EXPECT_EQ(t.lines[0].imponibile, QString::fromUtf8(c.imponibile));
        EXPECT_EQ(t.lines[0].prezzoTot, QString::fromUtf8(c.totale));
        EXPECT_EQ(t.allImponibile, QString::fromUtf8(c.allImponibile));
        EXPECT_EQ(t.allImposta, QString::fromUtf8(c.allImposta));
        EXPECT_EQ(t.totFattura, QString::fromUtf8(c.totFattura));
    }
}

TEST_P(FatturaTotali, SkippedLinesKeepTheirTextsAndCountInTheTotals) {
    FatturaLineTexts loaded = line("", " ", "5", "22,00");
    loaded.imponibile = QStringLiteral("10,00");
    loaded.prezzoTot = QStringLiteral("12,20");
    FatturaLineTexts describedOnly = line("", "", "", "");
    const FatturaTotals t = computeFatturaTotals(invoice({line("1", "1", "", ""), loaded, describedOnly}));
    ASSERT_TRUE(t.ok);
    EXPECT_EQ(t.lines[1].quant, QString());
    EXPECT_EQ(t.lines[1].prezzoUni, QStringLiteral(" "));
    EXPECT_EQ(t.lines[1].imponibile, QStringLiteral("10,00"));
    EXPECT_EQ(t.lines[1].prezzoTot, QStringLiteral("12,20"));
    EXPECT_EQ(t.allImponibile, QStringLiteral("11,00"));
    EXPECT_EQ(t.allImposta, QStringLiteral("2,20"));
    EXPECT_EQ(t.totFattura, QStringLiteral("13,20"));
}

TEST_P(FatturaTotali, AnUnreadableValueIsNamedAndNothingIsGiven) {
    struct Case {
        std::vector<FatturaLineTexts> lines;
        int line;
        const char* field;
        const char* words;  // what the warning says of the field and the line
        const char* text;
    };
    FatturaLineTexts badTotal = line("", "", "", "");
    badTotal.prezzoTot = QStringLiteral("12,20 EUR");
    FatturaLineTexts badTaxable = line("", "", "", "");
    badTaxable.imponibile = QStringLiteral("abc");
    const Case cases[] = {
        {invoice({line("1", "1", "", ""), line("1", "1", "", ""), line("1,2,3", "5", "", "")}), 3, "Quant03",
         "la quantit\u00e0 della linea 3", "1,2,3"},
        {invoice({line("12.5", "5", "", "")}), 1, "Quant01", "la quantit\u00e0 della linea 1", "12.5"},
        {invoice({line("1", "1 000", "", "")}), 1, "PrezzoUni01", "il prezzo unitario della linea 1", "1 000"},
        {invoice({line("1", "2", "10%", "")}), 1, "PercSconto01", "la percentuale di sconto della linea 1", "10%"},
        {invoice({line("1", "2", "", "IVA")}), 1, "PercIva01", "l'aliquota IVA della linea 1", "IVA"},
        // The discount is read before the price, the price before the quantity.
        {invoice({line("x", "y", "z", "")}), 1, "PercSconto01", "sconto", "z"},
        {invoice({line("x", "y", "", "")}), 1, "PrezzoUni01", "prezzo unitario", "y"},
        // Results of a skipped line still count, so they must be numbers.
        {invoice({line("1", "1", "", ""), badTotal}), 2, "PrezzoTot02", "il prezzo totale della linea 2", "12,20 EUR"},
        {invoice({line("1", "1", "", ""), line("", "", "", ""), line("", "", "", ""), badTaxable}), 4, "Imponibile04",
         "l'imponibile della linea 4", "abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        const FatturaTotals t = computeFatturaTotals(c.lines);
        EXPECT_FALSE(t.ok);
        EXPECT_TRUE(t.lines.empty());
        EXPECT_TRUE(t.totFattura.isEmpty() && t.allImponibile.isEmpty() && t.allImposta.isEmpty());
        EXPECT_EQ(t.line, c.line);
        EXPECT_EQ(t.field, QLatin1String(c.field));
        EXPECT_TRUE(t.message.startsWith(QStringLiteral("Attenzione: "))) << qPrintable(t.message);
        EXPECT_TRUE(t.message.contains(QString::fromUtf8(c.words))) << qPrintable(t.message);
        EXPECT_TRUE(t.message.contains(QLatin1Char('"') + QString::fromUtf8(c.text) + QLatin1Char('"')))
            << qPrintable(t.message);
        EXPECT_FALSE(t.message.contains(QStringLiteral("archivio")));
    }
}
