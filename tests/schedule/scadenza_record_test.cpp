// The schedule record at its stored offsets, a yearly archive written byte by
// byte, the year check, and the fields the save derives.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include "common/archive.h"
#include "common/fixed_field.h"
#include "common/program_folder.h"
#include "common/record_scan.h"
#include "scadenza_cards_support.h"
#include "schedule/scadenza_record.h"

using namespace kv;

namespace {

TEST(ScadenzaRecord, FieldsAtTheirStoredOffsets) {
    const RecordLayout& l = scadenzaLayout();
    struct Field {
        const char* name;
        int offset;
        int capacity;
    };
    const Field fields[] = {
        {"Giorno", 0, 2},        {"Mese", 3, 10},           {"Anno", 14, 4},        {"Data", 19, 10},
        {"OreApp", 30, 2},       {"MinutiApp", 33, 2},      {"Ora", 36, 5},         {"Avviso", 42, 3},
        {"Conducente", 46, 50},  {"CodFisc", 97, 16},       {"Recapito", 114, 50},  {"Veicolo", 165, 50},
        {"Marca", 216, 50},      {"Modello", 267, 50},      {"Colore", 318, 50},    {"Alimentazione", 369, 50},
        {"Targa", 420, 30},      {"Manutenzione", 451, 50}, {"Dettagli", 502, 250}, {"Officina", 753, 250},
        {"Costo", 1004, 15},     {"Contatto", 1020, 50},    {"Note", 1071, 250},    {"DaConfermare", 1322, 2},
        {"Effettuata", 1325, 2},
    };
    ASSERT_EQ(l.fieldCount(), 25);
    for (int i = 0; i < 25; ++i) {
        SCOPED_TRACE(fields[i].name);
        EXPECT_EQ(l.at(i).name, QString::fromLatin1(fields[i].name));
        EXPECT_EQ(l.at(i).offset, fields[i].offset);
        EXPECT_EQ(l.at(i).capacity, fields[i].capacity);
    }
    EXPECT_EQ(l.size(), kScadenzaRecordSize);
    EXPECT_EQ(l.size(), 1328);
}

// A record as another program may have left it: every byte set by hand, the
// bytes behind each text holding leftovers, texts in Windows-1252.
QByteArray handWrittenRecord() {
    QByteArray r(1328, '\xA5');
    auto put = [&r](int offset, const QByteArray& text) {
        r[offset] = static_cast<char>(text.size());
        r.replace(offset + 1, text.size(), text);
    };
    put(0, "07");
    put(3, "Marzo");
    put(14, "2026");
    put(19, "07/03/2026");
    put(30, "09");
    put(33, "30");
    put(36, "09:30");
    put(42, "10");
    put(46, "Rossi Mario");
    put(97, "RSSMRA80A01H501U");
    put(114, "333 1234567");
    put(165, "Autovettura");
    put(216, "Fiat");
    put(267, "Panda");
    put(318, "Rosso");
    put(369, "Benzina");
    put(420, "AB123CD");
    put(451, "Tagliando");
    put(502, "Cambio olio & filtri <urgente>");
    put(753, "Filtro olio");
    put(1004, "120,50");
    put(1020, "Bianchi");
    put(1071, "Propriet\xE0 della ditta, 50\x80 di acconto");
    put(1322, "S\xEC");
    put(1325, "No");
    return r;
}

class ScadenzaArchiveTest : public kvtest::UiTest {};

TEST_F(ScadenzaArchiveTest, AnArchiveWrittenByteByByteLoads) {
    QByteArray second(1328, '\0');
    // A length byte beyond its field's capacity reads as the whole field; blanks
    // around a text are not part of it.
    second[0] = 9;
    second[1] = '1';
    second[2] = '5';
    second[216] = 8;
    second.replace(217, 8, "  Alfa  ");
    second[1322] = 3;
    second.replace(1323, 3, "Yes");
    const QString path = scadenzaArchivePath(QStringLiteral("2026"));
    ASSERT_NO_FATAL_FAILURE(kvtest::writeArchive(path, std::vector<QByteArray>{handWrittenRecord(), second}));

    Archive archive(path, scadenzaLayout());
    ASSERT_EQ(archive.count(), 2);
    Record r(scadenzaLayout());
    ASSERT_TRUE(archive.read(1, r));
    const std::pair<const char*, const char*> expected[] = {
        {"Giorno", "07"},
        {"Mese", "Marzo"},
        {"Anno", "2026"},
        {"Data", "07/03/2026"},
        {"OreApp", "09"},
        {"MinutiApp", "30"},
        {"Ora", "09:30"},
        {"Avviso", "10"},
        {"Conducente", "Rossi Mario"},
        {"CodFisc", "RSSMRA80A01H501U"},
        {"Recapito", "333 1234567"},
        {"Veicolo", "Autovettura"},
        {"Marca", "Fiat"},
        {"Modello", "Panda"},
        {"Colore", "Rosso"},
        {"Alimentazione", "Benzina"},
        {"Targa", "AB123CD"},
        {"Manutenzione", "Tagliando"},
        {"Dettagli", "Cambio olio & filtri <urgente>"},
        {"Officina", "Filtro olio"},
        {"Costo", "120,50"},
        {"Contatto", "Bianchi"},
        {"Note", "Propriet\u00e0 della ditta, 50\u20ac di acconto"},
        {"DaConfermare", "S\u00ec"},
        {"Effettuata", "No"},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.first);
        EXPECT_EQ(scadenzaField(r, e.first), QString::fromUtf8(e.second));
    }

