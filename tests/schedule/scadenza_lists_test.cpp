// The schedule's list line and confirmation lists, and the rows of the day,
// month and whole-archive grids, on archives written by the tests.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <algorithm>
#include <functional>

#include "common/clock.h"
#include "common/fixed_field.h"
#include "common/record_scan.h"
#include "common/spreadsheet_document.h"
#include "common/text.h"
#include "scadenza_cards_support.h"
#include "schedule/scadenza_lists.h"

using namespace kv;
using kvtest::appointment;

namespace {

QStringList column(const std::vector<QStringList>& rows, int c) {
    QStringList out;
    for (const QStringList& row : rows) out << row.value(c);
    return out;
}

TEST(ScadenzaListLine, ColumnsAtTheirPositions) {
    Record r = appointment("07/03/2026", "09:30", "10");
    r.set(QStringLiteral("Conducente"), QStringLiteral("Rossi Mario"));
    r.set(QStringLiteral("Recapito"), QStringLiteral("333 1234567"));
    const QString line = scadenzaListLine(r);
    EXPECT_EQ(line, QStringLiteral("Fiat Panda                    Targa: AB123CD       Data: 07/03/2026  Ora: 09:30  "
                                   "Rossi Mario                   Tel. 333 1234567     Tagliando"));
    // Positions counted from 1 as the list shows them.
    EXPECT_EQ(line.indexOf(QStringLiteral("  Targa: ")) + 1, 29);
    EXPECT_EQ(line.indexOf(QStringLiteral("AB123CD")) + 1, 38);
    EXPECT_EQ(line.indexOf(QStringLiteral("  Data: ")) + 1, 50);
    EXPECT_EQ(line.indexOf(QStringLiteral("07/03/2026")) + 1, 58);
    EXPECT_EQ(line.indexOf(QStringLiteral("09:30")) + 1, 75);
    EXPECT_EQ(line.indexOf(QStringLiteral("Rossi")) + 1, 82);
    EXPECT_EQ(line.indexOf(QStringLiteral("333")) + 1, 117);
    EXPECT_EQ(line.indexOf(QStringLiteral("Tagliando")) + 1, 133);

    // Make and model over 28 characters together, a plate over 12: cut.
    Record longer =
        appointment("07/03/2026", "09:30", "10", "Mercedes-Benz", "Classe E Station Wagon", "ABCDEFGHIJKLMNO");
    const QString cut = scadenzaListLine(longer);
    EXPECT_TRUE(cut.startsWith(QStringLiteral("Mercedes-Benz Classe E Stati  Targa: ABCDEFGHIJKL  Data: ")));
    EXPECT_EQ(cut.indexOf(QStringLiteral("Tagliando")) + 1, 133);
}

class ScadenzaGridsTest : public kvtest::UiTest {
protected:
    QString path2026() const { return file(QStringLiteral("2026.sca")); }
};

// The positions of the cards a list shows, in the order it shows them (the
// list's text order, equal lines in file order).
std::vector<qint64> listed(const QString& path, ScadenzaLista lista) {
    std::vector<std::pair<QString, qint64>> entries;
    const ScanOutcome scan = scanArchive(path, scadenzaLayout(), [&](qint64 k, const Record& r) {
        if (scadenzaInLista(lista, r)) entries.emplace_back(scadenzaListLine(r), k);
        return true;
    });
    EXPECT_TRUE(scan.complete());
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return sortedListLess(a.first, b.first); });
    std::vector<qint64> out;
    for (const auto& e : entries) out.push_back(e.second);
    return out;
}

