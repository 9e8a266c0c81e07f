#include "registries/attrezzature_record.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "common/archive.h"
#include "common/cp1252.h"
#include "common/program_folder.h"
#include "registry_fixtures.h"
#include "support/test_files.h"

using namespace kv;

namespace {

struct StoredField {
    const char* name;
    int offset;
    int capacity;
    QByteArray bytes;  // the stored text, Windows-1252
};

const std::vector<StoredField>& fixtureFields() {
    static const std::vector<StoredField> f = {
        {"Codice", 0, 30, "PNT-01"},
        {"Tipologia", 31, 50, "Sollevatore"},
        {"Euro", 82, 15, "12500,50"},
        {"Marca", 98, 50, "Ponte a 2 colonne"},
        {"Descrizione", 149, 250, "Ponte sollevatore \x80 3,5 t"},
        {"Matricola", 400, 50, "SN 998877"},
        {"Alimentazione", 451, 50, "Trifase 400 V"},
        {"Dimensioni", 502, 50, "3 x 4 m"},
        {"Utilizzo", 553, 250, "Tagliandi e gomme"},
        {"Documento", 804, 250, "Fattura 12/2020"},
        {"DataAcq", 1055, 10, "01/03/2020"},
        {"Garanzia", 1066, 50, "Due anni"},
        {"Persona", 1117, 50, "Sig. Verdi"},
        {"TelAss", 1168, 30, "800 123456"},
        {"DataSca", 1199, 10, "20/06/2022"},
        {"Preavviso", 1210, 3, "10"},
        {"Ditta", 1214, 50, "Officine Bianchi"},
        {"Titolare", 1265, 120, "Luca Bianchi"},
        {"Recapito", 1386, 50, "02 555"},
        {"Pagamento", 1437, 250, "Rimessa diretta"},
        {"Note", 1688, 250, "Revisione annuale & verifica"},
        {"Effettuata", 1939, 2, "No"},
        {"File01", 1942, 250, "manuale.pdf"},
        {"File02", 2193, 250, "certificato.pdf"},
        {"File03", 2444, 250, "foto.jpg"},
        {"Desc01", 2695, 250, "Manuale d'uso"},
        {"Desc02", 2946, 250, "Certificato CE"},
        {"Desc03", 3197, 250, "Foto \xE8"},
    };
    return f;
}

QByteArray fixtureRecord(char slack) {
    QByteArray r(3448, '\0');
    for (const StoredField& f : fixtureFields()) kvtest::putField(r, f.offset, f.capacity, f.bytes, slack);
    return r;
}

Record equipmentCard(std::initializer_list<std::pair<const char*, const char*>> values) {
    Record r(attrezzatureLayout());
    for (const auto& [name, value] : values) r.set(QLatin1String(name), QString::fromUtf8(value));
    return r;
}

// A card that the save accepts, with some fields changed.
Record savable(std::initializer_list<std::pair<const char*, const char*>> changes) {
    Record r = equipmentCard({{"Codice", "PNT-01"},
                              {"Marca", "Ponte"},
                              {"Euro", "1250,00"},
                              {"DataSca", "20/06/2022"},
                              {"Preavviso", "10"}});
    for (const auto& [name, value] : changes) r.set(QLatin1String(name), QString::fromUtf8(value));
    return r;
}

QDate day(int d, int m, int y) { return QDate(y, m, d); }

}  // namespace

TEST(AttrezzatureRecord, LayoutMatchesTheStoredOffsets) {
    const RecordLayout& l = attrezzatureLayout();
    ASSERT_EQ(l.fieldCount(), 28);
    for (int i = 0; i < 28; ++i) {
        const StoredField& f = fixtureFields()[static_cast<size_t>(i)];
        SCOPED_TRACE(f.name);
        EXPECT_EQ(l.at(i).name, QLatin1String(f.name));
        EXPECT_EQ(l.at(i).offset, f.offset);
        EXPECT_EQ(l.at(i).capacity, f.capacity);
    }
    EXPECT_EQ(l.size(), 3448);
    EXPECT_EQ(kAttrezzatureRecordSize, 3448);
}

