#include <gtest/gtest.h>

#include "shortdocs/breve_record.h"
#include "shortdocs/breve_totals.h"

using namespace kv;

namespace {

struct L {
    const char* quant;
    const char* prezzo;
    const char* sconto;
    bool esente;
    const char* importo;  // the amount the label held before
};

std::vector<BreveLineTexts> linesOf(std::initializer_list<L> ls) {
    std::vector<BreveLineTexts> out(30);
    size_t k = 0;
    for (const L& l : ls) {
        out[k].quant = QString::fromUtf8(l.quant);
        out[k].prezzo = QString::fromUtf8(l.prezzo);
        out[k].percSconto = QString::fromUtf8(l.sconto);
        out[k].esente = l.esente;
        out[k].importo = QString::fromUtf8(l.importo);
        ++k;
    }
    return out;
}

}  // namespace

// The worked example of the totals: the total with VAT comes from the unrounded
// sums (8,13, not 6,67 + 1,47).
TEST(BreveTotals, WorkedExampleRoundsEachTotalOnItsOwn) {
    const BreveTotals t = computeBreveTotals(
        linesOf({{"3", "1,1111", "", false, ""}, {"3", "1,1111", "", false, ""}, {"", "10", "50", true, ""}}),
        QStringLiteral("22"));
    ASSERT_TRUE(t.ok) << qPrintable(t.message);
    EXPECT_EQ(t.lines[0].importo, QStringLiteral("3,3333"));
    EXPECT_EQ(t.lines[1].importo, QStringLiteral("3,3333"));
    EXPECT_EQ(t.lines[2].quant, QStringLiteral("1"));
    EXPECT_EQ(t.lines[2].importo, QStringLiteral("5,00"));
    EXPECT_EQ(t.totImponibile, QStringLiteral("6,67"));
    EXPECT_EQ(t.totImposta, QStringLiteral("1,47"));
    EXPECT_EQ(t.totIva, QStringLiteral("8,13"));
    EXPECT_EQ(t.totEsente, QStringLiteral("5,00"));
    EXPECT_EQ(t.totFattura, QStringLiteral("13,13"));
    // A second run gives the same texts.
    const BreveTotals again = computeBreveTotals(t.lines, t.percIva);
    ASSERT_TRUE(again.ok);
    EXPECT_EQ(again.totFattura, t.totFattura);
    EXPECT_EQ(again.lines[2].importo, t.lines[2].importo);
}

