#include "registries/magazzino_views.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "common/archive.h"
#include "common/cp1252.h"
#include "common/program_folder.h"
#include "registries/magazzino_record.h"
#include "registry_fixtures.h"
#include "support/test_files.h"

using namespace kv;

namespace {

Record article(std::initializer_list<std::pair<const char*, const char*>> values) {
    Record r(magazzinoLayout());
    for (const auto& [name, value] : values) r.set(QLatin1String(name), QString::fromUtf8(value));
    return r;
}

std::vector<qint64> positions(const RecordList& list) {
    std::vector<qint64> out;
    for (const ListedRecord& e : list.entries) out.push_back(e.position);
    return out;
}

}  // namespace

TEST(MagazzinoViews, FixtureRecordWrittenByteByByteLoadsEveryFieldInPlace) {
    struct StoredField {
        const char* name;
        int offset;
        int capacity;
        QByteArray bytes;
    };
    const StoredField fields[] = {
        {"Codice", 0, 30, "FLT-001"},
        {"Tipologia", 31, 250, "Filtri olio"},
        {"Marca", 282, 250, "Bosch"},
        {"Modello", 533, 250, "P 3274"},
        {"Accessori", 784, 250, "Guarnizione"},
        {"Descrizione", 1035, 250, "Filtro olio motore"},
        {"Fornitore", 1286, 250, "Ricambi Rossi"},
        {"Recapiti", 1537, 50, "02 111"},
        {"Data", 1588, 50, "marzo 2024"},
        {"Costo", 1639, 15, "2,5"},
        {"Valore", 1655, 15, "17,50"},
        {"Documento", 1671, 250, "DDT 12 & 13"},
        {"Ordine", 1922, 250, "Telefono"},
        {"Prezzo", 2173, 15, "8,2"},
        {"PercIva", 2189, 5, "22,00"},
        {"Prezzo_con_Iva", 2195, 15, "10,00"},
        {"Collocazione", 2211, 250, "Scaffale B"},
        {"Giacenza", 2462, 15, "7"},
        {"Sottoscorta", 2478, 15, "3"},
        {"Consumo", 2494, 12, "B"},
        {"Aderenza", 2507, 12, "C"},
        {"Rumore", 2520, 12, "71"},
        {"Onde", 2533, 12, "2"},
        {"Note", 2546, 250, "Prezzo \x80 netto, citt\xE0"},
        {"File01", 2797, 250, "scheda.pdf"},
        {"File02", 3048, 250, "foto.jpg"},
        {"File03", 3299, 250, "listino.xls"},
        {"Desc01", 3550, 250, "Scheda tecnica"},
        {"Desc02", 3801, 250, "Foto"},
        {"Desc03", 4052, 250, "Listino"},
        {"Cartella", 4303, 250, "riservato"},
        {"CartellaDesc", 4554, 250, "riservato 2"},
    };
    QTemporaryDir dir;
    ProgramFolder::set(dir.path());
    std::vector<QByteArray> records;
    for (char slack : {'\0', '\x7F'}) {
        QByteArray r(4805, '\0');
        for (const StoredField& f : fields) kvtest::putField(r, f.offset, f.capacity, f.bytes, slack);
        records.push_back(r);
    }
    kvtest::writeArchive(magazzinoArchivePath(), records);
    Archive archive(magazzinoArchivePath(), magazzinoLayout());
    ASSERT_EQ(archive.count(), 2);
    for (qint64 k : {1, 2}) {
        Record r(magazzinoLayout());
        ASSERT_TRUE(archive.read(k, r));
        for (const StoredField& f : fields)
            EXPECT_EQ(r.get(QLatin1String(f.name)), fromCp1252(f.bytes)) << f.name << " in record " << k;
    }
}

