#include "registries/magazzino_prices.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <clocale>
#include <string>

#include "common/program_folder.h"
#include "registries/magazzino_record.h"
#include "support/test_files.h"

using namespace kv;

namespace {

// Runs each table twice: under the locale the tests start with, and under a
// desktop locale that writes the decimal comma.
class MagazzinoPrices : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        saved_ = std::setlocale(LC_ALL, nullptr);
        if (std::string(GetParam()).empty()) return;
        for (const char* name : {"it_IT.UTF-8", "it_IT.utf8", "de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"})
            if (std::setlocale(LC_ALL, name) && std::string(std::localeconv()->decimal_point) == ",") return;
        std::setlocale(LC_ALL, saved_.c_str());
        GTEST_SKIP() << "No comma-decimal locale is installed: the tables ran only "
                        "under the starting locale.";
    }
    void TearDown() override { std::setlocale(LC_ALL, saved_.c_str()); }

private:
    std::string saved_;
};

// The amounts of a card, named as their fields: giacenza, sottoscorta, costo,
// valore, prezzo, percIva, prezzoConIva.
ArticleAmounts amounts(const char* g, const char* s, const char* c, const char* v, const char* p, const char* r,
                       const char* pci) {
    return {QString::fromLatin1(g), QString::fromLatin1(s), QString::fromLatin1(c),  QString::fromLatin1(v),
            QString::fromLatin1(p), QString::fromLatin1(r), QString::fromLatin1(pci)};
}

std::string show(const ArticleAmounts& a) {
    return QStringList{a.giacenza, a.sottoscorta, a.costo, a.valore, a.prezzo, a.percIva, a.prezzoConIva}
        .join(QLatin1Char('|'))
        .toStdString();
}

struct RuleCase {
    ArticleAmounts given;
    ArticleRuleResult::Status status;
    const char* field;     // the failing field, for a failure
    ArticleAmounts after;  // Done: the texts afterwards
};

void expectRule(ArticleRuleResult (*rule)(const ArticleAmounts&), const RuleCase& c) {
    SCOPED_TRACE(show(c.given));
    const ArticleRuleResult r = rule(c.given);
    EXPECT_EQ(r.status, c.status);
    if (c.status == ArticleRuleResult::Done) {
        EXPECT_EQ(show(r.amounts), show(c.after));
        EXPECT_TRUE(r.field.isEmpty());
    } else {
        EXPECT_EQ(r.field, QLatin1String(c.field));
        EXPECT_EQ(show(r.amounts), show(c.given));  // a failure changes nothing
    }
}

constexpr auto Done = ArticleRuleResult::Done;
constexpr auto Unreadable = ArticleRuleResult::Unreadable;
constexpr auto TooLarge = ArticleRuleResult::TooLarge;
const ArticleAmounts none{};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Locale, MagazzinoPrices, ::testing::Values("", "comma"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param).empty() ? std::string("Starting") : std::string("Comma");
                         });

TEST_P(MagazzinoPrices, LeavingAmountAndStockFields) {
    struct Case {
        const char* typed;
        AmountCheck::Status status;
        const char* text;
    };
    const Case amountsLeft[] = {
        {"12", AmountCheck::Ok, "12,00"},
        {",5", AmountCheck::Ok, "0,50"},
        {"3,", AmountCheck::Ok, "3,00"},
        {"1,23456", AmountCheck::Ok, "1,2346"},
        {"1,5", AmountCheck::Ok, "1,50"},
        {"", AmountCheck::Ok, "0,00"},
        {",", AmountCheck::Ok, "0,00"},
        {"  ", AmountCheck::Ok, "0,00"},
        {"abc", AmountCheck::Unreadable, nullptr},
        {"1,2,3", AmountCheck::Unreadable, nullptr},
        {"9999999999999999", AmountCheck::TooLarge, nullptr},
    };
    for (const Case& c : amountsLeft) {
        const AmountCheck r = leaveArticleAmount(QString::fromLatin1(c.typed));
        EXPECT_EQ(r.status, c.status) << c.typed;
        if (c.text) EXPECT_EQ(r.text.toStdString(), c.text) << c.typed;
    }
    const Case stockLeft[] = {
        {"", AmountCheck::Ok, "0"},
        {"12", AmountCheck::Ok, "12"},
        {"2,6", AmountCheck::Ok, "3"},
        {"2,5", AmountCheck::Ok, "3"},
        {"-2,5", AmountCheck::Ok, "-3"},
        {"-3", AmountCheck::Ok, "-3"},
        {",", AmountCheck::Ok, "0"},
        {"2,4", AmountCheck::Ok, "2"},
        {"1E3", AmountCheck::Ok, "1000"},
        {"abc", AmountCheck::Unreadable, nullptr},
        {"2.5", AmountCheck::Unreadable, nullptr},
        {"1E20", AmountCheck::TooLarge, nullptr},
    };
    for (const Case& c : stockLeft) {
        const AmountCheck r = leaveStockField(QString::fromLatin1(c.typed));
        EXPECT_EQ(r.status, c.status) << c.typed;
        if (c.text) EXPECT_EQ(r.text.toStdString(), c.text) << c.typed;
    }
}

