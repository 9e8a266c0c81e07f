#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "common/archive.h"
#include "einvoice/fattura_record.h"

using namespace kv;

TEST(FatturaNumero, LastFiveDigitsOfStartPlusStored) {
    struct Case {
        const char* start;
        qint64 stored;
        FatturaNumber::Status status;
        const char* number;
    };
    const Case cases[] = {
        {"", 0, FatturaNumber::Ok, "00001"},
        {"1", 0, FatturaNumber::Ok, "00001"},
        {"   ", 7, FatturaNumber::Ok, "00008"},
        {"100", 7, FatturaNumber::Ok, "00107"},
        {"100", 0, FatturaNumber::Ok, "00100"},
        {"0", 0, FatturaNumber::Ok, "00000"},
        {" 00100 ", 7, FatturaNumber::Ok, "00107"},
        {"99999", 0, FatturaNumber::Ok, "99999"},
        {"1", 99998, FatturaNumber::Ok, "99999"},
        {"00000000000000000000012", 0, FatturaNumber::Ok, "00012"},
        // A sum of six digits keeps its last five: the largest start with one
        // invoice stored gives all zeros, and a start set near the end begins a new
        // year at 00001.
        {"99999", 1, FatturaNumber::Ok, "00000"},
        {"1", 99999, FatturaNumber::Ok, "00000"},
        {"95001", 4998, FatturaNumber::Ok, "99999"},
        {"95001", 5000, FatturaNumber::Ok, "00001"},
        {"95001", 5001, FatturaNumber::Ok, "00002"},
        {"99990", 11, FatturaNumber::Ok, "00001"},
        {"5", 1234567, FatturaNumber::Ok, "34572"},
        // A start value that is not a whole number from 0 to 99999 is reported as such.
        {"abc", 0, FatturaNumber::UnreadableStart, ""},
        {"12,5", 0, FatturaNumber::UnreadableStart, ""},
        {"-3", 7, FatturaNumber::UnreadableStart, ""},
        {"+3", 0, FatturaNumber::UnreadableStart, ""},
        {"1 0", 0, FatturaNumber::UnreadableStart, ""},
        {"100000", 0, FatturaNumber::UnreadableStart, ""},
        {"99999999999999999999999", 0, FatturaNumber::UnreadableStart, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " + " + std::to_string(c.stored));
        const FatturaNumber n = nextFatturaNumber(QString::fromLatin1(c.start), c.stored);
        EXPECT_EQ(n.status, c.status);
        EXPECT_EQ(n.text, QLatin1String(c.number));
        EXPECT_EQ(n.message.isEmpty(), c.status == FatturaNumber::Ok);
    }
}

TEST(FatturaNumero, MessagesSayWhatIsWrong) {
    const FatturaNumber bad = nextFatturaNumber(QStringLiteral(" 12a "), 3);
    EXPECT_TRUE(bad.message.startsWith(QStringLiteral("Attenzione:")));
    EXPECT_TRUE(bad.message.contains(QStringLiteral("\"12a\""))) << qPrintable(bad.message);
    EXPECT_TRUE(bad.message.contains(QStringLiteral("da 0 a 99999")));
    EXPECT_FALSE(bad.message.contains(QStringLiteral("archivio")));
}

TEST(FatturaNumero, NumbersOfDigitsAreComparedByValueOthersAsText) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    const Case cases[] = {
        {"00038", "38", true},    {"00038", "038", true},  {"38", "0000000038", true}, {" 38 ", "00038", true},
        {"00038", "00038", true}, {"0", "00000", true},    {"00038", "380", false},    {"00038", "00039", false},
        {"00038", "38a", false},  {"00038", "3 8", false}, {"00038", "+38", false},    {"FT7", " FT7 ", true},
        {"FT7", "FT07", false},   {"FT7", "ft7", false},   {"0", "", false},           {"", "", false},
        {"   ", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(sameFatturaNumber(QLatin1String(c.a), QLatin1String(c.b)), c.same);
        EXPECT_EQ(sameFatturaNumber(QLatin1String(c.b), QLatin1String(c.a)), c.same);
    }
}