TEST(MagazzinoViews, UnderStockRuleComparesStockAndMinimum) {
    struct Case {
        const char* stock;
        const char* minimum;
        ListVerdict::Kind kind;
        const char* field;
    };
    const Case cases[] = {
        {"0", "0", ListVerdict::In, nullptr},
        {"5", "5", ListVerdict::In, nullptr},
        {"6", "5", ListVerdict::Out, nullptr},
        {"-2", "0", ListVerdict::In, nullptr},
        {"2,5", "3", ListVerdict::In, nullptr},
        {"3,5", "3", ListVerdict::Out, nullptr},
        {"", "0", ListVerdict::Unreadable, "Giacenza"},
        {"2.5", "3", ListVerdict::Unreadable, "Giacenza"},
        {"1.000", "3", ListVerdict::Unreadable, "Giacenza"},
        {"1", "tre", ListVerdict::Unreadable, "Avviso sottoscorta"},
    };
    for (const Case& c : cases) {
        const ListVerdict v =
            sottoscortaVerdict(article({{"Codice", "A1"}, {"Giacenza", c.stock}, {"Sottoscorta", c.minimum}}));
        EXPECT_EQ(v.kind, c.kind) << c.stock << " / " << c.minimum;
        if (c.field) {
            EXPECT_EQ(v.bad.field, QString::fromUtf8(c.field));
            EXPECT_EQ(v.bad.key, QStringLiteral("codice A1"));
        }
    }
}

TEST(MagazzinoViews, UnderStockLineHasFixedColumnsAndTheNotesFromCharacter126) {
    const QString line = magazzinoLine(article({{"Codice", "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"},
                                                {"Marca", "Pirelli"},
                                                {"Modello", "Cinturato P7 205/55 R16 91V estivo rinforzato"},
                                                {"Costo", "55,5"},
                                                {"Giacenza", "-2"},
                                                {"Note", "ordinare"}}));
    EXPECT_EQ(line.toStdString(),
              "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123  Pirelli Cinturato P7 205/55 R16 "
              "91V esti  Costo: "
              "55,5          Giacenza: -2            Note: ordinare");
    EXPECT_EQ(line.indexOf(QStringLiteral("ordinare")), 125);
    // Without a make the column begins with the joining blank.
    EXPECT_EQ(magazzinoLine(article({{"Modello", "X"}})).mid(30, 5), QStringLiteral("   X "));
}

TEST(MagazzinoViews, UnderStockListShowsExactlyTheQualifyingArticlesPastDamagedOnes) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Magazzino.pro"));
    QByteArray garbage(4805, '\xFF');
    kvtest::writeArchive(path, std::vector<QByteArray>{
                                   article({{"Codice", "A"}, {"Giacenza", "5"}, {"Sottoscorta", "5"}}).bytes(),
                                   article({{"Codice", "B"}, {"Giacenza", ""}, {"Sottoscorta", "0"}}).bytes(),
                                   article({{"Codice", "C"}, {"Giacenza", "0"}, {"Sottoscorta", "0"}}).bytes(),
                                   garbage,
                                   article({{"Codice", "D"}, {"Giacenza", "6"}, {"Sottoscorta", "5"}}).bytes(),
                                   article({{"Codice", "E"}, {"Giacenza", "2,5"}, {"Sottoscorta", "3"}}).bytes(),
                                   article({{"Codice", "F"}, {"Giacenza", "1"}, {"Sottoscorta", "x"}}).bytes(),
                                   article({{"Codice", "G"}, {"Giacenza", "-2"}, {"Sottoscorta", "0"}}).bytes(),
                               });
    const RecordList list = sottoscortaList(path);
    EXPECT_TRUE(list.scan.complete());
    EXPECT_FALSE(list.complete());
    EXPECT_EQ(positions(list), (std::vector<qint64>{1, 3, 6, 8}));
    ASSERT_EQ(list.skipped.size(), 3u);
    EXPECT_EQ(list.skipped[0].position, 2);
    EXPECT_EQ(list.skipped[0].field, QStringLiteral("Giacenza"));
    EXPECT_EQ(list.skipped[0].value, QString());
    EXPECT_EQ(list.skipped[1].position, 4);
    EXPECT_EQ(list.skipped[2].position, 7);
    EXPECT_EQ(list.skipped[2].field, QStringLiteral("Avviso sottoscorta"));
    EXPECT_TRUE(list.entries[0].line.startsWith(QLatin1Char('A')));

    // The empty archive, and a missing one (created empty).
    QFile::remove(path);
    const RecordList empty = sottoscortaList(path);
    EXPECT_TRUE(empty.complete());
    EXPECT_TRUE(empty.entries.empty());
    EXPECT_TRUE(QFile::exists(path));
}