TEST_P(MagazzinoPrices, CalcolaGivesThePriceWithVat) {
    const RuleCase cases[] = {
        {amounts("", "", "", "", "10", "22,00", ""), Done, nullptr, amounts("", "", "", "", "10", "22,00", "12,20")},
        {amounts("", "", "", "", "10,00", "22,00", "99"), Done, nullptr,
         amounts("", "", "", "", "10,00", "22,00", "12,20")},
        {amounts("", "", "", "", "", "", ""), Done, nullptr, amounts("", "", "", "", "0,00", "0", "0,00")},
        {amounts("", "", "", "", "10", "", ""), Done, nullptr, amounts("", "", "", "", "10", "0", "10,00")},
        {amounts("", "", "", "", "8,2", "22", ""), Done, nullptr, amounts("", "", "", "", "8,2", "22", "10,00")},
        {amounts("", "", "", "", "100", "4,00", ""), Done, nullptr, amounts("", "", "", "", "100", "4,00", "104,00")},
        {amounts("", "", "", "", "-10", "22,00", ""), Done, nullptr, amounts("", "", "", "", "-10", "22,00", "-12,20")},
        {amounts("", "", "", "", "2,675", "0", ""), Done, nullptr, amounts("", "", "", "", "2,675", "0", "2,67")},
        {amounts("", "", "", "", "abc", "22,00", ""), Unreadable, "Prezzo", none},
        {amounts("", "", "", "", "10", "x", ""), Unreadable, "PercIva", none},
        {amounts("", "", "", "", "10", "22,00", "1,2,3"), Unreadable, "Prezzo_con_Iva", none},
        {amounts("", "", "", "", "999999999999999", "22,00", ""), TooLarge, "Prezzo_con_Iva", none},
    };
    for (const RuleCase& c : cases) expectRule(calcolaPrezzoConIva, c);
}

TEST_P(MagazzinoPrices, ScorporaGivesThePriceWithoutVat) {
    const RuleCase cases[] = {
        {amounts("", "", "", "", "", "22,00", "122"), Done, nullptr, amounts("", "", "", "", "100,00", "22", "122")},
        {amounts("", "", "", "", "7", "22,00", "10,00"), Done, nullptr, amounts("", "", "", "", "8,20", "22", "10,00")},
        {amounts("", "", "", "", "", "5,00", "10,5"), Done, nullptr, amounts("", "", "", "", "10,00", "5", "10,5")},
        {amounts("", "", "", "", "1", "", ""), Done, nullptr, amounts("", "", "", "", "0,00", "0", "0,00")},
        {amounts("", "", "", "", "", "", "12,34"), Done, nullptr, amounts("", "", "", "", "12,34", "0", "12,34")},
        {amounts("", "", "", "", "", "-100", "10"), Unreadable, "PercIva", none},
        {amounts("", "", "", "", "", "a", "10"), Unreadable, "PercIva", none},
        {amounts("", "", "", "", "", "22,00", "x"), Unreadable, "Prezzo_con_Iva", none},
    };
    for (const RuleCase& c : cases) expectRule(scorporaIva, c);
}

TEST_P(MagazzinoPrices, CalcolaValoreGivesTheStockValue) {
    const RuleCase cases[] = {
        {amounts("4", "", "2,50", "", "", "", ""), Done, nullptr, amounts("4", "", "2,50", "10,00", "", "", "")},
        {amounts("", "", "", "", "", "", ""), Done, nullptr, amounts("0", "", "0,00", "0,00", "", "", "")},
        {amounts("-3", "", "2,5", "1", "", "", ""), Done, nullptr, amounts("-3", "", "2,5", "-7,50", "", "", "")},
        {amounts("2,5", "", "3", "", "", "", ""), Done, nullptr, amounts("2,5", "", "3", "7,50", "", "", "")},
        // The value typed is replaced, whatever it holds.
        {amounts("1", "", "1", "junk", "", "", ""), Done, nullptr, amounts("1", "", "1", "1,00", "", "", "")},
        {amounts("1", "", "x", "", "", "", ""), Unreadable, "Costo", none},
        {amounts("y", "", "1", "", "", "", ""), Unreadable, "Giacenza", none},
        {amounts("99999", "", "999999999999", "", "", "", ""), TooLarge, "Valore", none},
    };
    for (const RuleCase& c : cases) expectRule(calcolaValore, c);
}

