#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <functional>

#include "common/text.h"
#include "einvoice/fattura_lists.h"
#include "einvoice/fattura_record.h"
#include "fixture_bytes.h"
#include "support/test_files.h"

using namespace kv;
using kvtest::putField;

namespace {

// An invoice written byte by byte at the offsets of the stored record.
struct Invoice {
    QString numero, data, cliente, codFisc, desc1, tot, saldata = QStringLiteral("No");
};

QByteArray invoiceBytes(const Invoice& in) {
    QByteArray b(kFatturaRecordSize, '\0');
    putField(b, 251, in.numero);
    putField(b, 262, in.data);
    putField(b, 1180, in.cliente);
    putField(b, 1412, in.codFisc);
    putField(b, 3288, in.desc1);
    putField(b, 19270, in.tot);
    putField(b, 21881, in.saldata);
    return b;
}

struct InvoiceArchive {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("Archivio_Fatture.sdi"));
    explicit InvoiceArchive(const std::vector<Invoice>& invoices, const QByteArray& tail = {}) {
        std::vector<QByteArray> records;
        for (const Invoice& i : invoices) records.push_back(invoiceBytes(i));
        kvtest::writeArchive(path, records);
        if (!tail.isEmpty()) kvtest::appendToFile(path, tail);
    }
};

// The records set aside as "position field value key", for comparing.
QStringList named(const std::vector<UnreadableValue>& values) {
    QStringList out;
    for (const UnreadableValue& u : values)
        out << QStringLiteral("%1 %2 %3 %4").arg(u.position).arg(u.field, u.value, u.key);
    return out;
}

const std::vector<Invoice> kYear = {
    {"00001", "15/01/2026", "Officina Rossi", "RSSMRA80A01H501U", "Tagliando", "122,00", "No"},
    {"00002", "31/01/2026", "Bianchi", "BNCLGU70B02F205X", "Freni", "100,5", "S\u00ec"},
    {"00003", "01/02/2026", "Rossi Gomme", "RSSMRA80A01H501U", "Gomme", "20", ""},
    {"00004", "28/02/2026", "Verdi", "VRDGPP60C03L219Y", "Senza totale", "", "No"},
    {"00005", "1/03/2026", "Neri", "NREFNC90D04A662Z", "Data corta", "50,00", "No"},
    {"00006", "10/12/2025", "Gialli", "GLLMRC50E05D612W", "Anno prima", "70,00", "No"},
};

}  // namespace

TEST(FatturaListLine, FixedColumnsCutAndPadded) {
    Invoice in{"00012", "03/04/2026",     QString(40, QLatin1Char('C')) + QStringLiteral("X"),
               "CF",    QString(45, 'd'), " 1.234,50 "};
    const QString line = fatturaListLine(Record(fatturaLayout(), invoiceBytes(in)));
    const QString expected = QStringLiteral("Doc. n. 00012") + QString(5, ' ') + QStringLiteral("  Data: 03/04/2026") +
                             QStringLiteral("  ") + QString(35, 'C') + QStringLiteral("  C.F. CF") + QString(14, ' ') +
                             QStringLiteral("  ") + QString(38, 'd') + QStringLiteral("  Tot. 1.234,50");
    EXPECT_EQ(line, expected);
    EXPECT_EQ(line.indexOf(QStringLiteral("Tot. ")), 138);  // the total starts at column 144
    // An empty total ends the line with "Tot. ".
    EXPECT_TRUE(fatturaListLine(Record(fatturaLayout(), invoiceBytes({"1", "", "", "", "", ""})))
                    .endsWith(QStringLiteral("  Tot. ")));
}

TEST(FatturaUnpaid, OnlyAStoredNoQualifies) {
    const std::vector<std::pair<QString, bool>> cases = {{"No", true},  {" No ", true}, {"S\u00ec", false}, {"", false},
                                                         {"no", false}, {"NO", false},  {"Nope", false}};
    for (const auto& [flag, unpaid] : cases) EXPECT_EQ(fatturaUnpaid(flag), unpaid) << flag.toStdString();
}