TEST(MagazzinoViews, InventoryByCategoryWithItsTitleAndTotal) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Magazzino.pro"));
    kvtest::writeArchive(path, std::vector<Record>{
                                   article({{"Codice", "1"}, {"Tipologia", "Olio motore"}, {"Valore", "10,00"}}),
                                   article({{"Codice", "2"}, {"Tipologia", "OLIO CAMBIO"}, {"Valore", "2,5"}}),
                                   article({{"Codice", "3"}, {"Tipologia", "Filtri olio"}, {"Valore", "0,125"}}),
                                   article({{"Codice", "4"}, {"Tipologia", ""}, {"Valore", "100"}}),
                                   article({{"Codice", "5"}, {"Tipologia", "Gomme"}, {"Valore", "0,1"}}),
                                   article({{"Codice", "6"}, {"Tipologia", "Gomme invernali"}, {"Valore", "0,2"}}),
                                   article({{"Codice", "7"}, {"Tipologia", "Gomme"}, {"Valore", "tanti"}}),
                               });
    struct Case {
        const char* tipologia;
        const char* titolo;
        std::vector<qint64> listed;
        const char* totale;
        size_t skipped;
    };
    const Case cases[] = {
        {"", "Tutti gli articoli in magazzino.", {1, 2, 3, 4, 5, 6, 7}, "112,925", 1},
        {"   ", "Tutti gli articoli in magazzino.", {1, 2, 3, 4, 5, 6, 7}, "112,925", 1},
        {"olio", "olio", {1, 2, 3}, "12,625", 0},
        {" Olio ", "Olio", {}, "0,00", 0},  // the category as typed: its blanks count
        {"GOMME", "GOMME", {5, 6, 7}, "0,30", 1},
        {"freni", "freni", {}, "0,00", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tipologia);
        const InventarioMerce inv = inventarioMerce(path, QString::fromUtf8(c.tipologia));
        EXPECT_EQ(inv.titolo, QString::fromUtf8(c.titolo));
        EXPECT_EQ(positions(inv.list), c.listed);
        EXPECT_EQ(inv.totale.toStdString(), std::string("\u20ac ") + c.totale);
        EXPECT_EQ(inv.list.skipped.size(), c.skipped);
        EXPECT_EQ(inv.complete(), c.skipped == 0);
    }
    // A category given on an archive whose articles have none: the title is the
    // category.
    kvtest::writeArchive(path, std::vector<Record>{article({{"Codice", "1"}, {"Valore", "1"}})});
    const InventarioMerce none = inventarioMerce(path, QStringLiteral("olio"));
    EXPECT_EQ(none.titolo, QStringLiteral("olio"));
    EXPECT_TRUE(none.list.entries.empty());
    EXPECT_EQ(none.totale, QString::fromUtf8("\u20ac 0,00"));
    EXPECT_EQ(inventarioCountText(0), QStringLiteral("Il presente inventario contiene 0 articoli."));
}

TEST(MagazzinoViews, InventoryLineAndPrint) {
    const QString line = inventarioLine(article({{"Codice", "FLT-001"},
                                                 {"Marca", "Bosch"},
                                                 {"Modello", "P 3274"},
                                                 {"Costo", "2,50"},
                                                 {"Giacenza", "7"},
                                                 {"Valore", "17,50"}}));
    EXPECT_EQ(line.toStdString(),
              "FLT-001                         Bosch P 3274  "
              "                            "
              "Costo: \u20ac 2,50          Giacenza: 7       "
              "      Valore: \u20ac 17,50");
    EXPECT_EQ(inventarioPrintTitle(QStringLiteral("Tutti gli articoli in magazzino.")),
              QStringLiteral("Inventario merce - Tipologia: Tutti gli articoli in magazzino."));
    const QStringList printed = inventarioPrintLines({line}, QString::fromUtf8("\u20ac 17,50"));
    ASSERT_EQ(printed.size(), 3);
    EXPECT_EQ(printed[1], QStringLiteral("--------------------------"));
    EXPECT_EQ(printed[2], QString::fromUtf8("VALORE TOTALE: \u20ac 17,50"));
    EXPECT_EQ(inventarioPrintLines({}, QString::fromUtf8("\u20ac 0,00")).size(), 2);
}