TEST_F(ScadenzaGridsTest, TheThreeConfirmationListsByTheirFlags) {
    Record neither = appointment("20/03/2026", "09:00", "5", "Alfa", "Giulia", "ZZ111ZZ");
    Record doneToConfirm = appointment("21/03/2026", "09:00", "5", "Lancia", "Ypsilon", "YY222YY");
    doneToConfirm.set(QStringLiteral("Effettuata"), flagYes());
    doneToConfirm.set(QStringLiteral("DaConfermare"), flagYes());
    Record otherText = appointment("22/03/2026", "09:00", "5", "Opel", "Corsa", "XX333XX");
    otherText.set(QStringLiteral("Effettuata"), QStringLiteral("Yes"));
    otherText.set(QStringLiteral("DaConfermare"), QString::fromUtf8("s\u00ec"));
    // The same vehicle twice: the May card sorts first, its date text being smaller.
    Record february = appointment("10/02/2026", "09:00", "5");
    Record may = appointment("03/05/2026", "09:00", "5");
    Record past = appointment("03/01/2026", "09:00", "0", "Fiat", "500", "AA000AA");
    past.set(QStringLiteral("DaConfermare"), flagYes());
    ASSERT_NO_FATAL_FAILURE(
        kvtest::writeArchive(path2026(), std::vector<Record>{neither, doneToConfirm, otherText, february, may, past}));

    EXPECT_EQ(listed(path2026(), ScadenzaLista::DaEffettuare), (std::vector<qint64>{1, 6, 5, 4}));
    EXPECT_EQ(listed(path2026(), ScadenzaLista::Effettuate), (std::vector<qint64>{2}));
    EXPECT_EQ(listed(path2026(), ScadenzaLista::DaConfermare), (std::vector<qint64>{6, 2}));

    const ScadenzaListaInfo& toDo = scadenzaListaInfo(ScadenzaLista::DaEffettuare);
    EXPECT_EQ(toDo.dialog, QStringLiteral("TfrmConfermati"));
    EXPECT_EQ(toDo.caption, QStringLiteral(" Riepilogo manutenzioni da effettuare"));
    EXPECT_EQ(toDo.printTitle, QStringLiteral("Riepilogo manutenzioni da effettuare"));
    const ScadenzaListaInfo& done = scadenzaListaInfo(ScadenzaLista::Effettuate);
    EXPECT_EQ(done.dialog, QStringLiteral("TfrmNonConfermati"));
    EXPECT_EQ(done.caption, QStringLiteral(" Riepilogo manutenzioni effettuate"));
    EXPECT_EQ(done.printTitle, QStringLiteral("Riepilogo manutenzioni effettuate"));
    const ScadenzaListaInfo& confirm = scadenzaListaInfo(ScadenzaLista::DaConfermare);
    EXPECT_EQ(confirm.dialog, QStringLiteral("TfrmDaConfermare"));
    EXPECT_EQ(confirm.caption, QStringLiteral(" Riepilogo appuntamenti da confermare"));
    EXPECT_EQ(confirm.printTitle, QStringLiteral("Riepilogo appuntamenti da confermare"));
}

// The archive of 2026 for the day and month grids.
void writeMarch(const QString& path) {
    Record upperMonth = appointment("01/03/2026", "09:00", "1");
    upperMonth.set(QStringLiteral("Mese"), QStringLiteral("MARZO"));
    Record otherYear = appointment("15/03/2026", "07:00", "1");
    otherYear.set(QStringLiteral("Anno"), QStringLiteral("2025"));
    otherYear.set(QStringLiteral("Data"), QStringLiteral("15/03/2025"));
    ASSERT_NO_FATAL_FAILURE(
        kvtest::writeArchive(path, std::vector<Record>{
                                       appointment("15/03/2026", "10:00", "1"),
                                       appointment("15/03/2026", "08:30", "1", "Alfa", "Giulia", "ZZ111ZZ"),
                                       appointment("16/03/2026", "08:00", "1"),
                                       appointment("15/03/2026", "08:30", "1", "Opel", "Corsa", "XX333XX"),
                                       upperMonth,
                                       otherYear,
                                       appointment("15/04/2026", "08:00", "1"),
                                   }));
}

TEST_F(ScadenzaGridsTest, DayGridListsThatDateInOrderOfTime) {
    ASSERT_NO_FATAL_FAILURE(writeMarch(path2026()));
    const ScadenzeRighe day = scadenzeDelGiorno(readDate(QStringLiteral("15/03/2026")));
    EXPECT_TRUE(day.outcome.complete());
    ASSERT_EQ(day.rows.size(), 3u);
    for (const QStringList& row : day.rows) EXPECT_EQ(row.size(), 21);
    EXPECT_EQ(column(day.rows, 2), QStringList({"08:30", "08:30", "10:00"}));
    EXPECT_EQ(column(day.rows, 7), QStringList({"Alfa", "Opel", "Fiat"}));  // equal codes keep file order
    EXPECT_EQ(column(day.rows, 20), QStringList({"03150830", "03150830", "03151000"}));
    EXPECT_EQ(column(day.rows, 0), QStringList({"2", "3", "1"}));

    // A day that no card holds, in an archive with cards: no row.
    EXPECT_TRUE(scadenzeDelGiorno(readDate(QStringLiteral("20/03/2026"))).rows.empty());
    // A day of a year without an archive creates it empty.
    const ScadenzeRighe none = scadenzeDelGiorno(readDate(QStringLiteral("15/03/2031")));
    EXPECT_TRUE(none.outcome.complete());
    EXPECT_TRUE(none.rows.empty());
    EXPECT_TRUE(QFileInfo::exists(file(QStringLiteral("2031.sca"))));
}