TEST(IncomeSummary, PeriodsFiltersAndTotals) {
    struct Case {
        const char* from;
        const char* to;
        QString codFisc, item;
        std::vector<qint64> positions;
        QString total;
    };
    const std::vector<Case> cases = {
        {"01/01/2026", "31/12/2026", "", "", {1, 2, 3, 5}, "292,50"},
        {"15/01/2026", "31/01/2026", "", "", {1, 2}, "222,50"},  // both ends included
        {"31/01/2026", "01/02/2026", "", "", {2, 3}, "120,50"},  // 100,5 and 20
        {"01/01/2026", "31/12/2026", "RSSMRA", "", {1, 3}, "142,00"},
        {"01/01/2026", "31/12/2026", "rssmra", "gomme", {3}, "20,00"},
        {"01/01/2026", "31/12/2026", "  ", "", {1, 2, 3, 5}, "292,50"},  // blanks are no filter
        {"01/06/2026", "30/06/2026", "", "", {}, "0,00"},
        {"01/12/2025", "31/12/2025", "", "", {6}, "70,00"},
    };
    InvoiceArchive arc(kYear);
    for (const Case& c : cases) {
        IncomeFilter f{c.codFisc, c.item, readDate(QLatin1String(c.from)), readDate(QLatin1String(c.to))};
        const IncomeSummary s = incomeSummary(arc.path, f);
        EXPECT_TRUE(s.complete()) << c.from;
        EXPECT_EQ(s.list.positions, c.positions) << c.from << " " << c.codFisc.toStdString();
        EXPECT_EQ(s.totalText(), c.total) << c.from;
    }
    EXPECT_EQ(incomeFilterCount({QStringLiteral(" "), QStringLiteral("x"), {}, {}}), 1);
}

TEST(IncomeSummary, ADamagedRecordMakesTheResultIncomplete) {
    // The third record is cut short: the summary is refused from the size, before
    // any record is read, and says where the damage is.
    std::vector<Invoice> invoices(kYear.begin(), kYear.begin() + 2);
    InvoiceArchive arc(invoices, invoiceBytes(kYear[2]).left(5000));
    const IncomeSummary s = incomeSummary(
        arc.path, {{}, {}, readDate(QStringLiteral("01/01/2026")), readDate(QStringLiteral("31/12/2026"))});
    EXPECT_FALSE(s.complete());
    EXPECT_EQ(s.list.outcome.failedAt, 3);
    EXPECT_TRUE(s.list.positions.empty());

    // An unreadable total or date is not summed and not hidden.
    InvoiceArchive bad({{"1", "01/03/2026", "", "", "", "12,3,4"},
                        {"2", "32/03/2026", "", "", "", "5"},
                        {"3", "02/03/2026", "", "", "", "5"}});
    const IncomeSummary t = incomeSummary(
        bad.path, {{}, {}, readDate(QStringLiteral("01/03/2026")), readDate(QStringLiteral("31/03/2026"))});
    EXPECT_FALSE(t.complete());
    EXPECT_EQ(named(t.unreadable),
              QStringList({"1 Totale fattura 12,3,4 fattura n. 1", "2 Data emissione 32/03/2026 fattura n. 2"}));
    EXPECT_EQ(t.totalText(), QStringLiteral("5,00"));
}

TEST(MonthlyIncome, TwelveValuesOfAYear) {
    std::vector<Invoice> invoices = kYear;
    invoices.push_back({"7", "20/02/2026", "", "", "", "0,49"});
    invoices.push_back({"8", "05/12/2026", "", "", "", "99,5"});
    invoices.push_back({"9", "5/12/2026", "", "", "", "1"});  // one digit for the day and the month
    InvoiceArchive arc(invoices);
    const MonthlyIncome m = monthlyIncome(arc.path, QStringLiteral("2026"));
    ASSERT_TRUE(m.complete());
    // January 122 + 100,5; February 20 + 0,49 and an invoice without a total;
    // March "1/03/2026" 50; December 99,5 + 1 ("2025" is another year).
    const std::array<double, 12> expected = {223, 20, 50, 0, 0, 0, 0, 0, 0, 0, 0, 101};
    for (int month = 1; month <= 12; ++month) EXPECT_EQ(m.value(month), expected[month - 1]) << month;
    EXPECT_DOUBLE_EQ(m.sums[0], 222.5);
}

TEST(MonthlyIncome, AnUnreadableTotalOrDamagedTailIsReported) {
    InvoiceArchive arc({{"1", "01/05/2026", "", "", "", "abc"}, {"2", "02/05/2026", "", "", "", "10"}});
    const MonthlyIncome m = monthlyIncome(arc.path, QStringLiteral("2026"));
    EXPECT_FALSE(m.complete());
    EXPECT_EQ(named(m.unreadable), QStringList{"1 Totale fattura abc fattura n. 1"});
    EXPECT_EQ(m.value(5), 10);
    // A damaged tail: refused from the size, before any record is read.
    ASSERT_NO_FATAL_FAILURE(kvtest::appendToFile(arc.path, QByteArray(10, 'z')));
    const MonthlyIncome damaged = monthlyIncome(arc.path, QStringLiteral("2026"));
    EXPECT_FALSE(damaged.complete());
    EXPECT_EQ(damaged.outcome.failedAt, 3);
    EXPECT_TRUE(damaged.outcome.partialRecord);
    EXPECT_TRUE(damaged.unreadable.empty());
    EXPECT_EQ(damaged.value(5), 0);
    EXPECT_TRUE(chartYearAccepted(QStringLiteral("2026")));
    EXPECT_FALSE(chartYearAccepted(QStringLiteral("202")));
}

