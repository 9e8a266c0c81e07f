#include <gtest/gtest.h>

#include "einvoice/xml/invoice_check.h"
#include "einvoice/xml/vat_summary.h"
#include "einvoice_xml/invoice_samples.h"

using namespace kv::einvoice;
using kvtest::baseInvoice;

namespace {

// A used line whose results are given as texts, as the totals command leaves them.
void resultLine(InvoiceData& d, int k, const QString& taxable, const QString& rate, const QString& nature = {}) {
    InvoiceLine& l = d.line(k);
    l.quant.text = QStringLiteral("1,00");
    l.descBene.text = QStringLiteral("Voce %1").arg(k);
    l.prezzoUni.text = taxable;
    l.percSconto.text.clear();
    l.imponibile.text = taxable;
    l.percIva.text = rate;
    l.esenz.text = nature;
    l.prezzoTot.text = taxable;
}

// The summary command's run of the check: the rows, taxes and the two totals.
CheckResult summaryCommand(const InvoiceData& d, const VatRates& rates = VatRates()) {
    return checkInvoice(d, rates, CheckMode::SummaryCommand);
}

InvoiceData linesOnly(std::initializer_list<std::tuple<const char*, const char*, const char*>> lines) {
    InvoiceData d = baseInvoice();
    int k = 0;
    for (const auto& [taxable, rate, nature] : lines)
        resultLine(d, ++k, QString::fromUtf8(taxable), QString::fromUtf8(rate), QString::fromUtf8(nature));
    return d;
}

TEST(VatSummary, RunningSumsOfTheLinesBeforeAFailure) {
    // Lines 1 to 6 of the worked example; line 7 then fails on its description, so
    // the rows show the sums as the line steps wrote them.
    InvoiceData d = linesOnly({{"100,00", "22,00", ""},
                               {"50,50", "22,00", ""},
                               {"12,3456", "", "N2.2"},
                               {"0,1000", "", "N2.2"},
                               {"7,50", "10,00", ""},
                               {"12,50", "10,00", ""},
                               {"1,00", "5,00", ""}});
    d.line(7).descBene.text = QStringLiteral("   ");
    const CheckResult r = checkInvoice(d, VatRates());
    ASSERT_FALSE(r.ok);
    EXPECT_EQ(r.fieldId, QStringLiteral("txtDescBene07"));
    EXPECT_EQ(r.line, 7);
    EXPECT_EQ(r.section, 3);
    EXPECT_FALSE(r.summary.complete);
    EXPECT_EQ(r.summary.rates[0].taxable, QStringLiteral("150,5"));
    EXPECT_EQ(r.summary.natures[2].taxable, QStringLiteral("12,4456"));
    EXPECT_EQ(r.summary.rates[1].taxable, QStringLiteral("20"));
    EXPECT_EQ(r.summary.rates[2].taxable, QString());
    EXPECT_EQ(r.summary.rates[0].tax, QString());
    EXPECT_EQ(r.summary.rates[0].rate, QStringLiteral("22,00"));

    // The first line alone keeps its own text.
    d = linesOnly({{"100,00", "22,00", ""}, {"5,00", "10,00", ""}});
    d.line(2).descBene.text.clear();
    EXPECT_EQ(checkInvoice(d, VatRates()).summary.rates[0].taxable, QStringLiteral("100,00"));
}

TEST(VatSummary, TaxesTotalsAndRounding) {
    struct Case {
        const char* name;
        InvoiceData d;
        // rate rows 1-3: taxable / tax; then the totals
        const char* rows[6];
        const char* totalTaxable;
        const char* totalTax;
    };
    const Case cases[] = {
        {"tax rounded from 27,159",
         linesOnly({{"123,45", "22,00", ""}}),
         {"123,45", "27,16", "", "", "", ""},
         "123,45",
         "27,16"},
        {"taxes and their total rounded apart",
         linesOnly({{"10,02", "22,00", ""}, {"10,04", "10,00", ""}}),
         {"10,02", "2,20", "10,04", "1,00", "", ""},
         "20,06",
         "3,21"},
        {"sums of four decimals",
         linesOnly({{"0,1000", "22,00", ""}, {"0,2000", "22,00", ""}}),
         {"0,30", "0,07", "", "", "", ""},
         "0,30",
         "0,07"},
        // The tie 1,005 is decided on the value at extended precision, which lies below it.
        {"a tie decided on the stored value",
         linesOnly({{"10,05", "10,00", ""}}),
         {"", "", "10,05", "1,00", "", ""},
         "10,05",
         "1,00"},
        // A row whose lines exist keeps its amounts, also when they come to 0,00.
        {"a tax that rounds to zero",
         linesOnly({{"0,02", "22,00", ""}}),
         {"0,02", "0,00", "", "", "", ""},
         "0,02",
         "0,00"},
        {"amounts that cancel",
         linesOnly({{"5,00", "22,00", ""}, {"10,00", "10,00", ""}, {"-10,00", "10,00", ""}}),
         {"5,00", "1,10", "0,00", "0,00", "", ""},
         "5,00",
         "1,10"},
        // Negative amounts round symmetrically.
        {"negative amounts",
         linesOnly({{"-2,344", "22,00", ""}, {"-10", "10,00", ""}}),
         {"-2,34", "-0,52", "-10,00", "-1,00", "", ""},
         "-12,34",
         "-1,52"},
        {"only exempt lines",
         linesOnly({{"100,00", "", "N4"}, {"0,004", "", "N1"}}),
         {"", "", "", "", "", ""},
         "100,00",
         "0,00"},
    };
    for (const Case& c : cases) {
        const CheckResult sc = summaryCommand(c.d);
        ASSERT_TRUE(sc.ok) << c.name << ": " << sc.message.toStdString();
        EXPECT_TRUE(sc.message.isEmpty());
        const VatSummary& s = sc.summary;
        EXPECT_TRUE(s.complete && s.totalsComputed) << c.name;
        for (int j = 0; j < 3; ++j) {
            EXPECT_EQ(s.rates[j].taxable, QString::fromUtf8(c.rows[2 * j])) << c.name << " rate " << j + 1;
            EXPECT_EQ(s.rates[j].tax, QString::fromUtf8(c.rows[2 * j + 1])) << c.name << " rate " << j + 1;
        }
        EXPECT_EQ(s.totalTaxable, QString::fromUtf8(c.totalTaxable)) << c.name;
        EXPECT_EQ(s.totalTax, QString::fromUtf8(c.totalTax)) << c.name;
        // The data check builds the same rows, without the totals.
        const CheckResult r = checkInvoice(c.d, VatRates());
        ASSERT_TRUE(r.ok) << c.name << ": " << r.message.toStdString();
        EXPECT_FALSE(r.summary.totalsComputed) << c.name;
        for (int j = 0; j < 3; ++j) {
            EXPECT_EQ(r.summary.rates[j].taxable, s.rates[j].taxable) << c.name;
            EXPECT_EQ(r.summary.rates[j].tax, s.rates[j].tax) << c.name;
        }
    }
}

TEST(VatSummary, NatureRowsKeepASmallAmount) {
    const CheckResult r = summaryCommand(linesOnly({{"100,00", "", "N4"}, {"0,004", "", "N1"}}));
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    const VatSummary& s = r.summary;
    EXPECT_EQ(s.natures[0].taxable, QStringLiteral("0,00"));
    EXPECT_EQ(s.natures[0].lines, 1);
    EXPECT_EQ(s.natures[9].taxable, QStringLiteral("100,00"));
    for (int k : {1, 2, 3, 10, 20}) EXPECT_EQ(s.natures[k].taxable, QString()) << k;
    EXPECT_EQ(s.documentTotal, QStringLiteral("207,40"));
}

TEST(VatSummary, EveryLineFallsInExactlyOneRow) {
    // A rate typed without decimals is the configured rate of the same value.
    CheckResult r = summaryCommand(linesOnly({{"10,00", "22", ""}, {"10,00", " 22,0 ", ""}}));
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    VatSummary s = r.summary;
    EXPECT_EQ(s.rates[0].taxable, QStringLiteral("20,00"));
    EXPECT_EQ(s.rates[0].lines, 2);

    // Two equal configured rates: the line counts once, in the first.
    VatRates twice;
    twice.rate = {QStringLiteral("22,00"), QStringLiteral("10,00"), QStringLiteral("10,00")};
    r = summaryCommand(linesOnly({{"30,00", "10,00", ""}}), twice);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    s = r.summary;
    EXPECT_EQ(s.rates[1].taxable, QStringLiteral("30,00"));
    EXPECT_EQ(s.rates[2].taxable, QString());
    EXPECT_EQ(s.rates[2].lines, 0);

    struct Refused {
        const char* name;
        InvoiceData d;
        const char* message;
        const char* field;
        int line;
        bool unreadable = false;  // a value that cannot be read: the form is left as it was
    };
    const Refused refused[] = {
        {"rate not configured", linesOnly({{"10,00", "22,00", ""}, {"5,00", "4,00", ""}}),
         "Attenzione: l'aliquota IVA della linea 2 non corrisponde a nessuna delle aliquote IVA impostate.",
         "txtPercIva02", 2},
        // 5,5 % is no configured 5 %: a rate compared by its whole part, or rounded,
        // would put the line into the 5 % row.
        {"rate differing from a configured one after the comma",
         linesOnly({{"10,00", "22,00", ""}, {"5,00", "5,50", ""}}),
         "Attenzione: l'aliquota IVA della linea 2 non corrisponde a nessuna delle aliquote IVA impostate.",
         "txtPercIva02", 2},
        {"rate differing from a configured one in its second decimal", linesOnly({{"5,00", "10,01", ""}}),
         "Attenzione: l'aliquota IVA della linea 1 non corrisponde a nessuna delle aliquote IVA impostate.",
         "txtPercIva01", 1},
        {"rate and nature", linesOnly({{"10,00", "22,00", "N4"}}),
         "Attenzione: la linea 1 indica sia l'aliquota IVA sia la natura della non imponibilità: indicarne una sola.",
         "txtPercIva01", 1},
        {"rate zero", linesOnly({{"10,00", "22,00", ""}, {"3,00", "0,00", ""}}),
         "Attenzione: la linea 2 ha l'aliquota IVA zero: cancellarla e indicare la natura della non imponibilità.",
         "txtPercIva02", 2},
        {"neither", linesOnly({{"10,00", "22,00", ""}, {"3,00", "", ""}}),
         "Attenzione: è obbligatorio indicare la natura della non imponibilità per i beni e servizi a cui non si "
         "applica l'IVA.",
         "txtEsenz02", 2},
        {"unknown nature", linesOnly({{"10,00", "", "N2"}}),
         "Attenzione: la natura della non imponibilità della linea 1 non è valida.", "txtEsenz01", 1},
        {"nature in lower case", linesOnly({{"10,00", "", "n4"}}),
         "Attenzione: la natura della non imponibilità della linea 1 non è valida.", "txtEsenz01", 1},
        {"unreadable rate", linesOnly({{"10,00", "22%", ""}}),
         "Attenzione: il campo \"% IVA\" della linea 1 non contiene un numero valido (\"22%\").", "txtPercIva01", 1,
         true},
        {"unreadable taxable amount",
         [] {
             InvoiceData d = linesOnly({{"10,00", "22,00", ""}, {"12,50", "22,00", ""}});
             d.line(2).imponibile.text = QStringLiteral("12.50");
             return d;
         }(),
         "Attenzione: il campo \"Imponibile\" della linea 2 non contiene un numero valido (\"12.50\").",
         "txtImponibile02", 2, true},
    };
    for (const Refused& c : refused) {
        const CheckResult sc = summaryCommand(c.d);
        EXPECT_FALSE(sc.ok) << c.name;
        EXPECT_EQ(sc.message, QString::fromUtf8(c.message)) << c.name;
        EXPECT_EQ(sc.fieldId, QString::fromUtf8(c.field)) << c.name;
        EXPECT_EQ(sc.line, c.line) << c.name;
        EXPECT_EQ(sc.unreadable, c.unreadable) << c.name;
        // Nothing is summed before every value is read; otherwise the rows hold
        // the lines before the refused one (line 1, where line 2 is refused).
        EXPECT_FALSE(sc.summary.complete) << c.name;
        EXPECT_EQ(sc.summary.hasRows(), !c.unreadable && c.line > 1) << c.name;
        // The data check refuses the same line with the same words.
        const CheckResult r = checkInvoice(c.d, VatRates());
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_EQ(r.message, sc.message) << c.name;
        EXPECT_EQ(r.fieldId, sc.fieldId) << c.name;
        EXPECT_EQ(r.line, c.line) << c.name;
    }
}

TEST(VatSummary, AnUnreadableValueChangesNothing) {
    InvoiceData d = linesOnly({{"10,00", "22,00", ""}, {"5,00", "22,00", ""}});
    d.line(2).quant.text = QStringLiteral("1,2,3");
    d.pecDest.text = QStringLiteral("x@pec.example.it");
    d.chkPecDest.on = true;
    d.chkCodiceDest.on = false;
    const CheckResult r = checkInvoice(d, VatRates(), CheckMode::SummaryCommand);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.unreadable);
    EXPECT_EQ(r.message,
              QString::fromUtf8(
                  "Attenzione: il campo \"Quantità\" della linea 2 non contiene un numero valido (\"1,2,3\")."));
    EXPECT_EQ(r.fieldId, QStringLiteral("txtQuant02"));
    EXPECT_EQ(r.line, 2);
    // Nothing was reset or filled before the value was read.
    EXPECT_FALSE(r.recipientCodeFilled);
}

}  // namespace