    ASSERT_TRUE(archive.read(2, r));
    EXPECT_EQ(scadenzaField(r, "Giorno"), QStringLiteral("15"));
    EXPECT_EQ(scadenzaField(r, "Marca"), QStringLiteral("Alfa"));
    // A length byte beyond the flag's two characters reads as the whole field
    // (a flag that is neither "Sì" nor "No" ticks no box on the card).
    EXPECT_EQ(scadenzaField(r, "DaConfermare"), QStringLiteral("Ye"));
}

TEST_F(ScadenzaArchiveTest, TheFirstSaveOfAYearCreatesItsArchiveWithTheRecordAtByteZero) {
    const QString path = scadenzaArchivePath(QStringLiteral("2027"));
    EXPECT_EQ(path, file(QStringLiteral("2027.sca")));
    ASSERT_FALSE(QFileInfo::exists(path));
    Record r = kvtest::appointment("07/03/2027", "09:30", "10");
    r.set(QStringLiteral("DaConfermare"), flagYes());
    Archive archive(path, scadenzaLayout());
    ASSERT_EQ(archive.save(0, r), 1);

    const QByteArray bytes = kvtest::readFile(path);
    ASSERT_EQ(bytes.size(), 1328);
    EXPECT_EQ(bytes.mid(0, 3), QByteArray("\x02"
                                          "07"));
    EXPECT_EQ(bytes.mid(3, 6), QByteArray("\x05Marzo"));
    EXPECT_EQ(bytes.mid(19, 11), QByteArray("\x0A"
                                            "07/03/2027"));
    EXPECT_EQ(bytes.mid(36, 6), QByteArray("\x05"
                                           "09:30"));
    EXPECT_EQ(bytes.mid(1004, 5), QByteArray("\x04"
                                             "0,00"));
    // The flags as their three stored bytes: "Sì" 02 53 EC, "No" 02 4E 6F.
    EXPECT_EQ(bytes.mid(1322, 3), QByteArray("\x02\x53\xEC"));
    EXPECT_EQ(bytes.mid(1325, 3), QByteArray("\x02\x4E\x6F"));
    // The bytes behind a text are zeros.
    EXPECT_EQ(bytes.mid(9, 5), QByteArray(5, '\0'));

    // The same deadline may be stored again: it is appended after the first.
    EXPECT_EQ(archive.save(0, r), 2);
    EXPECT_EQ(QFileInfo(path).size(), 2 * 1328);
}