TEST(FatturaExport, RowsOfAPeriod) {
    QByteArray b = invoiceBytes({"00001", "15/01/2026", "Rossi & <Figli>", "CF", "Tagliando", "122,00"});
    putField(b, 2555, QStringLiteral("DDT-7"));
    putField(b, 2576, QStringLiteral("10/01/2026"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Archivio_Fatture.sdi"));
    kvtest::writeArchive(path, std::vector<QByteArray>{b, invoiceBytes(kYear[1]), invoiceBytes(kYear[5])});
    const FatturaExport e =
        fatturaExportRows(path, readDate(QStringLiteral("01/01/2026")), readDate(QStringLiteral("31/01/2026")));
    ASSERT_TRUE(e.complete());
    ASSERT_EQ(e.rows.size(), 2u);
    EXPECT_EQ(e.rows[0].size(), 26);
    EXPECT_EQ(e.rows[0][0], QStringLiteral("1"));
    EXPECT_EQ(e.rows[1][0], QStringLiteral("2"));
    EXPECT_EQ(e.rows[0][2], QStringLiteral("00001"));
    EXPECT_EQ(e.rows[0][5], QStringLiteral("Rossi & <Figli>"));
    EXPECT_EQ(e.rows[0][21], QStringLiteral("DDT n. DDT-7 del 10/01/2026"));
    EXPECT_EQ(e.rows[1][21], QStringLiteral("DDT n.  del "));
    EXPECT_EQ(e.rows[0][25], QStringLiteral("122,00"));
    EXPECT_EQ(fatturaExportColumns().front().fileWidth, 250);
}

TEST(FatturaExport, AnEmptyPeriodGivesNoRows) {
    InvoiceArchive arc(kYear);
    const FatturaExport e =
        fatturaExportRows(arc.path, readDate(QStringLiteral("01/06/2026")), readDate(QStringLiteral("30/06/2026")));
    EXPECT_TRUE(e.rows.empty());
    EXPECT_TRUE(e.complete());
    InvoiceArchive bad({{"1", "32/06/2026", "", "", "", "5"}});
    const FatturaExport b =
        fatturaExportRows(bad.path, readDate(QStringLiteral("01/06/2026")), readDate(QStringLiteral("30/06/2026")));
    EXPECT_EQ(named(b.unreadable), QStringList{"1 Data emissione 32/06/2026 fattura n. 1"});
    EXPECT_FALSE(b.complete());
}

// Every reader of the invoices' issue dates reads them as dates: a date that
// does not exist or holds a character other than a digit where the day or the
// month stands is named, whatever the period or year asked, and the result is
// not whole. None of them takes a month or a year from the date's characters
// (the chart once counted "1x/12/2026" in December and "31/02/2026" in February).
TEST(InvoiceDateReaders, EveryReaderRefusesADateItCannotRead) {
    struct Reader {
        const char* name;
        std::function<std::pair<bool, std::vector<UnreadableValue>>(const QString& path)> read;
    };
    const QDate from = readDate(QStringLiteral("01/01/2026")), to = readDate(QStringLiteral("31/12/2026"));
    const Reader readers[] = {
        {"income summary",
         [&](const QString& path) {
             const IncomeSummary s = incomeSummary(path, {{}, {}, from, to});
             EXPECT_EQ(s.list.positions, std::vector<qint64>{1});
             return std::make_pair(s.complete(), s.unreadable);
         }},
        {"monthly chart",
         [](const QString& path) {
             const MonthlyIncome m = monthlyIncome(path, QStringLiteral("2026"));
             EXPECT_EQ(m.value(2), 0);
             EXPECT_EQ(m.value(12), 0);
             return std::make_pair(m.complete(), m.unreadable);
         }},
        {"export",
         [&](const QString& path) {
             const FatturaExport e = fatturaExportRows(path, from, to);
             EXPECT_EQ(e.rows.size(), 1u);
             return std::make_pair(e.complete(), e.unreadable);
         }},
    };
    const char* const dates[] = {"31/02/2026", "1x/12/2026", "15/xx/2026"};
    for (const Reader& reader : readers) {
        for (const char* date : dates) {
            SCOPED_TRACE(std::string(reader.name) + " " + date);
            InvoiceArchive arc({{"00001", "15/03/2026", "", "", "", "10"}, {"00002", date, "", "", "", "244,00"}});
            const auto [complete, unreadable] = reader.read(arc.path);
            EXPECT_FALSE(complete);
            EXPECT_EQ(named(unreadable),
                      QStringList{QStringLiteral("2 Data emissione %1 fattura n. 00002").arg(QLatin1String(date))});
        }
    }
}
