// The imminent-deadline rule on a table of dates, and the count and grid of
// imminent deadlines over the yearly archives with the clock fixed.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "common/clock.h"
#include "common/fixed_field.h"
#include "common/text.h"
#include "scadenza_cards_support.h"
#include "schedule/scadenza_lists.h"
#include "schedule/scadenza_record.h"

using namespace kv;
using kvtest::appointment;

namespace {

QDate d(const char* text) { return readDate(QLatin1String(text)); }

TEST(ScadenzaImminente, WindowFromTheNoticeToTheDeadline) {
    struct Case {
        const char* today;
        const char* deadline;
        int notice;
        bool imminent;
    };
    const Case cases[] = {
        // Today with no notice; yesterday never, whatever the notice.
        {"12/12/2026", "12/12/2026", 0, true},
        {"12/12/2026", "11/12/2026", 0, false},
        {"12/12/2026", "11/12/2026", 999, false},
        {"12/12/2026", "13/12/2026", 0, false},
        // Notice equal to the distance, one day short, one day more.
        {"12/12/2026", "22/12/2026", 10, true},
        {"12/12/2026", "22/12/2026", 9, false},
        {"12/12/2026", "22/12/2026", 11, true},
        // Across the turn of the year: 3 January with 10 days' notice from 24 December.
        {"28/12/2026", "03/01/2027", 10, true},
        {"24/12/2026", "03/01/2027", 10, true},
        {"23/12/2026", "03/01/2027", 10, false},
        {"28/12/2026", "03/01/2027", 6, true},
        {"28/12/2026", "03/01/2027", 5, false},
        {"31/12/2026", "01/01/2027", 1, true},
        // 29 February: the window counts it as a day.
        {"19/02/2028", "29/02/2028", 10, true},
        {"18/02/2028", "29/02/2028", 10, false},
        {"29/02/2028", "29/02/2028", 0, true},
        {"01/03/2028", "29/02/2028", 10, false},
        {"29/02/2028", "10/03/2028", 10, true},
        {"29/02/2028", "10/03/2028", 9, false},
        {"28/02/2027", "01/03/2027", 1, true},  // no 29 February in 2027
        {"27/02/2027", "01/03/2027", 1, false},
        // The longest notice.
        {"12/12/2026", "06/09/2029", 999, true},
        {"12/12/2026", "07/09/2029", 999, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.today) + " " + c.deadline + " " + std::to_string(c.notice));
        EXPECT_EQ(isImminent(d(c.deadline), c.notice, d(c.today)), c.imminent);
    }
}

TEST(ScadenzaImminente, NoticeIsOneToThreeDigits) {
    const std::pair<const char*, int> good[] = {{"0", 0}, {"10", 10}, {" 7 ", 7}, {"007", 7}, {"999", 999}};
    for (const auto& g : good) {
        SCOPED_TRACE(g.first);
        int days = -1;
        EXPECT_TRUE(readNoticeDays(QLatin1String(g.first), &days));
        EXPECT_EQ(days, g.second);
    }
    for (const char* bad : {"", "  ", "x", "-1", "+1", "1,5", "1 0", "1000", "1e2"}) {
        SCOPED_TRACE(bad);
        int days = -1;
        EXPECT_FALSE(readNoticeDays(QLatin1String(bad), &days));
        EXPECT_EQ(days, -1);
    }
}

TEST(ScadenzaImminente, TheRuleOnAStoredCard) {
    const QDate today = d("12/12/2026");
    EXPECT_EQ(imminenza(appointment("12/12/2026", "09:00", "0"), today), Imminenza::Imminente);
    EXPECT_EQ(imminenza(appointment("22/12/2026", "09:00", "9"), today), Imminenza::NonImminente);
    // A deadline already marked done, or still to be confirmed, counts all the same.
    Record done = appointment("20/12/2026", "09:00", "10");
    done.set(QStringLiteral("Effettuata"), flagYes());
    done.set(QStringLiteral("DaConfermare"), flagYes());
    EXPECT_EQ(imminenza(done, today), Imminenza::Imminente);
    // A card that cannot be judged says why.
    Record bad = appointment("12/12/2026", "09:00", "0");
    bad.set(QStringLiteral("Data"), QStringLiteral("31/02/2026"));
    EXPECT_EQ(imminenza(bad, today), Imminenza::DataNonValida);
    bad.set(QStringLiteral("Data"), QString());
    EXPECT_EQ(imminenza(bad, today), Imminenza::DataNonValida);
    bad = appointment("12/12/2026", "09:00", "0");
    bad.set(QStringLiteral("Avviso"), QStringLiteral("x"));
    EXPECT_EQ(imminenza(bad, today), Imminenza::AvvisoNonValido);
    bad.set(QStringLiteral("Avviso"), QString());
    EXPECT_EQ(imminenza(bad, today), Imminenza::AvvisoNonValido);
}

