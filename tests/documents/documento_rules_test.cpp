#include <gtest/gtest.h>

#include <QDir>
#include <QHash>
#include <QTemporaryDir>
#include <clocale>
#include <string>

#include "common/archive.h"
#include "common/ini_file.h"
#include "common/program_folder.h"
#include "dialogs/document_number.h"
#include "dialogs/settings_files.h"
#include "documents/documento_rules.h"
#include "einvoice/fattura_imports.h"
#include "einvoice/fattura_settings.h"
#include "support/test_files.h"

using namespace kv;

namespace {

const DocumentoTwin& ddt() { return documentoTwin(DocumentoKind::DDT); }
const DocumentoTwin& pre() { return documentoTwin(DocumentoKind::Preventivi); }

class DocumentoFolder : public ::testing::Test {
protected:
    void SetUp() override { ProgramFolder::set(dir.path()); }
    QString file(const char* name) const { return QDir(dir.path()).filePath(QLatin1String(name)); }
    QTemporaryDir dir;
};

}  // namespace

// ---- Numbering ----

TEST_F(DocumentoFolder, EachFormNumbersFromItsOwnSectionAndArchive) {
    EXPECT_TRUE(readDocumentoInizio(ddt()).value().isEmpty());  // no Kavelto.ini: numbering from 1
    EXPECT_EQ(nextDocumentNumber(readDocumentoInizio(ddt()).value(), 0, ddt().plural).text, QStringLiteral("1"));
    kvtest::writeFile(file("Kavelto.ini"),
                      "[Numerazione Documenti di Trasporto]\r\nInizio=100\r\n"
                      "[numerazione preventivi]\r\ninizio= 7 \r\n"
                      "[Numerazione Schede Lavoro]\r\nInizio=500\r\n");
    EXPECT_EQ(readDocumentoInizio(ddt()), QStringLiteral("100"));
    EXPECT_EQ(readDocumentoInizio(pre()), QStringLiteral("7"));
    // The count is that of the form's own archive.
    Archive a(ddt().archivePath(), documentoLayout());
    for (int i = 0; i < 12; ++i) ASSERT_GT(a.save(0, Record(documentoLayout())), 0);
    Archive b(pre().archivePath(), documentoLayout());
    EXPECT_EQ(nextDocumentNumber(readDocumentoInizio(ddt()).value(), a.count(), ddt().plural).text,
              QStringLiteral("112"));
    EXPECT_EQ(nextDocumentNumber(readDocumentoInizio(pre()).value(), b.count(), pre().plural).text,
              QStringLiteral("7"));
}

// ---- Save ----

TEST(DocumentoSalva, TheFirstBlankRequiredValueIsReported) {
    // A document complete, with a date the save takes, but for the controls named blank.
    auto missing = [](const DocumentoTwin& twin, QHash<QString, QString> blanks) {
        return firstRefusedValue(twin, [&](const QString& control) {
            if (blanks.contains(control)) return blanks.value(control);
            return control == QLatin1String("txtData") ? QStringLiteral("05/03/2026") : QStringLiteral("x");
        });
    };
    struct Case {
        QHash<QString, QString> blank;
        const char* ddt;  // the control reported, null for none
        const char* pre;
    };
    const Case cases[] = {
        {{}, nullptr, nullptr},
        {{{"txtNumero", ""}}, "txtNumero", "txtNumero"},
        {{{"txtData", " \t "}, {"txtCognome", ""}}, "txtData", "txtData"},  // blanks only count as missing
        {{{"txtCausale", ""}}, "txtCausale", nullptr},                      // only the DDT requires the reason
        {{{"txtOggetto", ""}}, nullptr, "txtOggetto"},                      // only the estimate its subject
        {{{"txtPrezzoUni01", ""}, {"txtNome", ""}}, "txtNome", "txtNome"},
        {{{"txtPrezzoUni01", "\r\n"}}, "txtPrezzoUni01", "txtPrezzoUni01"},
        {{{"txtQuant02", ""}, {"txtDescBene50", ""}}, nullptr, nullptr},  // later lines are not examined
    };
    for (const Case& c : cases) {
        for (const auto& [twin, want] : {std::make_pair(&ddt(), c.ddt), std::make_pair(&pre(), c.pre)}) {
            const DocumentoRequired* r = missing(*twin, c.blank);
            EXPECT_EQ(r ? r->control : QString(), QLatin1String(want ? want : "")) << qPrintable(twin->formClass);
        }
    }
}