TEST_F(ScadenzaGridsTest, MonthGridGoesByTheMonthNameAndTheYear) {
    ASSERT_NO_FATAL_FAILURE(writeMarch(path2026()));
    const ScadenzeRighe month = scadenzeDelMese(readDate(QStringLiteral("31/03/2026")));
    EXPECT_TRUE(month.outcome.complete());
    EXPECT_EQ(column(month.rows, 1),
              QStringList({"01/03/2026", "15/03/2026", "15/03/2026", "15/03/2026", "16/03/2026"}));
    EXPECT_EQ(column(month.rows, 2), QStringList({"09:00", "08:30", "08:30", "10:00", "08:00"}));
    EXPECT_EQ(column(month.rows, 0), QStringList({"5", "2", "4", "1", "3"}));
    EXPECT_EQ(scadenzeDelMese(readDate(QStringLiteral("01/04/2026"))).rows.size(), 1u);
    EXPECT_TRUE(scadenzeDelMese(readDate(QStringLiteral("01/05/2026"))).rows.empty());
}

// Every grid that reads the cards' dates reads them as dates: a card of the
// year whose Data does not exist or holds a character other than a digit where
// the day or the month stands is named by its position, year and text, and the
// grid keeps no row (it could be the day's card, or sort elsewhere).
TEST_F(ScadenzaGridsTest, EveryGridRefusesADateItCannotRead) {
    struct Reader {
        const char* name;
        std::function<std::pair<bool, std::vector<ScadenzaProblema>>()> read;
    };
    const Reader readers[] = {
        {"imminent",
         [] {
             Clock::fix(QDateTime(readDate(QStringLiteral("10/12/2026")), QTime(9, 0)));
             ScadenzeImminenti s = scadenzeImminenti();
             EXPECT_EQ(s.count(), 1);  // the readable card is still counted: the problem refuses the grid
             return std::make_pair(s.complete(), s.problems);
         }},
        {"day",
         [] {
             ScadenzeRighe r = scadenzeDelGiorno(readDate(QStringLiteral("15/12/2026")));
             EXPECT_TRUE(r.rows.empty());
             return std::make_pair(r.complete(), r.problems);
         }},
        {"month",
         [] {
             ScadenzeRighe r = scadenzeDelMese(readDate(QStringLiteral("01/12/2026")));
             EXPECT_TRUE(r.rows.empty());
             return std::make_pair(r.complete(), r.problems);
         }},
    };
    for (const char* date : {"31/02/2026", "1x/12/2026", "15/xx/2026"}) {
        // The card of 15 December as the form stores it, with its Data spoilt.
        Record bad = appointment("15/12/2026", "09:00", "10");
        bad.set(QStringLiteral("Data"), QLatin1String(date));
        ASSERT_NO_FATAL_FAILURE(
            kvtest::writeArchive(path2026(), std::vector<Record>{appointment("15/12/2026", "10:00", "10"), bad}));
        for (const Reader& reader : readers) {
            SCOPED_TRACE(std::string(reader.name) + " " + date);
            const auto [complete, problems] = reader.read();
            EXPECT_FALSE(complete);
            ASSERT_EQ(problems.size(), 1u);
            EXPECT_EQ(problems[0].kind, ScadenzaProblema::Kind::BadDate);
            EXPECT_EQ(problems[0].year, QStringLiteral("2026"));
            EXPECT_EQ(problems[0].position, 2);
            EXPECT_EQ(problems[0].value, QLatin1String(date));
        }
    }
}

// A card written with one digit for the day and the month is a date like any
// other: the day grid takes it and its code has the month in two digits.
TEST_F(ScadenzaGridsTest, AShortDateIsReadAsADate) {
    Record shortDate = appointment("05/03/2026", "09:00", "1");
    shortDate.set(QStringLiteral("Data"), QStringLiteral("5/3/2026"));
    ASSERT_NO_FATAL_FAILURE(kvtest::writeArchive(path2026(), std::vector<Record>{shortDate}));
    const ScadenzeRighe day = scadenzeDelGiorno(readDate(QStringLiteral("05/03/2026")));
    EXPECT_TRUE(day.complete());
    ASSERT_EQ(day.rows.size(), 1u);
    EXPECT_EQ(day.rows[0].value(20), QStringLiteral("03050900"));
}