class ScadenzeImminentiTest : public kvtest::UiTest {
protected:
    void at(const char* today) { Clock::fix(QDateTime(d(today), QTime(9, 0))); }
    void archive(const char* year, const std::vector<Record>& cards) {
        ASSERT_NO_FATAL_FAILURE(kvtest::writeArchive(file(QLatin1String(year) + QStringLiteral(".sca")), cards));
    }
    static QStringList column(const ScadenzeImminenti& s, int c) {
        QStringList out;
        for (const QStringList& row : s.rows) out << row.value(c);
        return out;
    }
};

TEST_F(ScadenzeImminentiTest, LooksAcrossTheTurnOfTheYearAndSortsByYearThenCode) {
    at("28/12/2026");
    ASSERT_NO_FATAL_FAILURE(archive(
        "2026",
        {
            appointment("30/12/2026", "15:00", "5"), appointment("12/12/2026", "09:00", "0"),  // past
            appointment("30/12/2026", "08:30", "2"), appointment("31/12/2026", "10:00", "1"),  // from 30 December
        }));
    ASSERT_NO_FATAL_FAILURE(archive("2027", {
                                                appointment("03/01/2027", "09:00", "10"),
                                                appointment("10/01/2027", "09:00", "10"),  // from 31 December
                                                appointment("02/01/2027", "11:00", "10"),
                                            }));
    // Within today plus the longest notice (22/09/2029), an archive two years on.
    ASSERT_NO_FATAL_FAILURE(archive("2029", {appointment("01/06/2029", "09:00", "999")}));
    // Beyond it: not read at all.
    ASSERT_NO_FATAL_FAILURE(archive("2030", {appointment("01/01/2030", "09:00", "999")}));

    const ScadenzeImminenti s = scadenzeImminenti();
    EXPECT_TRUE(s.complete());
    EXPECT_EQ(s.years, QStringList({"2026", "2027", "2029"}));
    EXPECT_EQ(s.count(), 5);
    EXPECT_EQ(column(s, 1), QStringList({"30/12/2026", "30/12/2026", "02/01/2027", "03/01/2027", "01/06/2029"}));
    EXPECT_EQ(column(s, 2), QStringList({"08:30", "15:00", "11:00", "09:00", "09:00"}));
    EXPECT_EQ(column(s, 20), QStringList({"12300830", "12301500", "01021100", "01030900", "06010900"}));
    // Column 0 keeps the counter of each row as it was read.
    EXPECT_EQ(column(s, 0), QStringList({"2", "1", "4", "3", "5"}));
    // A later year without an archive is not created by looking.
    EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("2028.sca"))));
}

TEST_F(ScadenzeImminentiTest, ThisYearsMissingArchiveIsCreatedEmpty) {
    at("12/12/2026");
    const ScadenzeImminenti s = scadenzeImminenti();
    EXPECT_TRUE(s.complete());
    EXPECT_EQ(s.count(), 0);
    EXPECT_TRUE(s.rows.empty());
    const QFileInfo created(file(QStringLiteral("2026.sca")));
    EXPECT_TRUE(created.exists());
    EXPECT_EQ(created.size(), 0);
    EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("2027.sca"))));
}