TEST(MagazzinoViews, ExportColumnsAndTheDocumentHeaderThatDiffersFromTheGrid) {
    const RegistryExport& e = magazzinoExport();
    EXPECT_EQ(e.fileName, QStringLiteral("Magazzino.xls"));
    EXPECT_EQ(e.worksheet, QStringLiteral("Magazzino Autoricambi"));
    ASSERT_EQ(e.columns.size(), 23u);
    EXPECT_EQ(e.columns[9].gridHeader, QStringLiteral("Estremi documento di acquisto"));
    EXPECT_EQ(e.columns[9].fileHeader, QStringLiteral("Estremi documento acquisto"));
    EXPECT_EQ(e.columns[4].fileWidth, 400);
    EXPECT_EQ(e.columns[15].fileHeader, QStringLiteral("Perc. IVA"));
    EXPECT_EQ(e.columns[15].fileWidth, 150);
    const QStringList row = kvtest::exportCells(
        e, article({{"Codice", "A<1>"}, {"Note", "Olio & filtri"}, {"Sottoscorta", "9"}, {"Onde", "2"}}));
    ASSERT_EQ(row.size(), 23);
    EXPECT_FALSE(row.contains(QStringLiteral("9")));  // the minimum stock is not exported
    EXPECT_EQ(row[21], QStringLiteral("2"));
}

TEST(MagazzinoViews, PrintedCardRows) {
    QHash<QString, QString> texts{{QStringLiteral("txtCodice"), QStringLiteral("A1")},
                                  {QStringLiteral("txtSottoscorta"), QStringLiteral("5")},
                                  {QStringLiteral("memConsumo"), QStringLiteral("B")},
                                  {QStringLiteral("memOnde"), QStringLiteral("2")}};
    CardPrintRows rows = magazzinoCardRows([&](const QString& n) { return texts.value(n); });
    EXPECT_EQ(magazzinoCardTitle(), QStringLiteral("SCHEDA ARTICOLO"));
    ASSERT_EQ(rows.size(), 24u);
    EXPECT_EQ(std::make_pair(rows[0].first, rows[0].second.text()),
              std::make_pair(QStringLiteral("Codice articolo:"), QStringLiteral("A1")));
    EXPECT_EQ(std::make_pair(rows[14].first, rows[14].second.text()),
              std::make_pair(QStringLiteral("Preavviso sottoscorta:"), QStringLiteral("5 giorni")));
    EXPECT_EQ(rows[16].first, QStringLiteral("Aliquota IVA:"));
    EXPECT_EQ(std::make_pair(rows[19].first, rows[19].second.text()),
              std::make_pair(QStringLiteral("Consumo pneumatici:"), QStringLiteral("B")));
    EXPECT_EQ(std::make_pair(rows[22].first, rows[22].second.text()),
              std::make_pair(QStringLiteral("Onde nere pneumatici:"), QStringLiteral("2")));
    texts.clear();
    rows = magazzinoCardRows([&](const QString& n) { return texts.value(n); });
    EXPECT_EQ(rows[14].second, QStringLiteral(" giorni"));
}

TEST(MagazzinoViews, WebSearchAddressIsPercentEncoded) {
    struct Case {
        const char* marca;
        const char* modello;
        const char* url;
    };
    const Case cases[] = {
        {"Bosch", "P 3274", "https://www.example.com/search?q=Bosch%20P%203274"},
        {" Bosch ", "", "https://www.example.com/search?q=Bosch%20"},
        {"A&B", "x+y=\"z\"", "https://www.example.com/search?q=A%26B%20x%2By%3D%22z%22"},
        {"Citt\u00e0", "#1", "https://www.example.com/search?q=Citt%C3%A0%20%231"},
    };
    for (const Case& c : cases) {
        const QUrl url = articleWebSearchUrl(QString::fromUtf8(c.marca), QString::fromUtf8(c.modello));
        EXPECT_TRUE(url.isValid());
        EXPECT_EQ(url.toString(QUrl::FullyEncoded).toStdString(), c.url);
        EXPECT_EQ(url.host(), QStringLiteral("www.example.com"));
    }
}