TEST_F(ScadenzaGridsTest, WholeArchiveInFileOrderWithoutCode) {
    ASSERT_NO_FATAL_FAILURE(writeMarch(path2026()));
    const ScadenzeRighe all = scadenzeArchivio(path2026());
    EXPECT_TRUE(all.outcome.complete());
    ASSERT_EQ(all.rows.size(), 7u);
    EXPECT_EQ(column(all.rows, 0), QStringList({"1", "2", "3", "4", "5", "6", "7"}));
    EXPECT_EQ(column(all.rows, 1), QStringList({"15/03/2026", "15/03/2026", "16/03/2026", "15/03/2026", "01/03/2026",
                                                "15/03/2025", "15/04/2026"}));
    for (const QStringList& row : all.rows) EXPECT_EQ(row.size(), 20);

    // A damaged archive gives no rows, read none, and says where the damage is.
    ASSERT_NO_FATAL_FAILURE(kvtest::appendToFile(path2026(), QByteArray(10, 'x')));
    const ScadenzeRighe damaged = scadenzeArchivio(path2026());
    EXPECT_TRUE(damaged.rows.empty());
    EXPECT_EQ(damaged.outcome.status, ScanOutcome::Status::Incomplete);
    EXPECT_EQ(damaged.outcome.failedAt, 8);
}

TEST(ScadenzaGridColumns, HeadersWidthsAndCells) {
    struct Column {
        const char* header;
        int width;
    };
    const Column expected[] = {
        {"Data scadenza", 150},
        {"Ora appuntamento", 150},
        {"Proprietario o responsabile", 250},
        {"Codice fiscale", 200},
        {"Recapito preferenziale", 250},
        {"Tipo veicolo", 250},
        {"Marca", 250},
        {"Modello", 250},
        {"Colore", 200},
        {"Alimentazione", 200},
        {"Targa", 200},
        {"Tipo manutenzione", 250},
        {"Dettagli intervento", 300},
        {"Ricambi sostituiti", 300},
        {"Costo intervento", 200},
        {"Meccanico esecutore", 250},
        {"Appuntamento da confermare", 250},
        {"Manutenzione effettuata", 250},
        {"Note", 300},
    };
    const auto& columns = scadenzaFieldColumns();
    ASSERT_EQ(columns.size(), 19u);
    for (size_t i = 0; i < columns.size(); ++i) {
        SCOPED_TRACE(expected[i].header);
        EXPECT_EQ(columns[i].header, QLatin1String(expected[i].header));
        EXPECT_EQ(columns[i].width, expected[i].width);
    }
    EXPECT_EQ(scadenzaCodeColumn().header, QStringLiteral("Codice univoco"));
    EXPECT_EQ(scadenzaCodeColumn().width, 150);

    // Each cell is its field, trimmed.
    Record r(scadenzaLayout());
    for (const char* f :
         {"Data", "Ora", "Conducente", "CodFisc", "Recapito", "Veicolo", "Marca", "Modello", "Colore", "Alimentazione",
          "Targa", "Manutenzione", "Dettagli", "Officina", "Costo", "Contatto", "Note"})
        r.set(QLatin1String(f), QStringLiteral(" v") + QLatin1String(f));
    r.set(QStringLiteral("DaConfermare"), flagYes());
    r.set(QStringLiteral("Effettuata"), QStringLiteral("No "));
    EXPECT_EQ(scadenzaFieldCells(r),
              QStringList({"vData", "vOra", "vConducente", "vCodFisc", "vRecapito", "vVeicolo", "vMarca", "vModello",
                           "vColore", "vAlimentazione", "vTarga", "vManutenzione", "vDettagli", "vOfficina", "vCosto",
                           "vContatto", QString::fromUtf8("S\u00ec"), "No", "vNote"}));

    struct Grid {
        ScadenzeGriglia g;
        const char* dialog;
        const char* caption;
        const char* file;
        const char* sheet;
    };
    const Grid grids[] = {
        {ScadenzeGriglia::Imminenti, "TfrmExpImminenti", " Scadenze imminenti", "Scadenze_Imminenti.xls",
         "Scadenze imminenti"},
        {ScadenzeGriglia::Giornaliere, "TfrmExpGiornaliere", " Scadenze del giorno", "Scadenze_Giornaliere.xls",
         "Scadenze del giorno"},
        {ScadenzeGriglia::Mensili, "TfrmExpMensili", " Scadenze del mese", "Scadenze_Mensili.xls", "Scadenze del mese"},
        {ScadenzeGriglia::Archivio, "TfrmExpScadenzario", " Esporta archivio Scadenzario Manutenzioni",
         "Scadenzario_Manutenzioni.xls", "Scadenzario Manutenzioni"},
    };
    for (const Grid& g : grids) {
        SCOPED_TRACE(g.dialog);
        const ScadenzeGrigliaInfo& info = scadenzeGrigliaInfo(g.g);
        EXPECT_EQ(info.dialog, QLatin1String(g.dialog));
        EXPECT_EQ(info.caption, QLatin1String(g.caption));
        EXPECT_EQ(info.fileName, QLatin1String(g.file));
        EXPECT_EQ(info.worksheet, QLatin1String(g.sheet));
    }
}