// One line through the line step: quantity, price and discount as typed, and what
// the line shows after "Calcola".
TEST(BreveTotals, LineAmounts) {
    struct Case {
        const char* quant;
        const char* prezzo;
        const char* sconto;
        const char* before;
        const char* quantAfter;
        const char* prezzoAfter;
        const char* importo;
    };
    const Case cases[] = {
        {"", "", "50", "5,00", "", "", "5,00"},  // not taking part: the label keeps its text
        {"", "12,5", "", "", "1", "12,5", "12,50"},
        {"2", "", "", "", "2", "0,00", "0,00"},
        {"0", "5", "", "", "0", "5", "0,00"},
        {"2", "7", "10", "", "2", "7", "12,60"},
        {"2", "7", ",", "", "2", "7", "14,00"},
        {"3", "1,1111", "3", "", "3", "1,1111", "3,2333"},
        {"3", "1,1111", "7", "", "3", "1,1111", "3,10"},
        {"3", "1,1111", "10", "", "3", "1,1111", "3,00"},
        {"2", "10,5", "10", "", "2", "10,5", "18,90"},
        {"1", "1", "33,3333", "", "1", "1", "0,6667"},
        {"1", "10", "100", "", "1", "10", "0,00"},
        // Negative amounts round symmetrically: -5, not -4,9999.
        {"1", "10", "150", "", "1", "10", "-5,00"},
        {"1", "10", "100,005", "", "1", "10", "-0,0005"},
        // Exactly halfway at the fourth decimal (exact binary values): up, away from
        // zero; half-down or half-to-even would give 1,0312, 1,5312 and -0,0312.
        {"0,5", "2,0625", "", "", "0,5", "2,0625", "1,0313"},
        {"1", "1,75", "12,5", "", "1", "1,75", "1,5313"},
        {"1", "10", "100,3125", "", "1", "10", "-0,0313"},
        // Halfway in decimal, just below it in binary (2,0000499999...): 2,00, not the
        // 2,0001 of the same rounding in double precision.
        {"0,5", "4,0001", "", "", "0,5", "4,0001", "2,00"},
        // 10000000,00 is too long for the field: its shortest exact text fits.
        {"10000", "1000", "", "", "10000", "1000", "10000000"},
        {"1000", "100", "", "", "1000", "100", "100000,00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.quant) + " x " + c.prezzo + " - " + c.sconto);
        const BreveTotals t = computeBreveTotals(linesOf({{c.quant, c.prezzo, c.sconto, false, c.before}}), "22");
        ASSERT_TRUE(t.ok) << qPrintable(t.message);
        EXPECT_EQ(t.lines[0].quant, QString::fromUtf8(c.quantAfter));
        EXPECT_EQ(t.lines[0].prezzo, QString::fromUtf8(c.prezzoAfter));
        EXPECT_EQ(t.lines[0].importo, QString::fromUtf8(c.importo));
    }
}

// The five totals for the documents of the totals table (negatives per the
// symmetric rounding).
TEST(BreveTotals, DocumentTotals) {
    struct Case {
        const char* name;
        std::vector<BreveLineTexts> lines;
        const char* iva;
        const char* ivaAfter;
        const char* totals[5];
    };
    const Case cases[] = {
        {"no lines",
         linesOf({{"", "", "", false, "0,00"}, {"", "", "", true, ""}}),
         "",
         "0",
         {"0,00", "0,00", "0,00", "0,00", "0,00"}},
        {"blank rate", linesOf({}), "   ", "0", {"0,00", "0,00", "0,00", "0,00", "0,00"}},
        {"one exempt",
         linesOf({{"2", "10,50", "", false, ""}, {"1", "5,00", "", true, ""}}),
         "22",
         "22",
         {"21,00", "4,62", "25,62", "5,00", "30,62"}},
        // 7,425 in decimal, just below it as a double: 7,42.
        {"discount",
         linesOf({{"3", "12,50", "10", false, ""}, {"1", "8,00", "", true, ""}}),
         "22",
         "22",
         {"33,75", "7,42", "41,17", "8,00", "49,17"}},
        {"unrounded sums",
         linesOf({{"1", "10,004", "", false, ""}, {"1", "0,004", "", true, ""}}),
         "",
         "0",
         {"10,00", "0,00", "10,00", "0,00", "10,01"}},
        {"all exempt",
         linesOf({{"2", "10,50", "", true, ""}, {"1", "5,00", "", true, ""}}),
         "22",
         "22",
         {"0,00", "0,00", "0,00", "26,00", "26,00"}},
        {"negative",
         linesOf({{"1", "10", "150", false, ""}}),
         "22",
         "22",
         {"-5,00", "-1,10", "-6,10", "0,00", "-6,10"}},
        // A line not taking part counts with the amount its label shows.
        {"stale amount",
         linesOf({{"", "", "", false, "5,00"}, {"", "", "", true, "2,00"}}),
         "10",
         "10",
         {"5,00", "0,50", "5,50", "2,00", "7,50"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BreveTotals t = computeBreveTotals(c.lines, QString::fromUtf8(c.iva));
        ASSERT_TRUE(t.ok) << qPrintable(t.message);
        EXPECT_EQ(t.percIva, QString::fromUtf8(c.ivaAfter));
        EXPECT_EQ(t.totImponibile, QString::fromUtf8(c.totals[0]));
        EXPECT_EQ(t.totImposta, QString::fromUtf8(c.totals[1]));
        EXPECT_EQ(t.totIva, QString::fromUtf8(c.totals[2]));
        EXPECT_EQ(t.totEsente, QString::fromUtf8(c.totals[3]));
        EXPECT_EQ(t.totFattura, QString::fromUtf8(c.totals[4]));
    }
}

// What cannot be read or stored is reported, naming line and field, and no text
// comes back: the form stays as it was.
TEST(BreveTotals, FailuresNameLineAndFieldAndChangeNothing) {
    struct Case {
        const char* name;
        std::vector<BreveLineTexts> lines;
        const char* iva;
        int line;
        const char* field;
        const char* inMessage;
    };
    const Case cases[] = {
        {"discount",
         linesOf({{"1", "2", "", false, ""},
                  {"1", "2", "", false, ""},
                  {"1", "2", "", false, ""},
                  {"1", "2", "", false, ""},
                  {"1", "2", "abc", false, ""}}),
         "22", 5, "PercSconto05", "la percentuale di sconto della linea 5"},
        {"price", linesOf({{"", "1,2,3", "", false, ""}}), "22", 1, "Prezzo01", "\"1,2,3\""},
        {"price with a point", linesOf({{"1", "1.5", "", false, ""}}), "22", 1, "Prezzo01", "il prezzo unitario"},
        {"quantity", linesOf({{"x", "1", "", false, ""}}), "22", 1, "Quant01", "la quantit\u00e0 della linea 1"},
        {"stale amount", linesOf({{"", "", "", false, "abc"}}), "22", 1, "Importo01", "l'importo della linea 1"},
        {"rate with a point", linesOf({{"1", "1", "", false, ""}}), "22.5", 0, "PercIva", "\"22.5\""},
        // No exponent, no cut: 10^15 and 9,999989999E15 are refused.
        {"10^15", linesOf({{"200000", "5000000000", "", false, ""}}), "22", 1, "Importo01", "troppo grande"},
        {"exponent", linesOf({{"999999", "9999999999", "", false, ""}}), "22", 1, "Importo01", "troppo grande"},
        {"amount too long", linesOf({{"7", "142857,143", "", false, ""}}), "22", 1, "Importo01", "troppo grande"},
        {"total too long", linesOf({{"", "", "", false, "9999999999"}, {"", "", "", false, "9999999999"}}), "", 0,
         "TotImponibile", "l'imponibile totale"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BreveTotals t = computeBreveTotals(c.lines, QString::fromUtf8(c.iva));
        EXPECT_FALSE(t.ok);
        EXPECT_EQ(t.line, c.line);
        EXPECT_EQ(t.field, QString::fromUtf8(c.field));
        EXPECT_TRUE(t.message.contains(QString::fromUtf8(c.inMessage))) << qPrintable(t.message);
        EXPECT_TRUE(t.lines.empty());
        EXPECT_TRUE(t.totFattura.isEmpty());
    }
}
