#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "common/ini_file.h"
#include "common/numbers.h"
#include "common/program_folder.h"
#include "shortdocs/breve_rules.h"
#include "support/test_files.h"

using namespace kv;

namespace {

using S = DocumentoBrowseStep;
using B = DocumentoBrowse;

struct Nav {
    B command;
    const char* position;
    qint64 count;
    S::Outcome outcome;
    qint64 record;
    bool clear;
};

}  // namespace

// The rule table of the four browsing commands, with the order of their tests.
TEST(BreveRules, BrowsingFollowsTheRuleTable) {
    const Nav cases[] = {
        // First and last: any position.
        {B::First, "", 0, S::Empty, 0, false},
        {B::First, "3", 0, S::Empty, 0, false},
        {B::First, "", 7, S::Read, 1, false},
        {B::First, "5", 7, S::Read, 1, false},
        {B::Last, "", 0, S::Empty, 0, false},
        {B::Last, "", 7, S::Read, 7, false},
        {B::Last, "7", 7, S::Read, 7, false},
        // Previous: "1" first, before the archive is looked at.
        {B::Previous, "1", 0, S::Nothing, 0, false},
        {B::Previous, " 1 ", 3, S::Nothing, 0, false},
        {B::Previous, "", 0, S::Empty, 0, false},
        {B::Previous, "2", 0, S::Empty, 0, false},
        {B::Previous, "", 3, S::Read, 1, false},
        {B::Previous, "2", 3, S::Read, 1, false},
        {B::Previous, "3", 3, S::Read, 2, false},
        {B::Previous, "4", 3, S::Read, 3, false},     // one past the end: the last record
        {B::Previous, "5", 3, S::Failure, 0, false},  // further: the archive message
        {B::Previous, "0", 3, S::Failure, 0, false},
        // Next: an empty position counts as 0; no wrap.
        {B::Next, "", 0, S::Empty, 0, true},
        {B::Next, "2", 0, S::Empty, 0, true},
        {B::Next, "", 3, S::Read, 1, false},
        {B::Next, "1", 3, S::Read, 2, false},
        {B::Next, "2", 3, S::Read, 3, false},
        {B::Next, "3", 3, S::Nothing, 0, false},
        {B::Next, "9", 3, S::Nothing, 0, false},
        {B::Next, "1", 1, S::Nothing, 0, false},
        // A position that is not a whole number is the archive failure, never a move.
        {B::Next, "x", 3, S::Failure, 0, false},
        {B::Previous, "x", 3, S::Failure, 0, false},
        // An archive that cannot be counted.
        {B::First, "", -1, S::Failure, 0, false},
    };
    for (const Nav& c : cases) {
        SCOPED_TRACE(std::string("command ") + std::to_string(static_cast<int>(c.command)) + " at \"" + c.position +
                     "\" of " + std::to_string(c.count));
        const S s = breveBrowseStep(c.command, QString::fromUtf8(c.position), c.count);
        EXPECT_EQ(s.outcome, c.outcome);
        if (c.outcome == S::Read) EXPECT_EQ(s.record, c.record);
        EXPECT_EQ(s.clearPosition, c.clear);
    }
}