TEST_P(MagazzinoPrices, SaveFillsDefaultsRecomputesAndKeepsWhatWasTyped) {
    const RuleCase cases[] = {
        // A new card with every amount empty.
        {amounts("", "", "", "", "", "", ""), Done, nullptr, amounts("0", "0", "0,00", "0,00", "0,00", "0", "0,00")},
        // Only the price with VAT typed: the price is worked out, the gross kept.
        {amounts("0", "0", "0,00", "0,00", "0,00", "22,00", "122,00"), Done, nullptr,
         amounts("0", "0", "0,00", "0,00", "100,00", "22,00", "122,00")},
        {amounts("", "", "", "", "", "22,00", "10,01"), Done, nullptr,
         amounts("0", "0", "0,00", "0,00", "8,20", "22,00", "10,01")},
        {amounts("", "", "", "", "", "", "12,345"), Done, nullptr,
         amounts("0", "0", "0,00", "0,00", "12,35", "0", "12,35")},
        // A price given: the price with VAT follows it.
        {amounts("", "", "", "", "10", "22,00", "999"), Done, nullptr,
         amounts("0", "0", "0,00", "0,00", "10,00", "22,00", "12,20")},
        {amounts("", "", "", "", "1,23456", "22,00", ""), Done, nullptr,
         amounts("0", "0", "0,00", "0,00", "1,2346", "22,00", "1,51")},
        // Stock and minimum stock whole; the value from cost and stock.
        {amounts("2,6", "", "2,50", "99", "", "", ""), Done, nullptr,
         amounts("3", "0", "2,50", "7,50", "0,00", "0", "0,00")},
        {amounts("4", "5", "2,5", "", "", "", ""), Done, nullptr,
         amounts("4", "5", "2,50", "10,00", "0,00", "0", "0,00")},
        {amounts("-2,5", "1", "2", "", "", "", ""), Done, nullptr,
         amounts("-3", "1", "2,00", "-6,00", "0,00", "0", "0,00")},
        {amounts("1", "", "1,23456", "", "", "", ""), Done, nullptr,
         amounts("1", "0", "1,2346", "1,23", "0,00", "0", "0,00")},
        // Texts that are not numbers are refused, in the order of the card.
        {amounts("abc", "x", "", "", "", "", ""), Unreadable, "Giacenza", none},
        {amounts("1", "1.5", "", "", "", "", ""), Unreadable, "Sottoscorta", none},
        {amounts("1", "1", "a", "", "", "", ""), Unreadable, "Costo", none},
        {amounts("1", "1", "1", "x", "", "", ""), Unreadable, "Valore", none},
        {amounts("1", "1", "1", "1", "p", "", ""), Unreadable, "Prezzo", none},
        {amounts("1", "1", "1", "1", "1", "iva", ""), Unreadable, "PercIva", none},
        {amounts("1", "1", "1", "1", "1", "22", "1,,0"), Unreadable, "Prezzo_con_Iva", none},
        // Results that their fields cannot hold.
        {amounts("999999999999999", "", "2", "", "", "", ""), TooLarge, "Valore", none},
        {amounts("", "", "", "", "", "22,000", ""), TooLarge, "PercIva", none},
    };
    for (const RuleCase& c : cases) expectRule(prepareArticleSave, c);
}