TEST(AttrezzatureRecord, FixtureRecordWrittenByteByByteLoadsEveryFieldInPlace) {
    QTemporaryDir dir;
    ProgramFolder::set(dir.path());
    EXPECT_EQ(attrezzatureArchivePath(), dir.filePath(QStringLiteral("Attrezzature.pro")));
    kvtest::writeArchive(attrezzatureArchivePath(), std::vector<QByteArray>{fixtureRecord('\0'), fixtureRecord('z')});
    Archive archive(attrezzatureArchivePath(), attrezzatureLayout());
    ASSERT_EQ(archive.count(), 2);
    for (qint64 k : {1, 2}) {
        Record r(attrezzatureLayout());
        ASSERT_TRUE(archive.read(k, r));
        for (const StoredField& f : fixtureFields())
            EXPECT_EQ(r.get(QLatin1String(f.name)), fromCp1252(f.bytes)) << f.name << " in record " << k;
        EXPECT_FALSE(revisioneEffettuata(r));
    }
}

TEST(AttrezzatureRecord, SavedRecordHoldsTheFlagBytesAndTextsCut) {
    QTemporaryDir dir;
    ProgramFolder::set(dir.path());
    Record r = savable({{"Effettuata", "S\u00ec"}, {"DataAcq", "  01/03/2020 extra  "}});
    Archive archive(attrezzatureArchivePath(), attrezzatureLayout());
    ASSERT_EQ(archive.save(0, r), 1);
    ASSERT_EQ(archive.save(1, r), 1);  // saved again: no second record
    const QByteArray bytes = kvtest::readFile(attrezzatureArchivePath());
    ASSERT_EQ(bytes.size(), 3448);
    EXPECT_EQ(bytes.mid(1939, 3), QByteArray("\x02\x53\xEC", 3));
    EXPECT_EQ(bytes.mid(1055, 11), QByteArray("\x0a"
                                              "01/03/2020",
                                              11));
}

TEST(AttrezzatureRecord, LeavingTheValueAndNoticeFields) {
    struct Case {
        const char* typed;
        AmountCheck::Status status;
        const char* text;
    };
    const Case cases[] = {
        {"", AmountCheck::Ok, "0,00"},
        {"   ", AmountCheck::Ok, "0,00"},
        {"1250", AmountCheck::Ok, "1250,00"},
        {",5", AmountCheck::Ok, "0,50"},
        {"3,", AmountCheck::Ok, "3,00"},
        {"12,50", AmountCheck::Ok, "12,50"},
        {"12,34567", AmountCheck::Ok, "12,3457"},
        {",", AmountCheck::Ok, "0,00"},
        {"999999999999999", AmountCheck::Ok, "999999999999999"},
        {"1,2,3", AmountCheck::Unreadable, nullptr},
        {"1.5", AmountCheck::Unreadable, nullptr},
        {"9999999999999999", AmountCheck::TooLarge, nullptr},
    };
    for (const Case& c : cases) {
        const AmountCheck r = leaveEuro(QString::fromLatin1(c.typed));
        EXPECT_EQ(r.status, c.status) << c.typed;
        if (c.text) EXPECT_EQ(r.text, QLatin1String(c.text)) << c.typed;
    }
    const Case notices[] = {
        {"", AmountCheck::Ok, "0"},
        {" ", AmountCheck::Ok, "0"},
        {"007", AmountCheck::Ok, "007"},
        {"1,5", AmountCheck::Unreadable, nullptr},  // never 15
        {"-3", AmountCheck::Unreadable, nullptr},   // never 3
    };
    for (const Case& c : notices) {
        const AmountCheck r = leavePreavviso(QString::fromLatin1(c.typed));
        EXPECT_EQ(r.status, c.status) << c.typed;
        if (c.text) EXPECT_EQ(r.text, QLatin1String(c.text)) << c.typed;
    }
}