TEST(DocumentoSalva, ADateThatIsNotDayMonthYearIsRefusedRightAfterTheDatesOwnCheck) {
    // A document complete but for the controls given.
    auto refused = [](const DocumentoTwin& twin, QHash<QString, QString> values) {
        return firstRefusedValue(twin, [&](const QString& control) {
            return values.contains(control) ? values.value(control) : QStringLiteral("x");
        });
    };
    struct Case {
        QHash<QString, QString> values;
        const char* control;  // the control reported, null for none
        bool dateWarning;
    };
    const Case cases[] = {
        {{{"txtData", "05/03/2026"}}, nullptr, false},
        {{{"txtData", "5/3/2026"}}, nullptr, false},
        {{{"txtData", " 29/2/2024 "}}, nullptr, false},  // stored trimmed
        {{{"txtData", "29/02/2026"}}, "txtData", true},  // no such day
        {{{"txtData", "5/3/26"}}, "txtData", true},      // no four-digit year
        {{{"txtData", "05.03.2026"}}, "txtData", true},
        {{{"txtData", "2026-03-05"}}, "txtData", true},
        {{{"txtData", "05/03/2026 10:00"}}, "txtData", true},
        {{{"txtData", "x"}, {"txtNumero", ""}}, "txtNumero", false},  // the number is checked first
        {{{"txtData", ""}}, "txtData", false},                        // blank: the required warning
        {{{"txtData", "x"}, {"txtCognome", ""}}, "txtData", true},    // before the fields after it
    };
    for (const Case& c : cases) {
        for (const DocumentoTwin* twin : {&ddt(), &pre()}) {
            SCOPED_TRACE(qPrintable(twin->formClass + QLatin1Char(' ') + c.values.value("txtData")));
            const DocumentoRequired* r = refused(*twin, c.values);
            EXPECT_EQ(r ? r->control : QString(), QLatin1String(c.control ? c.control : ""));
            if (r) EXPECT_EQ(r->message == documentoDateWarning(), c.dateWarning) << r->message.toStdString();
        }
    }
}

// ---- Browsing ----

TEST(DocumentoSfoglia, FollowsTheCaseTable) {
    using B = DocumentoBrowse;
    using S = DocumentoBrowseStep;
    struct Case {
        B command;
        const char* position;
        qint64 count;
        S::Outcome outcome;
        qint64 record;  // read, and shown as the new position
        bool clear;
    };
    const Case cases[] = {
        // First and last: the position before does not matter.
        {B::First, "", 5, S::Read, 1, false},
        {B::First, "3", 5, S::Read, 1, false},
        {B::First, "abc", 5, S::Read, 1, false},
        {B::Last, "", 5, S::Read, 5, false},
        {B::Last, "abc", 5, S::Read, 5, false},
        {B::Last, "1", 1, S::Read, 1, false},
        // Next.
        {B::Next, "", 5, S::Read, 1, false},
        {B::Next, "0", 5, S::Read, 1, false},
        {B::Next, "1", 5, S::Read, 2, false},
        {B::Next, " 4 ", 5, S::Read, 5, false},
        {B::Next, "5", 5, S::Nothing, 0, false},
        {B::Next, "9", 5, S::Nothing, 0, false},
        {B::Next, "1", 1, S::Nothing, 0, false},
        {B::Next, "abc", 5, S::Failure, 0, false},
        {B::Next, "-2", 5, S::Failure, 0, false},
        // Previous.
        {B::Previous, "1", 5, S::Nothing, 0, false},
        {B::Previous, " 1 ", 5, S::Nothing, 0, false},
        {B::Previous, "", 5, S::Read, 1, false},
        {B::Previous, "2", 5, S::Read, 1, false},
        {B::Previous, "3", 5, S::Read, 2, false},
        {B::Previous, "5", 5, S::Read, 4, false},
        {B::Previous, "6", 5, S::Read, 5, false},
        {B::Previous, "7", 5, S::Failure, 0, false},
        {B::Previous, "0", 5, S::Failure, 0, false},
        {B::Previous, "abc", 5, S::Failure, 0, false},
        // An empty archive.
        {B::First, "3", 0, S::Empty, 0, false},
        {B::Last, "3", 0, S::Empty, 0, false},
        {B::Next, "", 0, S::Empty, 0, true},
        {B::Next, "3", 0, S::Empty, 0, true},
        {B::Next, "abc", 0, S::Failure, 0, false},
        {B::Previous, "3", 0, S::Empty, 0, false},
        {B::Previous, "abc", 0, S::Empty, 0, false},
        {B::Previous, "", 0, S::Empty, 0, false},
        {B::Previous, "1", 0, S::Nothing, 0, false},
        // An archive that cannot be opened.
        {B::First, "", -1, S::Failure, 0, false},
        {B::Last, "2", -1, S::Failure, 0, false},
        {B::Next, "2", -1, S::Failure, 0, false},
        {B::Previous, "1", -1, S::Failure, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.command) << " '" << c.position << "' " << c.count);
        const S s = documentoBrowseStep(c.command, QLatin1String(c.position), c.count);
        EXPECT_EQ(s.outcome, c.outcome);
        EXPECT_EQ(s.record, c.record);
        EXPECT_EQ(s.clearPosition, c.clear);
    }
}