TEST(FatturaNumero, SameNumberInTheSameYear) {
    QTemporaryDir dir;
    Archive a(QDir(dir.path()).filePath(QStringLiteral("Archivio_Fatture.sdi")), fatturaLayout());
    const struct {
        const char* number;
        const char* date;
    } stored[] = {
        {"00001", "05/01/2025"}, {"00002", "10/02/2025"},   {"00001", "03/01/2026"},
        {"FT7", "31/12/2026"},   {"00005", "non una data"},
    };
    for (const auto& s : stored) {
        Record r(fatturaLayout());
        r.set(QStringLiteral("Numero"), QLatin1String(s.number));
        r.set(QStringLiteral("Data"), QLatin1String(s.date));
        ASSERT_GT(a.save(0, r), 0);
    }
    struct Case {
        const char* number;
        const char* date;
        qint64 self;
        qint64 position;
    };
    const Case cases[] = {
        {"00001", "15/03/2025", 0, 1},
        {"00001", "15/03/2026", 0, 3},
        {"00001", "15/03/2026", 3, 0},
        {"00001", "05/01/2025", 1, 0},
        {"00003", "15/03/2025", 0, 0},
        {" 00002 ", "1/1/2025", 0, 2},
        {"00002", "01/01/2024", 0, 0},
        {"ft7", "01/01/2026", 0, 0},
        {"FT7", "01/01/2026", 0, 4},
        {"00001", "", 0, 0},
        {"00005", "01/01/2025", 0, 0},
        {"", "01/01/2025", 0, 0},
        // Typed without its zeros, or with more: the same number.
        {"1", "15/03/2026", 0, 3},
        {"01", "15/03/2025", 0, 1},
        {"0000000002", "1/1/2025", 0, 2},
        {"2", "15/03/2025", 2, 0},
        {"2", "15/03/2025", 1, 2},
        {" FT7 ", "01/01/2026", 0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.number) + " " + c.date);
        const SameNumber s = findSameNumberInYear(a, QLatin1String(c.number), QLatin1String(c.date), c.self);
        EXPECT_TRUE(s.ok);
        EXPECT_EQ(s.position, c.position);
        EXPECT_EQ(s.message.isEmpty(), c.position == 0);
    }
    const SameNumber s = findSameNumberInYear(a, QStringLiteral("00002"), QStringLiteral("20/05/2025"), 0);
    EXPECT_TRUE(s.message.contains(QStringLiteral("00002")));
    EXPECT_TRUE(s.message.contains(QStringLiteral("2025")));
    // The message names the stored invoice by its number as stored.
    const SameNumber typed = findSameNumberInYear(a, QStringLiteral("2"), QStringLiteral("20/05/2025"), 0);
    EXPECT_TRUE(typed.message.contains(QStringLiteral("numero 00002 dell'anno 2025 (scheda 2)")))
        << qPrintable(typed.message);

    // An archive that cannot be read is reported, not taken for "no such number".
    Archive broken(dir.path(), fatturaLayout());
    const SameNumber f = findSameNumberInYear(broken, QStringLiteral("00001"), QStringLiteral("01/01/2025"), 0);
    EXPECT_FALSE(f.ok);
    EXPECT_EQ(f.position, 0);
    EXPECT_FALSE(f.error.isEmpty());
}

TEST(FatturaNumero, YearOfAnIssueDate) {
    EXPECT_EQ(fatturaYear(QStringLiteral("05/01/2025")), 2025);
    EXPECT_EQ(fatturaYear(QStringLiteral(" 5/1/2025 ")), 2025);
    EXPECT_EQ(fatturaYear(QStringLiteral("31/02/2025")), 0);
    EXPECT_EQ(fatturaYear(QStringLiteral("05/01/25")), 0);
    EXPECT_EQ(fatturaYear(QString()), 0);
}