TEST(AttrezzatureRecord, SaveChecksRequiredFieldsThenValueDateAndNotice) {
    struct Case {
        Record card;
        const char* field;
        const char* message;
    };
    const Case cases[] = {
        {savable({{"Codice", "  "}, {"Marca", ""}}), "Codice", "codice attrezzatura"},
        {savable({{"Marca", ""}, {"Euro", ""}}), "Marca", "marca e il modello"},
        {savable({{"Euro", " "}}), "Euro", "valore in euro"},
        {savable({{"DataSca", ""}, {"Euro", "x"}}), "DataSca", "data di scadenza della prossima revisione."},
        {savable({{"Preavviso", ""}}), "Preavviso", "giorni di preavviso sulla"},
        {savable({{"Euro", "1,2,3"}}), "Euro", "campo Valore in euro non \u00e8 un numero valido"},
        {savable({{"Euro", "1,2,3"}, {"DataSca", "31/02/2022"}}), "Euro", "Valore in euro"},
        {savable({{"DataSca", "31/02/2022"}}), "DataSca", "non \u00e8 una data valida"},
        {savable({{"DataSca", "20-06-2022"}}), "DataSca", "gg/mm/aaaa"},
        {savable({{"DataSca", "20/06/22"}}), "DataSca", "data valida"},
        {savable({{"Preavviso", "1,5"}}), "Preavviso", "una, due o tre cifre"},
        {savable({{"Preavviso", "-1"}}), "Preavviso", "tre cifre"},
        {savable({{"Preavviso", "a"}}), "Preavviso", "tre cifre"},
    };
    for (const Case& c : cases) {
        const AttrezzaturaSaveCheck r = checkAttrezzaturaSave(c.card);
        EXPECT_FALSE(r.ok) << c.field;
        EXPECT_EQ(r.field, QLatin1String(c.field));
        EXPECT_TRUE(r.message.startsWith(QStringLiteral("Attenzione: "))) << r.message.toStdString();
        EXPECT_TRUE(r.message.contains(QString::fromUtf8(c.message))) << r.message.toStdString();
    }
    const AttrezzaturaSaveCheck ok =
        checkAttrezzaturaSave(savable({{"Euro", "1250"}, {"DataSca", "1/2/2023"}, {"Preavviso", "007"}}));
    ASSERT_TRUE(ok.ok) << ok.message.toStdString();
    EXPECT_EQ(ok.euro, QStringLiteral("1250,00"));
    EXPECT_EQ(ok.dataSca, QStringLiteral("01/02/2023"));
    EXPECT_EQ(ok.preavviso, QStringLiteral("007"));
}