TEST_P(MagazzinoPrices, StockDialogTotal) {
    struct Case {
        StockChange change;
        const char *giacenza, *aggiunta, *totale;
        StockTotal::Status status;
        const char* control;
        const char *g, *a, *t;  // Done: the three texts afterwards
    };
    const auto add = StockChange::Add, sub = StockChange::Subtract;
    const Case cases[] = {
        {add, "5", "3", "5", StockTotal::Done, nullptr, "5", "3", "8"},
        {sub, "2", "5", "2", StockTotal::Done, nullptr, "2", "5", "-3"},
        {add, "", "", "", StockTotal::Done, nullptr, "0", "0", "0"},
        {sub, "2,5", "1", "2,5", StockTotal::Done, nullptr, "2,5", "1", "1,5"},
        {add, "0,1", "0,2", "", StockTotal::Done, nullptr, "0,1", "0,2", "0,3"},
        {add, "x", "1", "7", StockTotal::Unreadable, "txtGiacenza", "x", "1", "7"},
        {sub, "4", "1.5", "4", StockTotal::Unreadable, "txtAggiunta", "4", "1.5", "4"},
        {add, "999999999999999", "1", "9", StockTotal::TooLarge, "txtTotale", "999999999999999", "1", "9"},
        {sub, "-99999999999999", "1", "9", StockTotal::TooLarge, "txtTotale", "-99999999999999", "1", "9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.giacenza) + " " + c.aggiunta);
        const StockTotal t = stockTotal(c.change, QString::fromLatin1(c.giacenza), QString::fromLatin1(c.aggiunta),
                                        QString::fromLatin1(c.totale));
        EXPECT_EQ(t.status, c.status);
        EXPECT_EQ(t.control, QLatin1String(c.control));
        EXPECT_EQ(t.giacenza, QLatin1String(c.g));
        EXPECT_EQ(t.aggiunta, QLatin1String(c.a));
        EXPECT_EQ(t.totale, QLatin1String(c.t));
        EXPECT_EQ(stockTotalWarning(c.change, t).isEmpty(), t.ok());
    }
}

TEST(MagazzinoPricesText, WarningsNameTheCommandOrTheField) {
    ArticleRuleResult r = calcolaPrezzoConIva(amounts("", "", "", "", "x", "22", ""));
    EXPECT_EQ(articleRuleWarning(ArticleCommand::Calcola, r),
              QString::fromUtf8("Attenzione: valori non validi.\r\n\r\nInserire "
                                "correttamente il prezzo e l'aliquota IVA "
                                "prima di premere il pulsante Calcola."));
    r = scorporaIva(amounts("", "", "", "", "", "22", "x"));
    EXPECT_EQ(articleRuleWarning(ArticleCommand::Scorpora, r),
              QString::fromUtf8("Attenzione: valori non validi.\r\n\r\nInserire correttamente "
                                "il prezzo IVA inclusa e "
                                "l'aliquota IVA prima di premere il pulsante Scorpora."));
    r = prepareArticleSave(amounts("", "dieci", "", "", "", "", ""));
    EXPECT_EQ(articleRuleWarning(ArticleCommand::Salva, r),
              QString::fromUtf8("Attenzione: il valore indicato nel campo Avviso sottoscorta "
                                "non \u00e8 un numero "
                                "valido.\n\r\n\rIndicare un numero intero, ad esempio 12."));
    r = calcolaValore(amounts("1", "", "uno", "", "", "", ""));
    EXPECT_TRUE(articleRuleWarning(ArticleCommand::Valore, r).contains(QStringLiteral("campo Costo non")));
    r = prepareArticleSave(amounts("", "", "", "", "", "", "1,2,3"));
    EXPECT_TRUE(articleRuleWarning(ArticleCommand::Salva, r).contains(QStringLiteral("campo Prezzo con IVA non")));
    r = prepareArticleSave(amounts("999999999999999", "", "2", "", "", "", ""));
    EXPECT_EQ(articleRuleWarning(ArticleCommand::Salva, r),
              QString::fromUtf8("Attenzione: il valore del campo Valore (costo x giacenza) non "
                                "pu\u00f2 essere "
                                "archiviato perch\u00e9 supera i 15 caratteri disponibili."));
    EXPECT_TRUE(articleRuleWarning(ArticleCommand::Salva, prepareArticleSave(none)).isEmpty());
    const StockTotal t = stockTotal(StockChange::Subtract, QStringLiteral("1"), QStringLiteral("x"), QString());
    EXPECT_TRUE(
        stockTotalWarning(StockChange::Subtract, t).contains(QString::fromUtf8("campo Quantit\u00e0 da sottrarre")));
    EXPECT_EQ(stockChangeLabel(StockChange::Add), QString::fromUtf8("Quantit\u00e0 da aggiungere:"));
}

TEST(MagazzinoPricesText, VatRatesFromTheSettingsWithTheirDefaults) {
    QTemporaryDir dir;
    ProgramFolder::set(dir.path());
    const QString ini = dir.filePath(QStringLiteral("Dorvessa.ini"));
    EXPECT_EQ(articleVatRates(),
              (QStringList{QStringLiteral("22,00"), QStringLiteral("10,00"), QStringLiteral("5,00")}));
    kvtest::writeFile(ini, "[Altro]\r\nAliquota 1=4,00\r\n");
    EXPECT_EQ(articleVatRates(),
              (QStringList{QStringLiteral("22,00"), QStringLiteral("10,00"), QStringLiteral("5,00")}));
    kvtest::writeFile(ini,
                      "[Aliquote IVA]\r\nAliquota 1=0,00\r\nAliquota "
                      "2=0,00\r\nAliquota 3=0,00\r\n");
    EXPECT_EQ(articleVatRates(),
              (QStringList{QStringLiteral("22,00"), QStringLiteral("10,00"), QStringLiteral("5,00")}));
    kvtest::writeFile(ini,
                      "[Aliquote IVA]\r\nAliquota 1= 4,00 \r\nAliquota "
                      "2=4,00\r\nAliquota 3=\r\n");
    EXPECT_EQ(articleVatRates(), (QStringList{QStringLiteral("4,00"), QStringLiteral("4,00"), QStringLiteral("5,00")}));
}