TEST_F(ScadenzeImminentiTest, ADamagedCardIsReportedAndTheCountGoesOn) {
    at("12/12/2026");
    Record badDate = appointment("15/12/2026", "09:00", "10");
    badDate.set(QStringLiteral("Data"), QStringLiteral("31/02/2026"));
    Record badNotice = appointment("15/12/2026", "09:00", "10");
    badNotice.set(QStringLiteral("Avviso"), QStringLiteral("1,5"));
    ASSERT_NO_FATAL_FAILURE(archive("2026", {
                                                badDate,
                                                appointment("12/12/2026", "18:00", "0"),
                                                badNotice,
                                                appointment("20/12/2026", "09:00", "10"),
                                            }));
    // The next year's archive ends with half a record.
    ASSERT_NO_FATAL_FAILURE(archive("2027", {appointment("05/01/2027", "09:00", "30")}));
    ASSERT_NO_FATAL_FAILURE(kvtest::appendToFile(file(QStringLiteral("2027.sca")), QByteArray(100, 'x')));
    // An archive that exists but cannot be opened is reported and left alone.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("2028.sca")));

    const ScadenzeImminenti s = scadenzeImminenti();
    // Nothing is read of the damaged archive.
    EXPECT_EQ(s.count(), 2);
    EXPECT_EQ(column(s, 1), QStringList({"12/12/2026", "20/12/2026"}));
    ASSERT_EQ(s.problems.size(), 4u);
    EXPECT_FALSE(s.complete());
    using K = ScadenzaProblema::Kind;
    EXPECT_EQ(s.problems[0].kind, K::BadDate);
    EXPECT_EQ(s.problems[0].year, QStringLiteral("2026"));
    EXPECT_EQ(s.problems[0].position, 1);
    EXPECT_EQ(s.problems[0].value, QStringLiteral("31/02/2026"));
    EXPECT_EQ(s.problems[1].kind, K::BadNotice);
    EXPECT_EQ(s.problems[1].position, 3);
    EXPECT_EQ(s.problems[1].value, QStringLiteral("1,5"));
    EXPECT_EQ(s.problems[2].kind, K::Partial);
    EXPECT_EQ(s.problems[2].year, QStringLiteral("2027"));
    EXPECT_EQ(s.problems[2].position, 2);
    EXPECT_EQ(s.problems[3].kind, K::OpenFailed);
    EXPECT_EQ(s.problems[3].year, QStringLiteral("2028"));
    EXPECT_TRUE(QFileInfo(file(QStringLiteral("2028.sca"))).isDir());

    const QString consequence = QStringLiteral("Il conteggio delle scadenze imminenti non comprende queste schede.");
    const QString text = scadenzeProblemsText(s.problems, consequence);
    EXPECT_TRUE(text.startsWith(QStringLiteral("Attenzione: ")));
    EXPECT_TRUE(text.contains(
        QStringLiteral("la scheda in posizione 1 dell'archivio dell'anno 2026 (file \"2026.sca\") riporta nel campo "
                       "\"Data scadenza\" un valore non leggibile (\"31/02/2026\")")));
    EXPECT_TRUE(
        text.contains(QStringLiteral("posizione 3 dell'archivio dell'anno 2026 (file \"2026.sca\") riporta nel "
                                     "campo \"Giorni preavviso\" un valore non leggibile (\"1,5\")")));
    // A file that ends with half a record: its last record is incomplete, as the
    // card form says.
    EXPECT_TRUE(
        text.contains(QString::fromUtf8("l'archivio dell'anno 2027 (file \"2027.sca\") \u00e8 danneggiato: la "
                                        "sua ultima scheda (posizione 2) \u00e8 incompleta e non pu\u00f2 "
                                        "essere letta")));
    EXPECT_TRUE(
        text.contains(QString::fromUtf8("l'archivio dell'anno 2028 (file \"2028.sca\") non \u00e8 accessibile")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("\n\r\n\r") + consequence));
    EXPECT_TRUE(scadenzeProblemsText({}, QStringLiteral("x")).isEmpty());
}

TEST_F(ScadenzeImminentiTest, AProblemListNamesTenAndCountsTheRest) {
    std::vector<ScadenzaProblema> problems;
    for (int k = 1; k <= 13; ++k)
        problems.push_back({ScadenzaProblema::Kind::BadNotice, QStringLiteral("2026"), k, QStringLiteral("x")});
    const QString text = scadenzeProblemsText(problems, QString());
    EXPECT_TRUE(text.contains(QStringLiteral("posizione 10 dell'archivio")));
    EXPECT_FALSE(text.contains(QStringLiteral("posizione 11 dell'archivio")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("- e altre 3 segnalazioni.")));
}

}  // namespace