TEST_F(ScadenzaGridsTest, ADeadlineGridWrittenToItsFileKeepsHeadersAndMarkup) {
    Record r = appointment("15/03/2026", "10:00", "1");
    r.set(QStringLiteral("Dettagli"), QStringLiteral("Olio <5W30> & filtri"));
    ASSERT_NO_FATAL_FAILURE(kvtest::writeArchive(path2026(), std::vector<Record>{r}));
    const ScadenzeRighe day = scadenzeDelGiorno(readDate(QStringLiteral("15/03/2026")));
    ASSERT_EQ(day.rows.size(), 1u);

    std::vector<SpreadsheetColumn> columns;
    for (const ScadenzaColumn& c : scadenzaFieldColumns()) columns.push_back({c.header, c.width});
    columns.push_back({scadenzaCodeColumn().header, scadenzaCodeColumn().width});
    std::vector<QStringList> exported;
    for (const QStringList& row : day.rows) exported.push_back(row.mid(1));  // column 0 is not exported
    const ScadenzeGrigliaInfo& info = scadenzeGrigliaInfo(ScadenzeGriglia::Giornaliere);
    ASSERT_TRUE(writeSpreadsheet(file(info.fileName), info.worksheet, columns, exported));

    const kvtest::ExportedTable t = kvtest::readExportedTable(file(info.fileName));
    ASSERT_EQ(t.rows.size(), 2u);
    ASSERT_EQ(t.rows[0].size(), 20);
    EXPECT_EQ(t.rows[0].first(), QStringLiteral("Data scadenza"));
    EXPECT_EQ(t.rows[0].last(), QStringLiteral("Codice univoco"));
    EXPECT_EQ(t.rows[1].at(12), QStringLiteral("Olio <5W30> & filtri"));
    EXPECT_EQ(t.rows[1].last(), QStringLiteral("03151000"));
    EXPECT_TRUE(t.raw.contains(QStringLiteral("<x:Name>Scadenze del giorno</x:Name>")));
}

TEST(ScadenzaGridSort, OrdinaGrigliaMovesWholeRowsAndKeepsEqualKeysInOrder) {
    std::vector<QStringList> rows = {
        {"1", "b", "03151000"},
        {"2", "a", "03150830"},
        {"3", "c", "01010000"},
        {"4", "d", "03150830"},
    };
    ordinaGriglia(rows, 2);
    EXPECT_EQ(column(rows, 0), QStringList({"3", "2", "4", "1"}));
    EXPECT_EQ(column(rows, 1), QStringList({"c", "a", "d", "b"}));
    // Letters compare without case.
    std::vector<QStringList> words = {{"1", "beta"}, {"2", "Alfa"}, {"3", "alfa"}, {"4", "Gamma"}};
    ordinaGriglia(words, 1);
    EXPECT_EQ(column(words, 0), QStringList({"2", "3", "1", "4"}));
    // Rows of the archive grid by make: the running number and the plate move too.
    std::vector<QStringList> cards = {{"1", "Fiat", "AA111AA"}, {"2", "Opel", "BB222BB"}, {"3", "Seat", "CC333CC"},
                                      {"4", "Alfa", "DD444DD"}, {"5", "Audi", "EE555EE"}, {"6", "Kia", "FF666FF"}};
    ordinaGriglia(cards, 1);
    EXPECT_EQ(column(cards, 1), QStringList({"Alfa", "Audi", "Fiat", "Kia", "Opel", "Seat"}));
    EXPECT_EQ(column(cards, 0), QStringList({"4", "5", "1", "6", "2", "3"}));
    EXPECT_EQ(column(cards, 2), QStringList({"DD444DD", "EE555EE", "AA111AA", "FF666FF", "BB222BB", "CC333CC"}));
}

}  // namespace
