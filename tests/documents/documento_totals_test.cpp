#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "documents/documento_record.h"
#include "documents/documento_totals.h"

using namespace kv;

namespace {

// Runs each table under the starting locale and under one that writes the decimal
// comma: the totals never depend on the process locale.
class DocumentoTotali : public ::testing::TestWithParam<const char*> {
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

DocumentoLineTexts line(const char* quant, const char* prezzo, const char* sconto = "", const char* iva = "",
                        const char* imponibile = "", const char* totale = "") {
    DocumentoLineTexts l;
    l.quant = QString::fromUtf8(quant);
    l.prezzoUni = QString::fromUtf8(prezzo);
    l.percSconto = QString::fromUtf8(sconto);
    l.percIva = QString::fromUtf8(iva);
    l.imponibile = QString::fromUtf8(imponibile);
    l.prezzoTot = QString::fromUtf8(totale);
    return l;
}

// Fifty lines: the given ones first, the rest empty.
std::vector<DocumentoLineTexts> document(std::initializer_list<DocumentoLineTexts> given) {
    std::vector<DocumentoLineTexts> lines(given);
    lines.resize(kDocumentoLines);
    return lines;
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Locale, DocumentoTotali, ::testing::Values("", "comma"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param).empty() ? std::string("Starting") : std::string("Comma");
                         });

TEST_P(DocumentoTotali, WorkedLines) {
    // Quantity, unit price, discount, rate -> the quantity and price the line shows
    // afterwards, its taxable amount and its total.
    struct Case {
        DocumentoLineTexts in;
        const char* quant;
        const char* prezzo;
        const char* imponibile;
        const char* totale;
    };
    const Case cases[] = {
        {line("2", "10", "", "22"), "2", "10", "20,00", "24,40"},
        {line("3", "10", "33,33", "22"), "3", "10", "20,001", "24,4012"},
        {line("", "12,5"), "1,00", "12,5", "12,50", "12,50"},          // the empty quantity becomes 1,00
        {line("1", "", "", "22"), "1", "0,00", "0,00", "0,00"},        // the empty price becomes 0,00
        {line("0,5", "1,2345"), "0,5", "1,2345", "0,6172", "0,6172"},  // the double lies below the half
        {line("1,00", "100,00", "10", "22,00"), "1,00", "100,00", "90,00", "109,80"},
        {line("", "10", "", "22,00"), "1,00", "10", "10,00", "12,20"},
        {line("3", "0,1"), "3", "0,1", "0,30", "0,30"},
        {line("1", "4,0001", "50"), "1", "4,0001", "2,00", "2,00"},  // extended precision: not 2,0001
        {line("1", "10", "100", "22"), "1", "10", "0,00", "0,00"},
        {line("1", "12,345"), "1", "12,345", "12,345", "12,345"},
        {line("1", "1,23456"), "1", "1,23456", "1,2346", "1,2346"},
        {line("1", "0,00004"), "1", "0,00004", "0,00", "0,00"},
        // Negative amounts round symmetrically: -5,00, not -4,9999.
        {line("1", "10", "150", "22"), "1", "10", "-5,00", "-6,10"},
        {line("-1", "1,23456"), "-1", "1,23456", "-1,2346", "-1,2346"},
        {line("-1", "1,23454"), "-1", "1,23454", "-1,2345", "-1,2345"},
        {line("1", "3", "200"), "1", "3", "-3,00", "-3,00"},
        // Exactly halfway at the fourth decimal (exact binary values): up, away from
        // zero, whether the half comes from the quantity, the discount or the VAT;
        // half-down or half-to-even would give 1,0312, 1,5312 and 1,9062.
        {line("0,5", "2,0625"), "0,5", "2,0625", "1,0313", "1,0313"},
        {line("-0,5", "2,0625"), "-0,5", "2,0625", "-1,0313", "-1,0313"},
        {line("1", "1,75", "12,5"), "1", "1,75", "1,5313", "1,5313"},
        {line("0,5", "3,125", "", "22"), "0,5", "3,125", "1,5625", "1,9063"},
        // Halfway in decimal, just below it in binary (1,2230499999...): 1,223, not
        // the 1,2231 of the same rounding in double precision.
        {line("1", "1,0025", "", "22"), "1", "1,0025", "1,0025", "1,223"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.in.quant + QLatin1Char('|') + c.in.prezzoUni + QLatin1Char('|') + c.in.percSconto +
                                QLatin1Char('|') + c.in.percIva));
        const DocumentoTotals t = computeDocumentoTotals(document({c.in}));
        ASSERT_TRUE(t.ok) << qPrintable(t.message);
        ASSERT_EQ(t.lines.size(), 50u);
        EXPECT_EQ(t.lines[0].quant, QString::fromUtf8(c.quant));
        EXPECT_EQ(t.lines[0].prezzoUni, QString::fromUtf8(c.prezzo));
        EXPECT_EQ(t.lines[0].percSconto, c.in.percSconto);  // never written
        EXPECT_EQ(t.lines[0].percIva, c.in.percIva);
        EXPECT_EQ(t.lines[0].imponibile, QString::fromUtf8(c.imponibile));
        EXPECT_EQ(t.lines[0].prezzoTot, QString::fromUtf8(c.totale));
    }
}