// ---- Amount fields ----

TEST(DocumentoImporti, FamiliesTakeTheirFieldsFromTheRecord) {
    struct Case {
        DocumentoAmount family;
        int decimals;
        int capacity;
        bool blankAsZero;
        const char* field7;
        const char* caption7;
    };
    const Case cases[] = {
        {DocumentoAmount::Quant, 2, 8, false, "Quant07", "Quant. della linea 7"},
        {DocumentoAmount::PrezzoUni, 4, 15, false, "PrezzoUni07", "Prezzo unitario della linea 7"},
        {DocumentoAmount::PercSconto, 2, 8, false, "PercSconto07", "% Sc. della linea 7"},
        {DocumentoAmount::Prezzo, 4, 15, true, "Prezzo", "Prezzo totale"},
        {DocumentoAmount::Acconto, 4, 15, true, "Acconto", "Acconto"},
        {DocumentoAmount::Saldo, 4, 15, true, "Saldo", "Saldo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field7);
        const DocumentoAmountRule& r = documentoAmountRule(c.family);
        EXPECT_EQ(r.decimals, c.decimals);
        EXPECT_EQ(r.capacity, c.capacity);
        EXPECT_EQ(r.blankAsZero, c.blankAsZero);
        // The record field whose capacity the rule takes: the column's of a line.
        const auto field = [&r](int line) { return r.line ? documentoLineField(r.column, line) : r.column; };
        EXPECT_EQ(field(7), QLatin1String(c.field7));
        EXPECT_EQ(documentoLayout().at(documentoLayout().indexOf(field(7))).capacity, c.capacity);
        EXPECT_EQ(documentoAmountCaption(c.family, 7), QString::fromUtf8(c.caption7));
        EXPECT_GE(documentoLayout().indexOf(field(50)), 0);
    }
}

namespace {

// The amount tables run under the starting locale and under one that writes the
// decimal comma: leaving a field never depends on the process locale.
class DocumentoImportiLocale : public ::testing::TestWithParam<const char*> {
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

}  // namespace

INSTANTIATE_TEST_SUITE_P(Locale, DocumentoImportiLocale, ::testing::Values("", "comma"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param).empty() ? std::string("Starting") : std::string("Comma");
                         });

TEST_P(DocumentoImportiLocale, LeavingAnAmountField) {
    // Text in the field -> text after leaving it: a unit price (four decimals), a
    // free amount (four decimals, blank gives 0,00), a quantity or discount (two
    // decimals). "=" keeps the typed text and reports the field: it cannot be read
    // (U) or does not fit (T).
    struct Case {
        const char* typed;
        const char* prezzoUni;
        const char* acconto;
        const char* quant;
    };
    const Case cases[] = {
        {"12", "12,00", "12,00", "12,00"},
        {"007", "7,00", "7,00", "7,00"},
        {",5", "0,50", "0,50", "0,50"},
        {"3,", "3,00", "3,00", "3,00"},
        {",", "0,00", "0,00", "0,00"},
        {"0", "0,00", "0,00", "0,00"},
        {"1,5", "1,50", "1,50", "1,50"},
        {"0,10", "0,10", "0,10", "0,10"},
        {"12,30", "12,30", "12,30", "12,30"},
        {"1,05", "1,05", "1,05", "1,05"},
        {"1,23456", "1,2346", "1,2346", "1,23"},
        {"33,333", "33,333", "33,333", "33,33"},
        {"0,004", "0,004", "0,004", "0,00"},
        {"0,015", "0,015", "0,015", "0,01"},
        {"0,125", "0,125", "0,125", "0,13"},
        {"1,235", "1,235", "1,235", "1,24"},
        {"2,675", "2,675", "2,675", "2,67"},
        {"0,995", "0,995", "0,995", "0,99"},
        {"1,005", "1,005", "1,005", "1,00"},
        {"19,999", "19,999", "19,999", "20,00"},
        {"99,999", "99,999", "99,999", "100,00"},
        {"12,34567", "12,3457", "12,3457", "12,35"},
        {"7,999999", "8,00", "8,00", "8,00"},
        {"150", "150,00", "150,00", "150,00"},
        // The usual text does not fit a quantity: the shortest exact one is kept.
        {"10000000", "10000000,00", "10000000,00", "10000000"},
        {"1000000", "1000000,00", "1000000,00", "1000000"},
        {"123456789012345", "123456789012345", "123456789012345", "T"},
        {"", "", "0,00", ""},
        {"   ", "", "0,00", ""},
        {" \t ", "", "0,00", ""},
        {" 12 ", "12,00", "12,00", "12,00"},
        {"+7", "7,00", "7,00", "7,00"},
        {"1e3", "1000,00", "1000,00", "1000,00"},
        // Pasted negative amounts round symmetrically.
        {"-5", "-5,00", "-5,00", "-5,00"},
        {"-1,234", "-1,234", "-1,234", "-1,23"},
        {"-2,346", "-2,346", "-2,346", "-2,35"},
        {"-0,01", "-0,01", "-0,01", "-0,01"},
        // Never silently replaced: kept as typed, and reported.
        {"1,2,3", "U", "U", "U"},
        {"1,,5", "U", "U", "U"},
        {",,", "U", "U", "U"},
        {"\t12", "U", "U", "U"},
        {"1 000", "U", "U", "U"},
        {"1.234", "U", "U", "U"},
        {"1.234,5", "U", "U", "U"},
        {"12,5%", "U", "U", "U"},
        {"abc", "U", "U", "U"},
        {"-", "U", "U", "U"},
        {"- 5", "U", "U", "U"},
        {"1e", "U", "U", "U"},
        {"1E400", "U", "U", "U"},
        {"1E15", "T", "T", "T"},
        {"1E20", "T", "T", "T"},
    };
    for (const Case& c : cases) {
        const QString typed = QString::fromLatin1(c.typed);
        const std::pair<DocumentoAmount, const char*> families[] = {
            {DocumentoAmount::PrezzoUni, c.prezzoUni}, {DocumentoAmount::Acconto, c.acconto},
            {DocumentoAmount::Prezzo, c.acconto},      {DocumentoAmount::Saldo, c.acconto},
            {DocumentoAmount::Quant, c.quant},         {DocumentoAmount::PercSconto, c.quant},
        };
        for (const auto& [family, want] : families) {
            SCOPED_TRACE(::testing::Message() << "'" << c.typed << "' family " << static_cast<int>(family));
            const AmountCheck r = leaveDocumentoAmount(family, typed);
            const QString w = QLatin1String(want);
            if (w == QLatin1String("U") || w == QLatin1String("T")) {
                EXPECT_EQ(r.status, w == QLatin1String("U") ? AmountCheck::Unreadable : AmountCheck::TooLarge);
                EXPECT_EQ(r.text, typed);
            } else {
                EXPECT_EQ(r.status, AmountCheck::Ok);
                EXPECT_EQ(r.text, w);
                // Leaving the field again changes nothing, and the text fits the record.
                EXPECT_EQ(leaveDocumentoAmount(family, r.text).text, r.text);
                EXPECT_LE(r.text.size(), documentoAmountRule(family).capacity);
            }
        }
    }
}

// ---- Settings ----

TEST_F(DocumentoFolder, TheSellerIsTheSectionTheInvoiceSettingsKeep) {
    // Both forms read and write the seller with the invoice's settings: the same
    // section and keys of "Dorvessa.ini".
    EXPECT_EQ(DatiVenditore::section(), QStringLiteral("Dati Venditore"));
    EXPECT_EQ(DatiVenditore::keys(), (QStringList{"Venditore", "Indirizzo", "Telefono"}));
    EXPECT_EQ(Dorvessa::file(), file("Dorvessa.ini"));
    // Read as stored (blanks kept); written trimmed, without control characters.
    kvtest::writeFile(file("Dorvessa.ini"),
                      "[Dati Venditore]\r\nVenditore=\"  Officina Rossi  \"\r\n"
                      "[Aliquote IVA]\r\nAliquota 2=0,00\r\nAliquota 3= 4 \r\n");
    EXPECT_EQ(DatiVenditore::of(IniFile(Dorvessa::file()).read().value()).venditore,
              QStringLiteral("  Officina Rossi  "));
    EXPECT_EQ(AliquoteIva::read(), (QStringList{"22,00", "10,00", "4"}));
    ASSERT_TRUE(
        DatiVenditore::write({QStringLiteral(" Verdi\r\n[Aliquote IVA] "), QStringLiteral("Via Roma 1"), QString()}));
    const DatiVenditore::Values v = DatiVenditore::of(IniFile(Dorvessa::file()).read().value());
    EXPECT_EQ(v.venditore, QStringLiteral("Verdi[Aliquote IVA]"));
    EXPECT_EQ(v.indirizzo, QStringLiteral("Via Roma 1"));
    EXPECT_TRUE(v.telefono.isEmpty());
    EXPECT_EQ(IniFile(file("Dorvessa.ini")).readString(AliquoteIva::section(), AliquoteIva::key(3)),
              QStringLiteral("4"));
    // The report of a write that fails as the form closes.
    const QString failure = documentoSellerWriteFailure();
    EXPECT_TRUE(failure.startsWith(QStringLiteral("Attenzione:")));
    EXPECT_TRUE(failure.contains(QStringLiteral("Dorvessa.ini")));
}

// ---- Warehouse import ----

// An article's rate comes into a 50-line document's line as the invoice's import
// of the same article brings it into an invoice line: the same rate is written
// (a zero rate as none, beside the line's nature), and a warning is given in the
// same cases, with the same first sentence; only what to do next differs. The
// nature is the one the line has beside the rate written: a rate written takes
// the nature's place.
TEST(DocumentoImportaMagazzino, AnArticlesRateIsTakenAsTheInvoiceTakesIt) {
    const einvoice::VatRates rates;  // 22,00 10,00 5,00
    const QStringList offered{rates.rate[0], rates.rate[1], rates.rate[2]};
    const struct {
        const char* rate;
        const char* nature;
    } cases[] = {
        {"0,00", ""},    {"0", ""},     {"0,00", "N4"}, {"22,00", ""}, {"22", ""},
        {"22,00", "N4"}, {"99,00", ""}, {"abc", ""},    {"", ""},      {"", "N4"},
    };
    for (const auto& c : cases) {
        for (const DocumentoTwin* twin : {&ddt(), &pre()}) {
            SCOPED_TRACE(std::string(c.rate) + " beside \"" + c.nature + "\" in the " + twin->singular.toStdString());
            const QString rate = QString::fromUtf8(c.rate);
            const QString written = importedRate(rate);
            const QString beside = written.isEmpty() ? QString::fromUtf8(c.nature) : QString();
            const InvoiceFill invoice =
                articleImport(QStringLiteral("Articolo"), QStringLiteral("10,00"), rate, 7, beside, rates);
            EXPECT_EQ(invoice.fields.size(), 3u);
            EXPECT_EQ(invoice.fields.back(), std::make_pair(QStringLiteral("PercIva07"), written));
            const QString document = documentoImportedRateWarning(*twin, rate, 7, offered, beside);
            ASSERT_EQ(document.isEmpty(), invoice.warnings.isEmpty()) << document.toStdString();
            if (document.isEmpty()) continue;
            const QString& said = invoice.warnings.front();
            const qsizetype firstSentence = said.indexOf(QStringLiteral(". ")) + 1;
            ASSERT_GT(firstSentence, 0) << said.toStdString();
            EXPECT_EQ(document.left(firstSentence), said.left(firstSentence)) << document.toStdString();
            EXPECT_NE(document, said);
        }
    }
}