TEST(ScadenzaYear, ExactlyFourDigits) {
    const std::pair<const char*, bool> cases[] = {
        {"2026", true},
        {"0000", true},
        {"1999", true},
        {"202", false},
        {"20261", false},
        {" 2026", false},
        {"2026 ", false},
        {"202a", false},
        {"2O26", false},
        {"", false},
        {"-202", false},
        {"+202", false},
        {"20.6", false},
        {"\xEF\xBC\x92\xEF\xBC\x90\xEF\xBC\x92\xEF\xBC\x96", false},  // full-width digits
        {"\xD9\xA2\xD9\xA0\xD9\xA2\xD9\xA6", false},                  // Arabic-Indic digits
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        EXPECT_EQ(validScheduleYear(QString::fromUtf8(c.first)), c.second);
    }
    EXPECT_EQ(scheduleYearWarning(), QStringLiteral("Attenzione: indicare l'anno solare utilizzando quattro cifre."));
    EXPECT_EQ(scheduleYearText(2026), QStringLiteral("2026"));
    EXPECT_EQ(scheduleYearText(987), QStringLiteral("0987"));
}

TEST(ScadenzaDerived, DateFromDayMonthNameAndYearTimeFromHourAndMinutes) {
    struct Case {
        const char* giorno;
        const char* mese;
        const char* anno;
        const char* data;
    };
    const Case cases[] = {
        {"07", "Marzo", "2026", "07/03/2026"},
        {" 07 ", "  marzo ", " 2026", "07/03/2026"},  // letter case and blanks do not matter
        {"01", "GENNAIO", "2026", "01/01/2026"},
        {"31", "Dicembre", "2026", "31/12/2026"},
        {"31", "Febbraio", "2026", "31/02/2026"},  // composed as typed; the save checks it
        {"07", "Marz", "2026", ""},                // not a month
        {"07", "", "2026", ""},
        {"07", "Mar\u00e7o", "2026", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mese);
        EXPECT_EQ(scadenzaData(QString::fromUtf8(c.giorno), QString::fromUtf8(c.mese), QString::fromUtf8(c.anno)),
                  QString::fromUtf8(c.data));
    }
    for (int m = 1; m <= 12; ++m) EXPECT_EQ(scadenzaMonthNumber(scadenzaMonths().at(m - 1)), m);
    EXPECT_EQ(scadenzaMonths().first(), QStringLiteral("Gennaio"));
    EXPECT_EQ(scadenzaMonths().last(), QStringLiteral("Dicembre"));
    EXPECT_EQ(scadenzaMonths().size(), 12);

    EXPECT_EQ(scadenzaOra(QStringLiteral("09"), QStringLiteral("30")), QStringLiteral("09:30"));
    EXPECT_EQ(scadenzaOra(QStringLiteral(" 00 "), QStringLiteral("05")), QStringLiteral("00:05"));
}

TEST(ScadenzaDerived, SortCodeIsMonthDayHourMinutes) {
    EXPECT_EQ(scadenzaSortCode(kvtest::appointment("07/03/2026", "09:30", "1")), QStringLiteral("03070930"));
    EXPECT_EQ(scadenzaSortCode(kvtest::appointment("31/12/2026", "23:59", "1")), QStringLiteral("12312359"));
    // The month is that of the date read as a date, in two digits, so a date
    // written by another program with one digit for the month gives March, not
    // "/2"; a date that cannot be read gives no code (the grids refuse the card).
    const Record odd =
        kvtest::scadenzaCard({{"Giorno", "5"}, {"Data", "5/3/2026"}, {"OreApp", "9"}, {"MinutiApp", "00"}});
    EXPECT_EQ(scadenzaSortCode(odd), QStringLiteral("035900"));
    const Record bad =
        kvtest::scadenzaCard({{"Giorno", "15"}, {"Data", "15/xx/2026"}, {"OreApp", "09"}, {"MinutiApp", "00"}});
    EXPECT_EQ(scadenzaSortCode(bad), QString());
}

}  // namespace
