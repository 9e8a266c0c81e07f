#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "common/archive.h"
#include "common/program_folder.h"
#include "registries/flotta_record.h"

using namespace kv;

TEST(FlottaRecord, LayoutMatchesTheStoredOffsets) {
    struct Case {
        const char* name;
        int capacity;
        int offset;
    };
    const Case cases[] = {
        {"Veicolo", 50, 0},       {"Marca", 50, 51},          {"Modello", 50, 102},
        {"Colore", 50, 153},      {"Alimentazione", 50, 204}, {"Targa", 30, 255},
        {"Impianti", 250, 286},   {"Telaio", 50, 537},        {"Immatricolazione", 30, 588},
        {"Cilindrata", 30, 619},  {"Cavalli", 30, 650},       {"DataAcq", 30, 681},
        {"PrezzoAcq", 30, 712},   {"Telepass", 50, 743},      {"Posti", 30, 794},
        {"Peso", 30, 825},        {"Viacard", 50, 856},       {"Litro", 30, 907},
        {"Uso", 50, 938},         {"Pneumatici", 120, 989},   {"Assi", 30, 1110},
        {"Ambientale", 30, 1141}, {"Officina", 250, 1172},    {"Compagnia", 50, 1423},
        {"Incidenti", 250, 1474}, {"Stato", 30, 1725},        {"Conducente", 50, 1756},
        {"CodFisc", 16, 1807},    {"Recapito", 50, 1824},     {"Disponibile", 2, 1875},
        {"Note", 250, 1878},      {"File01", 250, 2129},      {"File02", 250, 2380},
        {"File03", 250, 2631},    {"Desc01", 250, 2882},      {"Desc02", 250, 3133},
        {"Desc03", 250, 3384},
    };
    const RecordLayout& l = flottaLayout();
    ASSERT_EQ(l.fieldCount(), 37);
    for (int i = 0; i < 37; ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(l.at(i).name, QString::fromLatin1(c.name)) << i;
        EXPECT_EQ(l.at(i).capacity, c.capacity) << c.name;
        EXPECT_EQ(l.at(i).offset, c.offset) << c.name;
    }
    EXPECT_EQ(l.size(), kFlottaRecordSize);
    EXPECT_EQ(kFlottaRecordSize, 3635);
}

TEST(FlottaRecord, ArchiveInTheProgramFolderRoundTrips) {
    QTemporaryDir dir;
    ProgramFolder::set(dir.path());
    EXPECT_EQ(flottaArchivePath(), dir.path() + QStringLiteral("/Flotta_Automezzi.pro"));
    Archive a(flottaArchivePath(), flottaLayout());
    Record r(flottaLayout());
    r.set(QStringLiteral("Marca"), QString(60, QLatin1Char('M')));
    r.set(QStringLiteral("Targa"), QStringLiteral("  AB123CD  "));
    r.set(QStringLiteral("Disponibile"), QString::fromUtf8("S\u00ec"));
    ASSERT_EQ(a.save(0, r), 1);
    Record back(flottaLayout());
    ASSERT_TRUE(a.read(1, back));
    EXPECT_EQ(back.get(QStringLiteral("Marca")), QString(50, QLatin1Char('M')));
    EXPECT_EQ(back.get(QStringLiteral("Targa")), QStringLiteral("AB123CD"));
    EXPECT_EQ(back.bytes().mid(1875, 3), QByteArray("\x02\x53\xEC", 3));
}

namespace {
Record vehicleCard(std::initializer_list<std::pair<const char*, const char*>> values) {
    Record r(flottaLayout());
    for (const auto& [name, value] : values) r.set(QLatin1String(name), QString::fromUtf8(value));
    return r;
}
}  // namespace