TEST(AttrezzatureRecord, RevisionRulesByDateNoticeAndFlag) {
    struct Case {
        const char* date;
        const char* notice;
        const char* done;
        QDate today;
        bool due;
        bool overdue;
    };
    const QString yes = QString::fromUtf8("S\u00ec");
    const Case cases[] = {
        {"20/06/2022", "10", "No", day(9, 6, 2022), false, false},
        {"20/06/2022", "10", "No", day(10, 6, 2022), true, false},
        {"20/06/2022", "10", "No", day(20, 6, 2022), true, false},
        {"20/06/2022", "10", "No", day(21, 6, 2022), true, true},
        {"20/06/2022", "0", "No", day(19, 6, 2022), false, false},
        {"20/06/2022", "0", "No", day(20, 6, 2022), true, false},
        {"20/06/2022", "000", "No", day(21, 6, 2022), true, true},
        {"5/1/2023", "30", "No", day(6, 12, 2022), true, false},  // across the year
        {"20/06/2022", "10", "S\u00ec", day(1, 1, 2030), false, false},
        // A flag that is neither "Sì" nor "No" shows on the card as not done.
        {"20/06/2022", "10", "", day(21, 6, 2022), true, true},
        {"20/06/2022", "10", "SI", day(21, 6, 2022), true, true},
    };
    for (const Case& c : cases) {
        const Record r = equipmentCard({{"DataSca", c.date}, {"Preavviso", c.notice}, {"Effettuata", c.done}});
        SCOPED_TRACE(std::string(c.date) + " " + c.notice + " " + c.done + " " + c.today.toString().toStdString());
        const ListVerdict due = revisioneInScadenza(r, c.today), overdue = revisioneScaduta(r, c.today);
        EXPECT_EQ(due.kind, c.due ? ListVerdict::In : ListVerdict::Out);
        EXPECT_EQ(overdue.kind, c.overdue ? ListVerdict::In : ListVerdict::Out);
    }
    // Unreadable dates and notices, only for revisions not done; the overdue list
    // does not read the notice.
    const Record badDate =
        equipmentCard({{"Codice", "X1"}, {"DataSca", "31/02/2022"}, {"Preavviso", "1"}, {"Effettuata", "No"}});
    EXPECT_EQ(revisioneInScadenza(badDate, day(1, 1, 2022)).kind, ListVerdict::Unreadable);
    EXPECT_EQ(revisioneInScadenza(badDate, day(1, 1, 2022)).bad.field, QStringLiteral("Data prossima revisione"));
    EXPECT_EQ(revisioneInScadenza(badDate, day(1, 1, 2022)).bad.key, QStringLiteral("codice X1"));
    EXPECT_EQ(revisioneScaduta(badDate, day(1, 1, 2022)).kind, ListVerdict::Unreadable);
    const Record badNotice = equipmentCard({{"DataSca", "20/06/2022"}, {"Preavviso", "x"}, {"Effettuata", "No"}});
    EXPECT_EQ(revisioneInScadenza(badNotice, day(1, 1, 2022)).bad.field, QStringLiteral("Giorni di preavviso"));
    EXPECT_EQ(revisioneScaduta(badNotice, day(21, 6, 2022)).kind, ListVerdict::In);
    const Record doneBad =
        equipmentCard({{"DataSca", "zz"}, {"Preavviso", ""}, {"Effettuata", yes.toUtf8().constData()}});
    EXPECT_EQ(revisioneInScadenza(doneBad, day(1, 1, 2022)).kind, ListVerdict::Out);
}

TEST(AttrezzatureRecord, RevisionLinesHaveFixedColumnsAndTheNotesFromCharacter115) {
    const QString line = attrezzatureLine(equipmentCard({{"Codice", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123"},
                                                         {"Marca", "Ponte sollevatore elettroidraulico"},
                                                         {"DataSca", "20/06/2022"},
                                                         {"TelAss", "800 123 456 789 000"},
                                                         {"Note", "controllo"}}));
    EXPECT_EQ(line.toStdString(),
              "Cod. ABCDEFGHIJKLMNOPQRSTUVWXY  Ponte sollevatore elettroidrau  Scad. "
              "20/06/2022  Tel. ass. 800 123 456 789 Note: controllo");
    EXPECT_EQ(line.indexOf(QStringLiteral("controllo")), 114);
    const QString value = attrezzatureValoreLine(equipmentCard({{"Codice", "C1"}, {"Euro", "1250,00"}, {"Note", "n"}}));
    EXPECT_EQ(value, QStringLiteral("Cod. C1") + QString(23, QLatin1Char(' ')) + QStringLiteral("  ") +
                         QString(30, QLatin1Char(' ')) + QStringLiteral("  Tel. ass. ") +
                         QString(15, QLatin1Char(' ')) + QString::fromUtf8("  Valore: \u20ac 1250,00     ") +
                         QStringLiteral("  n"));
}

TEST(AttrezzatureRecord, RevisionListsShowExactlyTheQualifyingRecordsPastADamagedOne) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Attrezzature.pro"));
    const std::vector<Record> records = {
        equipmentCard({{"Codice", "BAD"}, {"DataSca", "31/02/2022"}, {"Preavviso", "5"}, {"Effettuata", "No"}}),
        equipmentCard({{"Codice", "A"}, {"DataSca", "20/06/2022"}, {"Preavviso", "10"}, {"Effettuata", "No"}}),  // due
        equipmentCard(
            {{"Codice", "B"}, {"DataSca", "01/06/2022"}, {"Preavviso", "0"}, {"Effettuata", "No"}}),  // overdue
        equipmentCard({{"Codice", "C"}, {"DataSca", "01/06/2022"}, {"Preavviso", "0"}, {"Effettuata", "S\u00ec"}}),
        equipmentCard({{"Codice", "D"}, {"DataSca", "01/09/2022"}, {"Preavviso", "30"}, {"Effettuata", "No"}}),
        equipmentCard(
            {{"Codice", "E"}, {"DataSca", "15/06/2022"}, {"Preavviso", "x"}, {"Effettuata", "No"}}),  // overdue only
        equipmentCard({{"Codice", "F"}, {"DataSca", "oggi"}, {"Preavviso", "1"}, {"Effettuata", "S\u00ec"}}),  // done
    };
    kvtest::writeArchive(path, records);
    const QDate today = day(16, 6, 2022);

    const RecordList due = attrezzatureScadenzeList(path, today);
    EXPECT_TRUE(due.scan.complete());
    EXPECT_FALSE(due.complete());
    ASSERT_EQ(due.entries.size(), 2u);
    EXPECT_EQ(due.entries[0].position, 2);
    EXPECT_EQ(due.entries[1].position, 3);
    ASSERT_EQ(due.skipped.size(), 2u);
    EXPECT_EQ(due.skipped[0].position, 1);
    EXPECT_EQ(due.skipped[0].value, QStringLiteral("31/02/2022"));
    EXPECT_EQ(due.skipped[1].position, 6);
    EXPECT_EQ(due.skipped[1].field, QStringLiteral("Giorni di preavviso"));

    const RecordList overdue = attrezzatureScaduteList(path, today);
    ASSERT_EQ(overdue.entries.size(), 2u);
    EXPECT_EQ(overdue.entries[0].position, 3);
    EXPECT_EQ(overdue.entries[1].position, 6);
    ASSERT_EQ(overdue.skipped.size(), 1u);
    EXPECT_EQ(overdue.skipped[0].position, 1);

    const QString warning = unreadableValuesText(due.skipped, listRefusedText());
    EXPECT_TRUE(warning.contains(QStringLiteral("posizione 1 (codice BAD)"))) << warning.toStdString();
    EXPECT_TRUE(warning.contains(QStringLiteral("posizione 6 (codice E), campo \"Giorni di preavviso\": \"x\"")));
    EXPECT_TRUE(warning.endsWith(listRefusedText()));
}