TEST_P(DocumentoTotali, WorkedDocuments) {
    // The document totals, each rounded on its own from the unrounded sums: the tax
    // is the document total less the taxable total, so the shown total can differ by
    // a cent from taxable + tax.
    struct Case {
        const char* what;
        std::vector<DocumentoLineTexts> lines;
        const char* allImponibile;
        const char* allImposta;
        const char* totFattura;
    };
    const Case cases[] = {
        {"one line", document({line("2", "10", "", "22")}), "20,00", "4,40", "24,40"},
        {"two lines", document({line("3", "10", "33,33", "22"), line("", "12,5")}), "32,50", "4,40", "36,90"},
        {"a cent apart", document({line("1", "10,0049", "", "22")}), "10,00", "2,20", "12,21"},
        {"no line at all", document({}), "0,00", "0,00", "0,00"},
        {"discounted", document({line("1,00", "100,00", "10", "22,00")}), "90,00", "19,80", "109,80"},
        {"summed as shown", document({line("1", "0,0049"), line("1", "0,0049")}), "0,01", "0,00", "0,01"},
        {"two halves", document({line("1", "1,3375"), line("1", "1,3375")}), "2,67", "0,00", "2,67"},
        {"below the half", document({line("1", "1,005")}), "1,00", "0,00", "1,00"},
        {"above the half", document({line("1", "10,005")}), "10,01", "0,00", "10,01"},
        // Exact halves (exact binary values) round up, away from zero: half-down
        // would give 2,62, 0,12 and -0,37.
        {"an exact half", document({line("1", "2,625")}), "2,63", "0,00", "2,63"},
        {"halves summed", document({line("0,5", "0,125"), line("1", "0,0625")}), "0,13", "0,00", "0,13"},
        {"a negative exact half", document({line("-1", "0,375")}), "-0,38", "0,00", "-0,38"},
        // Four lines of 0,03125 each show 0,0313, which add up to 0,1252: 0,13. Lines
        // rounded half down (0,0312) would add up to 0,1248: 0,12.
        {"halves at the fourth decimal",
         document({line("0,5", "0,0625"), line("0,5", "0,0625"), line("0,5", "0,0625"), line("0,5", "0,0625")}), "0,13",
         "0,00", "0,13"},
        {"negative", document({line("-1", "4,9999")}), "-5,00", "0,00", "-5,00"},
        {"negative with tax", document({line("1", "10", "150", "22")}), "-5,00", "-1,10", "-6,10"},
        {"exempt line", document({line("2", "7,5"), line("1", "10", "", "22")}), "25,00", "2,20", "27,20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DocumentoTotals t = computeDocumentoTotals(c.lines);
        ASSERT_TRUE(t.ok) << qPrintable(t.message);
        EXPECT_EQ(t.allImponibile, QLatin1String(c.allImponibile));
        EXPECT_EQ(t.allImposta, QLatin1String(c.allImposta));
        EXPECT_EQ(t.totFattura, QLatin1String(c.totFattura));
        // A second run on its own results changes nothing.
        const DocumentoTotals again = computeDocumentoTotals(t.lines);
        ASSERT_TRUE(again.ok);
        for (size_t i = 0; i < t.lines.size(); ++i) {
            EXPECT_EQ(again.lines[i].quant, t.lines[i].quant);
            EXPECT_EQ(again.lines[i].imponibile, t.lines[i].imponibile);
            EXPECT_EQ(again.lines[i].prezzoTot, t.lines[i].prezzoTot);
        }
        EXPECT_EQ(again.totFattura, t.totFattura);
        EXPECT_EQ(again.allImposta, t.allImposta);
    }
}

TEST_P(DocumentoTotali, ALineWithNeitherQuantityNorPriceContributesNothing) {
    // Line 2 still holds the results of an earlier run; line 5 is blank but for a
    // description's worth of discount and rate; lines 11 and 50 are in use.
    std::vector<DocumentoLineTexts> lines = document({
        line("1", "10"),
        line("", "  ", "", "", "500,00", "610,00"),
        line("", "", "", "", "", ""),
        line("", "", "", "", "abc", "x"),
        line("", "", "5", "22,00"),
    });
    lines[10] = line("2", "2,5", "", "10,00");
    lines[49] = line("1", "100", "", "22,00", "99", "99");
    const DocumentoTotals t = computeDocumentoTotals(lines);
    ASSERT_TRUE(t.ok) << qPrintable(t.message);
    for (int i : {1, 3, 4}) {
        SCOPED_TRACE(i + 1);
        EXPECT_TRUE(t.lines[i].imponibile.isEmpty());
        EXPECT_TRUE(t.lines[i].prezzoTot.isEmpty());
        EXPECT_EQ(t.lines[i].percSconto, lines[i].percSconto);  // the rest of the line is kept
        EXPECT_EQ(t.lines[i].percIva, lines[i].percIva);
    }
    EXPECT_EQ(t.lines[10].imponibile, QStringLiteral("5,00"));
    EXPECT_EQ(t.lines[10].prezzoTot, QStringLiteral("5,50"));
    EXPECT_EQ(t.lines[49].imponibile, QStringLiteral("100,00"));
    EXPECT_EQ(t.lines[49].prezzoTot, QStringLiteral("122,00"));
    EXPECT_EQ(t.allImponibile, QStringLiteral("115,00"));
    EXPECT_EQ(t.allImposta, QStringLiteral("22,50"));
    EXPECT_EQ(t.totFattura, QStringLiteral("137,50"));
}

TEST_P(DocumentoTotali, AValueThatCannotBeReadChangesNothingAndNamesLineAndField) {
    // Read line by line, and within a line discount, unit price, quantity, rate.
    struct Case {
        std::vector<DocumentoLineTexts> lines;
        int line;
        const char* field;
        const char* named;  // in the warning
    };
    const Case cases[] = {
        {document({line("1", "10"), line("2", "5", "", "22%")}), 2, "PercIva02", "l'aliquota IVA della linea 2"},
        {document({line("1.5", "10", "abc")}), 1, "PercSconto01", "la percentuale di sconto della linea 1"},
        {document({line("1.5", "10")}), 1, "Quant01", "della linea 1"},
        {document({line("1", "1,,5")}), 1, "PrezzoUni01", "il prezzo unitario della linea 1"},
        {document({line("1", "10"), line("1", "10"), line("1", "10"), line("1", "10"), line("1", "10"), line("1", "10"),
                   line("1", "10"), line("1", "10"), line("1", "10"), line("x", "1")}),
         10, "Quant10", "della linea 10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        const DocumentoTotals t = computeDocumentoTotals(c.lines);
        EXPECT_FALSE(t.ok);
        EXPECT_EQ(t.line, c.line);
        EXPECT_EQ(t.field, QLatin1String(c.field));
        EXPECT_TRUE(t.message.startsWith(QStringLiteral("Attenzione:")));
        EXPECT_TRUE(t.message.contains(QString::fromUtf8(c.named))) << qPrintable(t.message);
        EXPECT_FALSE(t.message.contains(QStringLiteral("archivio")));
        // Nothing to show: no line and no total comes back.
        EXPECT_TRUE(t.lines.empty());
        EXPECT_TRUE(t.totFattura.isEmpty());
    }
}

TEST_P(DocumentoTotali, AmountsNeverTakeAnExponentOrLoseDigits) {
    // Where the usual text does not fit its 15 characters the shortest exact one is
    // written; where none fits, or an exponent would be needed, the totals refuse.
    const DocumentoTotals fits = computeDocumentoTotals(document({line("1", "1234567890123")}));
    ASSERT_TRUE(fits.ok) << qPrintable(fits.message);
    EXPECT_EQ(fits.lines[0].imponibile, QStringLiteral("1234567890123"));
    EXPECT_EQ(fits.totFattura, QStringLiteral("1234567890123"));

    struct Case {
        DocumentoLineTexts in;
        const char* field;
        int line;
    };
    const Case cases[] = {
        {line("1", "1E15"), "Imponibile01", 1},
        {line("100", "99999999999999"), "Imponibile01", 1},
        {line("1", "999999999999999", "", "22"), "PrezzoTot01", 1},
        {line("1", "1E200"), "Imponibile01", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        const DocumentoTotals t = computeDocumentoTotals(document({c.in}));
        EXPECT_FALSE(t.ok);
        EXPECT_EQ(t.field, QLatin1String(c.field));
        EXPECT_EQ(t.line, c.line);
        EXPECT_TRUE(t.message.contains(QStringLiteral("troppo grande"))) << qPrintable(t.message);
    }
    // A document total beyond its field is named as the document's.
    std::vector<DocumentoLineTexts> big;
    for (int i = 0; i < 50; ++i) big.push_back(line("1", "99999999999999"));
    const DocumentoTotals t = computeDocumentoTotals(big);
    EXPECT_FALSE(t.ok);
    EXPECT_EQ(t.line, 0);
    EXPECT_EQ(t.field, QStringLiteral("AllImponibile"));
    EXPECT_TRUE(t.message.contains(QStringLiteral("del documento"))) << qPrintable(t.message);
    EXPECT_FALSE(t.message.contains(QStringLiteral("fattura")));
}