TEST(BreveRules, NumberingStartAsTheDialogKeepsIt) {
    // The dialog keeps whole numbers of at most five digits.
    const std::pair<const char*, const char*> dialog[] = {
        {"", "1"}, {"abc", "1"}, {"12,6", "13"}, {"99999", "99999"}, {"100000", "1"}, {"007", "7"}, {"0", "0"},
    };
    for (const auto& [in, out] : dialog)
        EXPECT_EQ(normalizzaBreveInizio(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

TEST(BreveRules, NumerazioneIniHoldsTheIssuerAndTheStarts) {
    QTemporaryDir dir;
    ProgramFolder::set(dir.path());
    const BreveTwin& p = breveTwin(BreveKind::Preventivo);
    const BreveTwin& d = breveTwin(BreveKind::DDT);
    // Nothing there: every value is empty.
    const QHash<QString, QString> none = readBreveIssuer().value();
    EXPECT_EQ(none.size(), 13);
    for (const QString& v : none) EXPECT_TRUE(v.isEmpty());
    EXPECT_EQ(readBreveInizio(p), QString());

    QHash<QString, QString> values;
    values.insert(QStringLiteral("Ditta"), QStringLiteral("  Officina\r\nRossi  "));
    values.insert(QStringLiteral("PercIva"), QStringLiteral("22"));
    ASSERT_TRUE(writeBreveIssuer(values));
    const IniFile ini(breveSettingsFile());
    EXPECT_TRUE(breveSettingsFile().endsWith(QStringLiteral("Numerazione.ini")));
    EXPECT_EQ(ini.readString(QStringLiteral("Ditta Emittente"), QStringLiteral("Nome")),
              QStringLiteral("OfficinaRossi"));
    EXPECT_EQ(ini.readString(QStringLiteral("Ditta Emittente"), QStringLiteral("Aliquota Iva")), QStringLiteral("22"));
    // Every key is written, the empty ones too.
    const QString text = QString::fromUtf8(kvtest::readFile(breveSettingsFile()));
    for (const BreveIssuerKey& k : breveIssuerKeys())
        EXPECT_TRUE(text.contains(k.key + QLatin1Char('='))) << qPrintable(k.key);
    EXPECT_EQ(readBreveIssuer().value().value(QStringLiteral("Ditta")), QStringLiteral("OfficinaRossi"));

    // Each form its own start.
    ASSERT_TRUE(writeBreveInizio(p, QStringLiteral(" 100 ")));
    ASSERT_TRUE(writeBreveInizio(d, QStringLiteral("7\n")));
    EXPECT_EQ(readBreveInizio(p), QStringLiteral("100"));
    EXPECT_EQ(readBreveInizio(d), QStringLiteral("7"));
    EXPECT_EQ(ini.readString(QStringLiteral("Numerazione DDT Brevi"), QStringLiteral("Inizio")), QStringLiteral("7"));
    EXPECT_EQ(readBreveIssuer().value().value(QStringLiteral("Ditta")), QStringLiteral("OfficinaRossi"));
}

TEST(BreveRules, ASettingsFileThatCannotBeWrittenIsReported) {
    QTemporaryDir dir;
    ProgramFolder::set(dir.path());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Numerazione.ini")));  // a folder in its place
    QString error;
    EXPECT_FALSE(writeBreveIssuer({{QStringLiteral("Ditta"), QStringLiteral("X")}}, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(writeBreveInizio(breveTwin(BreveKind::DDT), QStringLiteral("5"), &error));
    EXPECT_TRUE(breveIssuerWriteFailure().contains(QStringLiteral("Numerazione.ini")));
    EXPECT_TRUE(breveInizioWriteFailure().contains(QStringLiteral("Numerazione.ini")));
}

TEST(BreveRules, TheSaveChecksInOrder) {
    for (BreveKind kind : {BreveKind::Preventivo, BreveKind::DDT}) {
        const BreveTwin& t = breveTwin(kind);
        const QString whose = kind == BreveKind::Preventivo ? QStringLiteral("del preventivo")
                                                            : QStringLiteral("del Documento di Trasporto");
        struct Case {
            const char* cliente;
            const char* numero;
            const char* data;
            const char* control;  // failing control; "" none
            const char* inMessage;
        };
        const Case cases[] = {
            {"", "", "", "txtCliente", "ragione sociale del cliente"},
            {"   ", "1", "01/02/2024", "txtCliente", "ragione sociale del cliente"},
            {"Rossi", " ", "", "txtNumFatt", "il numero"},
            {"Rossi", "1", " ", "txtData", "la data"},
            {"Rossi", "1", "31/02/2024", "txtData", "non esiste"},
            {"Rossi", "1", "1/2/24", "txtData", "non esiste"},
            {"Rossi", "1", "1/2/2024", "", ""},
            {"Rossi", "1", "01/02/2024", "", ""},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.cliente) + "|" + c.numero + "|" + c.data);
            const auto text = [&](const QString& control) {
                if (control == QLatin1String("txtCliente")) return QString::fromUtf8(c.cliente);
                if (control == QLatin1String("txtNumFatt")) return QString::fromUtf8(c.numero);
                if (control == QLatin1String("txtData")) return QString::fromUtf8(c.data);
                return QString();
            };
            const BreveRequired* r = firstFailingBreveCheck(t, text);
            if (!*c.control) {
                EXPECT_EQ(r, nullptr);
                continue;
            }
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(r->control, QString::fromUtf8(c.control));
            EXPECT_TRUE(r->message.contains(QString::fromUtf8(c.inMessage))) << qPrintable(r->message);
            if (r->test == BreveRequired::NotBlank && r->control != QLatin1String("txtCliente"))
                EXPECT_TRUE(r->message.contains(whose));
        }
    }
}

// Leaving an amount field: the normalisation table, and nothing ever emptied or
// set to "0,00" in place of what the user typed.
TEST(BreveRules, LeavingAnAmountField) {
    using F = BreveAmount;
    struct Case {
        F family;
        const char* text;
        AmountCheck::Status status;
        const char* result;
    };
    const Case cases[] = {
        // Price: two decimals at least, four at most.
        {F::Prezzo, "12", AmountCheck::Ok, "12,00"},
        {F::Prezzo, "3,14159", AmountCheck::Ok, "3,1416"},
        {F::Prezzo, "2,5", AmountCheck::Ok, "2,50"},
        {F::Prezzo, "1234,5", AmountCheck::Ok, "1234,50"},
        {F::Prezzo, "1,005", AmountCheck::Ok, "1,005"},
        {F::Prezzo, ",5", AmountCheck::Ok, "0,50"},
        {F::Prezzo, "5,", AmountCheck::Ok, "5,00"},
        {F::Prezzo, ",", AmountCheck::Ok, "0,00"},
        {F::Prezzo, "0,00004", AmountCheck::Ok, "0,00"},
        {F::Prezzo, "0,00005", AmountCheck::Ok, "0,0001"},
        {F::Prezzo, "1,00005", AmountCheck::Ok, "1,0001"},
        {F::Prezzo, "-5", AmountCheck::Ok, "-5,00"},
        {F::Prezzo, "-2,5", AmountCheck::Ok, "-2,50"},
        {F::Prezzo, "9999999999", AmountCheck::Ok, "9999999999"},
        {F::Prezzo, "", AmountCheck::Ok, ""},
        {F::Prezzo, "   ", AmountCheck::Ok, ""},
        {F::Prezzo, "1,2,3", AmountCheck::Unreadable, "1,2,3"},
        {F::Prezzo, "1.5", AmountCheck::Unreadable, "1.5"},
        {F::Prezzo, "abc", AmountCheck::Unreadable, "abc"},
        {F::Prezzo, "2E15", AmountCheck::TooLarge, "2E15"},
        // Quantity, discount, rate: the shortest text, no decimals added.
        {F::Quant, "12", AmountCheck::Ok, "12"},
        {F::Quant, "3,14159", AmountCheck::Ok, "3,1416"},
        {F::Quant, "2,50", AmountCheck::Ok, "2,5"},
        {F::Quant, "1234,5", AmountCheck::Ok, "1234,5"},
        {F::Quant, ",5", AmountCheck::Ok, "0,5"},
        {F::Quant, "5,", AmountCheck::Ok, "5"},
        {F::Quant, ",", AmountCheck::Ok, "0"},
        {F::Quant, "0,00005", AmountCheck::Ok, "0,0001"},
        {F::Quant, "1000", AmountCheck::Ok, "1000"},
        {F::Quant, "1000,00", AmountCheck::Ok, "1000"},
        {F::Quant, "   ", AmountCheck::Ok, "   "},
        {F::Quant, "1,2,3", AmountCheck::Unreadable, "1,2,3"},
        {F::Quant, "123456,5", AmountCheck::TooLarge, "123456,5"},
        {F::PercSconto, "22,00", AmountCheck::Ok, "22"},
        {F::PercSconto, "x", AmountCheck::Unreadable, "x"},
        {F::PercIva, "22,00", AmountCheck::Ok, "22"},
        {F::PercIva, "22.5", AmountCheck::Unreadable, "22.5"},
        {F::PercIva, "", AmountCheck::Ok, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.family)) + " \"" + c.text + "\"");
        const AmountCheck r = leaveBreveAmount(c.family, QString::fromUtf8(c.text));
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.text, QString::fromUtf8(c.result));
    }
    // The warnings name the field and the line, as the form captions them; the
    // rules take their record fields' capacities.
    EXPECT_EQ(breveAmountFieldName(F::Prezzo, 7), QStringLiteral("Prezzo della linea 7"));
    EXPECT_EQ(breveAmountFieldName(F::PercIva, 7), QStringLiteral("IVA"));
    EXPECT_TRUE(breveAmountRule(F::Prezzo).line);
    EXPECT_EQ(breveAmountRule(F::Prezzo).column, QStringLiteral("Prezzo"));
    EXPECT_FALSE(breveAmountRule(F::PercIva).line);
    EXPECT_EQ(breveAmountRule(F::PercIva).column, QStringLiteral("PercIva"));
    const RecordLayout& l = breveLayout(BreveKind::DDT);
    EXPECT_EQ(breveAmountRule(F::Prezzo).capacity, l.at(l.require(QStringLiteral("Prezzo07"))).capacity);
    EXPECT_EQ(breveAmountRule(F::PercIva).capacity, l.at(l.require(QStringLiteral("PercIva"))).capacity);
    // Rounding works on the double: with two decimals 2,675 gives 2,67.
    EXPECT_EQ(NormalizzaImporto(QStringLiteral("2,675"), 2), QStringLiteral("2,67"));
    EXPECT_EQ(NormalizzaImporto(QStringLiteral("0,125"), 2), QStringLiteral("0,13"));
}

TEST(BreveRules, TypingInAnAmountField) {
    using F = BreveAmount;
    const QStringList totals = {"txtTotImponibile", "txtTotImposta", "txtTotIva", "txtTotEsente", "txtTotFattura"};
    EXPECT_EQ(breveAmountClears(F::Quant, 30), QStringList{"txtImporto30"} + totals);
    EXPECT_EQ(breveAmountClears(F::Prezzo, 2), QStringList{"txtImporto02"} + totals);
    EXPECT_EQ(breveAmountClears(F::PercSconto, 10), QStringList{"txtImporto10"} + totals);
    EXPECT_EQ(breveAmountClears(F::PercIva, 1), totals);
    EXPECT_EQ(breveAmountEnterTarget(F::Quant, 7), QStringLiteral("txtCodice07"));
    EXPECT_EQ(breveAmountEnterTarget(F::Prezzo, 7), QStringLiteral("txtPercSconto07"));
    EXPECT_EQ(breveAmountEnterTarget(F::PercSconto, 30), QStringLiteral("chkEs30"));
    EXPECT_EQ(breveAmountEnterTarget(F::PercIva, 1), QStringLiteral("txtNote"));
}