// Both revision lists read the date of the next revision as a date: one that
// does not exist or holds a character other than a digit where the day or the
// month stands is named, with its field and text, and the list is not whole.
TEST(AttrezzatureRecord, EveryRevisionListRefusesADateItCannotRead) {
    struct Reader {
        const char* name;
        RecordList (*list)(const QString&, const QDate&);
    };
    const Reader readers[] = {{"in scadenza", attrezzatureScadenzeList}, {"scadute", attrezzatureScaduteList}};
    for (const char* date : {"31/02/2022", "1x/12/2022", "15/xx/2022"}) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Attrezzature.pro"));
        kvtest::writeArchive(
            path,
            std::vector<Record>{
                equipmentCard({{"Codice", "A"}, {"DataSca", "01/06/2022"}, {"Preavviso", "0"}, {"Effettuata", "No"}}),
                equipmentCard({{"Codice", "X1"}, {"DataSca", date}, {"Preavviso", "5"}, {"Effettuata", "No"}})});
        for (const Reader& reader : readers) {
            SCOPED_TRACE(std::string(reader.name) + " " + date);
            const RecordList list = reader.list(path, day(16, 12, 2022));
            EXPECT_FALSE(list.complete());
            ASSERT_EQ(list.skipped.size(), 1u);
            EXPECT_EQ(list.skipped[0].position, 2);
            EXPECT_EQ(list.skipped[0].field, QStringLiteral("Data prossima revisione"));
            EXPECT_EQ(list.skipped[0].value, QLatin1String(date));
            EXPECT_EQ(list.skipped[0].key, QStringLiteral("codice X1"));
        }
    }
}