TEST(FlottaRecord, LineHasFixedColumnsAndTheNoteFromCharacter103) {
    const Record r = vehicleCard({{"Marca", "Alfa Romeo"},
                                  {"Modello", "Giulietta Quadrifoglio Verde"},
                                  {"Targa", "AB123CDXYZ123"},
                                  {"Conducente", "Bianchi Giovanni Battista Maria"},
                                  {"Recapito", "+39 333 1234567890"},
                                  {"Note", " revisione & tagliando "}});
    const QString line = flottaLine(r);
    EXPECT_EQ(line, QStringLiteral("Alfa Romeo Giulietta Quadrifog  Targa: AB123CDXYZ12  Bianchi Giovanni Battista  "
                                   "Tel. +39 333 1234567  revisione & tagliando"));
    EXPECT_EQ(line.indexOf(QStringLiteral("revisione")), 102);

    // Short and empty fields are padded; the join of make and model keeps its blank.
    EXPECT_EQ(flottaLine(vehicleCard({{"Marca", "Fiat"}})),
              QStringLiteral("Fiat ").leftJustified(30) + QStringLiteral("  Targa: ") + QString(12, QLatin1Char(' ')) +
                  QStringLiteral("  ") + QString(25, QLatin1Char(' ')) + QStringLiteral("  Tel. ") +
                  QString(15, QLatin1Char(' ')) + QStringLiteral("  "));
}

TEST(FlottaRecord, ForSaleOnlyWithTheYesFlag) {
    EXPECT_TRUE(flottaForSale(vehicleCard({{"Disponibile", "S\u00ec"}})));
    EXPECT_FALSE(flottaForSale(vehicleCard({{"Disponibile", "No"}})));
    EXPECT_FALSE(flottaForSale(vehicleCard({})));
    EXPECT_FALSE(flottaForSale(vehicleCard({{"Disponibile", "SI"}})));
}

TEST(FlottaRecord, ExportRowJoinsAndOrder) {
    const auto& cols = flottaExportColumns();
    // The cells of a card as the export dialog asks its columns for them.
    const auto cells = [&cols](const Record& r) {
        QStringList out;
        for (const ExportColumn& c : cols) out << c.value(r);
        return out;
    };
    ASSERT_EQ(cols.size(), 25u);
    EXPECT_EQ(cols[10].gridHeader, QStringLiteral("Acquisto"));
    EXPECT_EQ(cols[17].fileWidth, 300);
    EXPECT_EQ(cols[17].gridWidth, 250);
    int editable = 0;
    for (const auto& c : cols) editable += c.editable;
    EXPECT_EQ(editable, 2);
    EXPECT_TRUE(cols[22].editable && cols[23].editable);

    QStringList row =
        cells(vehicleCard({{"Veicolo", "Camper"}, {"Marca", "Fiat"}, {"Note", "n"}, {"Recapito", "tel"}}));
    ASSERT_EQ(row.size(), 25);
    EXPECT_EQ(row[0], QStringLiteral("Camper"));
    EXPECT_EQ(row[1], QStringLiteral("Fiat "));
    EXPECT_EQ(row[10], QStringLiteral("Data:   Prezzo: "));
    EXPECT_EQ(row[23], QStringLiteral("tel"));
    EXPECT_EQ(row[24], QStringLiteral("n"));
    row = cells(vehicleCard({{"DataAcq", "01/02/2020"}, {"PrezzoAcq", "9000"}}));
    EXPECT_EQ(row[10], QStringLiteral("Data: 01/02/2020  Prezzo: 9000"));
}

TEST(FlottaRecord, PrintRowsJoinWithTheirSeparators) {
    QHash<QString, QString> texts{{QStringLiteral("txtMarca"), QStringLiteral(" Fiat ")},
                                  {QStringLiteral("txtNote"), QStringLiteral("[nota]")}};
    const auto rows = flottaPrintRows([&](const QString& n) { return texts.value(n); });
    ASSERT_EQ(rows.size(), 24u);
    EXPECT_EQ(std::make_pair(rows[1].first, rows[1].second.text()),
              std::make_pair(QStringLiteral("Marca e modello:"), QStringLiteral("Fiat ")));
    EXPECT_EQ(std::make_pair(rows[10].first, rows[10].second.text()),
              std::make_pair(QStringLiteral("Data acquisto:"), QStringLiteral("  -  Prezzo: ")));
    EXPECT_EQ(rows[16].first, QString::fromUtf8("Compatibilit\u00e0 ambientale:"));
    EXPECT_EQ(std::make_pair(rows[23].first, rows[23].second.text()),
              std::make_pair(QStringLiteral("Note:"), QStringLiteral("[nota]")));
}