TEST(AttrezzatureRecord, TotalValueSumsEveryReadableValueAndNamesTheOthers) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Attrezzature.pro"));
    struct Case {
        std::vector<const char*> values;
        const char* total;
        size_t listed;
        size_t skipped;
    };
    const Case cases[] = {
        {{}, "0,00", 0, 0},
        {{"10,10", "20,20"}, "30,30", 2, 0},
        {{"12,3457"}, "12,3457", 1, 0},
        {{"0,50", "0,50"}, "1,00", 2, 0},
        {{"", "  ", "5"}, "5,00", 1, 0},
        {{"1,2,3", "7,25", "abc"}, "7,25", 3, 2},
        {{"-10", "2,5"}, "-7,50", 2, 0},
    };
    for (const Case& c : cases) {
        std::vector<Record> records;
        for (const char* v : c.values) records.push_back(equipmentCard({{"Codice", "C"}, {"Euro", v}}));
        kvtest::writeArchive(path, records);
        const ValoreTotaleAttrezzature t = attrezzatureValoreTotale(path);
        SCOPED_TRACE(c.total);
        EXPECT_EQ(t.totale, QString::fromUtf8("\u20ac ") + QLatin1String(c.total));
        EXPECT_EQ(t.list.entries.size(), c.listed);
        EXPECT_EQ(t.list.skipped.size(), c.skipped);
        EXPECT_EQ(t.complete(), c.skipped == 0);
    }
    EXPECT_EQ(attrezzatureValorePrintTitle(QString::fromUtf8("\u20ac 1250,00")),
              QString::fromUtf8("Valore totale attrezzature: \u20ac 1250,00"));
}

TEST(AttrezzatureRecord, ExportColumnsAndCells) {
    const RegistryExport& e = attrezzatureExport();
    EXPECT_EQ(e.fileName, QStringLiteral("Attrezzature.xls"));
    EXPECT_EQ(e.worksheet, QStringLiteral("Inventario Attrezzature"));
    ASSERT_EQ(e.columns.size(), 21u);
    EXPECT_EQ(e.columns[2].fileHeader, QStringLiteral("Valore in euro"));
    EXPECT_EQ(e.columns[2].fileWidth, 200);
    EXPECT_EQ(e.columns[10].fileWidth, 150);
    EXPECT_EQ(e.columns[19].fileHeader, QStringLiteral("Revisione effettuata"));
    const QStringList row = kvtest::exportCells(e, equipmentCard({{"Codice", " C1 "}, {"Effettuata", "S\u00ec"}}));
    ASSERT_EQ(row.size(), 21);
    EXPECT_EQ(row[0], QStringLiteral("C1"));
    EXPECT_EQ(row[19], QString::fromUtf8("S\u00ec"));
    EXPECT_EQ(kvtest::exportCells(e, equipmentCard({{"Effettuata", "?"}}))[19], QStringLiteral("No"));
}

TEST(AttrezzatureRecord, PrintedCardHasTwentyRowsAndFourEmpty) {
    QHash<QString, QString> texts{{QStringLiteral("txtEuro"), QStringLiteral("0,00")},
                                  {QStringLiteral("txtMatricola"), QStringLiteral("SN1")},
                                  {QStringLiteral("txtPreavviso"), QStringLiteral("10")}};
    const CardPrintRows rows = attrezzatureCardRows([&](const QString& n) { return texts.value(n); });
    EXPECT_EQ(attrezzatureCardTitle(), QStringLiteral("SCHEDA ATTREZZATURA"));
    ASSERT_EQ(rows.size(), 24u);
    EXPECT_EQ(std::make_pair(rows[2].first, rows[2].second.text()),
              std::make_pair(QStringLiteral("Valore in euro:"), QStringLiteral("0,00")));
    EXPECT_EQ(std::make_pair(rows[5].first, rows[5].second.text()),
              std::make_pair(QStringLiteral("Matricola:"), QStringLiteral("SN1")));
    EXPECT_EQ(rows[14].first, QStringLiteral("Data prossima revisione:"));
    EXPECT_EQ(rows[19].first, QStringLiteral("Note:"));
    for (size_t i = 20; i < 24; ++i)
        EXPECT_EQ(std::make_pair(rows[i].first, rows[i].second.text()), std::make_pair(QString(), QString()));
    for (const auto& r : rows) EXPECT_NE(r.second, QStringLiteral("10"));  // the notice is not printed
}
