#include "registries/fornitori_record.h"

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

// Every field of a supplier card at its stored offset, with a text of its own.
const std::vector<StoredField>& fixtureFields() {
    static const std::vector<StoredField> f = {
        {"Ditta", 0, 50, "Ricambi Rossi S.r.l."},
        {"Titolare", 51, 120, "Mario Rossi"},
        {"Recapito", 172, 50, "333 1234567"},
        {"IndirizzoRes", 223, 50, "Via Roma 1"},
        {"ProvRes", 274, 2, "MI"},
        {"ComuneRes", 277, 50, "Citt\xE0 Studi"},
        {"CapRes", 328, 5, "20133"},
        {"Pagamento", 334, 250, "Bonifico 30 gg"},
        {"TelCasa", 585, 30, "02 111"},
        {"TelUff", 616, 30, "02 222"},
        {"TelCel", 647, 30, "333 333"},
        {"Fax", 678, 30, "02 444"},
        {"Email", 709, 50, "ordini@example.com"},
        {"CodFisc", 760, 16, "RSSMRA80A01F205X"},
        {"Carta", 777, 30, "4111111111111111"},
        {"ScadeCarta", 808, 30, "12/2030"},
        {"PartitaIva", 839, 11, "01234567890"},
        {"Iban", 851, 27, "IT60X0542811101000000123456"},
        {"Articoli", 879, 250, "Filtri & candele"},
        {"Offerte", 1130, 250, "Sconto 10% <sopra 500 \x80>"},
        {"Ordine", 1381, 250, "Telefono"},
        {"Questioni", 1632, 250, "Reso in sospeso"},
        {"Note", 1883, 250, "[urgente]"},
        {"Ricontatta", 2134, 2, "S\xEC"},
        {"File01", 2137, 250, "listino.pdf"},
        {"File02", 2388, 250, "contratto.pdf"},
        {"File03", 2639, 250, "foto.jpg"},
        {"Desc01", 2890, 250, "Listino 2024"},
        {"Desc02", 3141, 250, "Contratto quadro"},
        {"Desc03", 3392, 250, "Magazzino"},
    };
    return f;
}

QByteArray fixtureRecord(char slack) {
    QByteArray r(3643, '\0');
    for (const StoredField& f : fixtureFields()) kvtest::putField(r, f.offset, f.capacity, f.bytes, slack);
    return r;
}

Record supplierCard(std::initializer_list<std::pair<const char*, const char*>> values) {
    Record r(fornitoriLayout());
    for (const auto& [name, value] : values) r.set(QLatin1String(name), QString::fromUtf8(value));
    return r;
}

}  // namespace

TEST(FornitoriRecord, LayoutMatchesTheStoredOffsets) {
    const RecordLayout& l = fornitoriLayout();
    ASSERT_EQ(l.fieldCount(), 30);
    for (int i = 0; i < 30; ++i) {
        const StoredField& f = fixtureFields()[static_cast<size_t>(i)];
        SCOPED_TRACE(f.name);
        EXPECT_EQ(l.at(i).name, QLatin1String(f.name));
        EXPECT_EQ(l.at(i).offset, f.offset);
        EXPECT_EQ(l.at(i).capacity, f.capacity);
    }
    EXPECT_EQ(l.size(), 3643);
    EXPECT_EQ(kFornitoriRecordSize, 3643);
}

TEST(FornitoriRecord, FixtureRecordWrittenByteByByteLoadsEveryFieldInPlace) {
    QTemporaryDir dir;
    ProgramFolder::set(dir.path());
    EXPECT_EQ(fornitoriArchivePath(), dir.filePath(QStringLiteral("Fornitori.pro")));
    // Record 2 carries bytes behind every text, which readers ignore.
    kvtest::writeArchive(fornitoriArchivePath(), std::vector<QByteArray>{fixtureRecord('\0'), fixtureRecord('#')});
    Archive archive(fornitoriArchivePath(), fornitoriLayout());
    ASSERT_EQ(archive.count(), 2);
    for (qint64 k : {1, 2}) {
        Record r(fornitoriLayout());
        ASSERT_TRUE(archive.read(k, r));
        for (const StoredField& f : fixtureFields())
            EXPECT_EQ(r.get(QLatin1String(f.name)), fromCp1252(f.bytes)) << f.name << " in record " << k;
    }
    Record r(fornitoriLayout());
    ASSERT_TRUE(archive.read(1, r));
    EXPECT_TRUE(fornitoreDaRicontattare(r));
    EXPECT_EQ(r.get(QStringLiteral("Offerte")), QString::fromUtf8("Sconto 10% <sopra 500 \u20ac>"));
}

TEST(FornitoriRecord, FirstSaveCreatesTheArchiveWithRecordOneAtByteZero) {
    QTemporaryDir dir;
    ProgramFolder::set(dir.path());
    Record r = supplierCard({{"Ditta", "  Ricambi Rossi  "},
                             {"ProvRes", "MI"},
                             {"Ricontatta", "S\u00ec"},
                             {"Note", "una nota molto lunga"}});
    r.set(QStringLiteral("Titolare"), QString(130, QLatin1Char('T')));
    Archive archive(fornitoriArchivePath(), fornitoriLayout());
    ASSERT_EQ(archive.save(0, r), 1);
    const QByteArray bytes = kvtest::readFile(fornitoriArchivePath());
    ASSERT_EQ(bytes.size(), 3643);
    EXPECT_EQ(bytes.mid(0, 15), QByteArray("\x0dRicambi Rossi", 14) + '\0');
    EXPECT_EQ(static_cast<unsigned char>(bytes.at(51)),
              120u);  // the owner cut to its 120 characters
    EXPECT_EQ(bytes.mid(274, 3), QByteArray("\x02MI", 3));
    EXPECT_EQ(bytes.mid(2134, 3), QByteArray("\x02\x53\xEC", 3));
    r.set(QStringLiteral("Ricontatta"), QStringLiteral("No"));
    ASSERT_EQ(archive.save(1, r), 1);
    EXPECT_EQ(kvtest::readFile(fornitoriArchivePath()).mid(2134, 3), QByteArray("\x02\x4E\x6F", 3));
}

TEST(FornitoriRecord, OnlyTheYesFlagMarksASupplierToReContact) {
    struct Case {
        const char* stored;
        bool flagged;
    };
    const Case cases[] = {{"S\u00ec", true}, {"No", false},      {"", false},
                          {"SI", false},     {"s\u00ec", false}, {"Si", false}};
    for (const Case& c : cases)
        EXPECT_EQ(fornitoreDaRicontattare(supplierCard({{"Ricontatta", c.stored}})), c.flagged) << c.stored;
}

TEST(FornitoriRecord, ReContactLineHasFixedColumnsAndTheQuestionsFromCharacter92) {
    const QString line = fornitoriRicontattaLine(supplierCard({{"Ditta", "Ricambi e Accessori Rossi & Figli S.p.A."},
                                                               {"Titolare", "Mario"},
                                                               {"Recapito", "+39 02 1234567 int. 22"},
                                                               {"Questioni", " reso di due filtri "}}));
    EXPECT_EQ(line, QStringLiteral("Ricambi e Accessori Rossi & Fi  Mario        "
                                   "                   Tel. "
                                   "+39 02 1234567 int.   reso di due filtri"));
    EXPECT_EQ(line.indexOf(QStringLiteral("reso")), 91);
    // An empty firm gives 30 blanks first.
    EXPECT_TRUE(
        fornitoriRicontattaLine(supplierCard({})).startsWith(QString(30, QLatin1Char(' ')) + QStringLiteral("  ")));
}

TEST(FornitoriRecord, ExportHeadersWidthsAndCells) {
    const RegistryExport& e = fornitoriExport();
    EXPECT_EQ(e.fileName, QStringLiteral("Fornitori.xls"));
    EXPECT_EQ(e.worksheet, QStringLiteral("Riepilogo Fornitori"));
    ASSERT_EQ(e.columns.size(), 22u);
    struct Col {
        int index;
        const char* header;
        int width;
    };
    const Col cols[] = {{0, "Denominazione Ditta", 250},
                        {3, "Indirizzo", 300},
                        {4, "Citt\u00e0", 250},
                        {5, "CAP", 150},
                        {14, "Carta di credito n.", 300},
                        {15, "Scadenza", 150},
                        {19, "Modalit\u00e0 di ordine merce", 300},
                        {21, "Note", 300}};
    for (const Col& c : cols) {
        EXPECT_EQ(e.columns[static_cast<size_t>(c.index)].fileHeader, QString::fromUtf8(c.header));
        EXPECT_EQ(e.columns[static_cast<size_t>(c.index)].gridHeader, QString::fromUtf8(c.header));
        EXPECT_EQ(e.columns[static_cast<size_t>(c.index)].fileWidth, c.width);
    }
    QStringList row = kvtest::exportCells(e, supplierCard({{"Ditta", "Rossi"},
                                                           {"ComuneRes", "Milano"},
                                                           {"ProvRes", "MI"},
                                                           {"Carta", "4111111111111111"},
                                                           {"Note", "a < b & c"}}));
    ASSERT_EQ(row.size(), 22);
    EXPECT_EQ(row[4], QStringLiteral("Milano MI"));
    EXPECT_EQ(row[14], QStringLiteral("************1111"));
    EXPECT_EQ(row[21], QStringLiteral("a < b & c"));
    // A town without province: the grid shows a blank behind it, the file the
    // town alone.
    const QStringList noProvince = kvtest::exportCells(e, supplierCard({{"ComuneRes", "Milano"}}));
    EXPECT_EQ(noProvince[4], QStringLiteral("Milano "));
}

TEST(FornitoriRecord, PrintedCardRowsInPrintOrderWithTheCardMasked) {
    QHash<QString, QString> texts{{QStringLiteral("txtDitta"), QStringLiteral(" Rossi ")},
                                  {QStringLiteral("txtComuneRes"), QStringLiteral("Milano")},
                                  {QStringLiteral("txtProvRes"), QStringLiteral("MI")},
                                  {QStringLiteral("txtCarta"), QStringLiteral("5500000000000004")},
                                  {QStringLiteral("txtNote"), QStringLiteral("[urgente]")}};
    CardPrintRows rows = fornitoriCardRows([&](const QString& n) { return texts.value(n); });
    EXPECT_EQ(fornitoriCardTitle(), QStringLiteral("SCHEDA ANAGRAFICA FORNITORE"));
    ASSERT_EQ(rows.size(), 24u);
    EXPECT_EQ(std::make_pair(rows[0].first, rows[0].second.text()),
              std::make_pair(QStringLiteral("Denominazione Ditta:"), QStringLiteral("Rossi")));
    EXPECT_EQ(std::make_pair(rows[4].first, rows[4].second.text()),
              std::make_pair(QString::fromUtf8("Citt\u00e0:"), QStringLiteral("Milano")));
    EXPECT_EQ(std::make_pair(rows[5].first, rows[5].second.text()),
              std::make_pair(QStringLiteral("Provincia:"), QStringLiteral("MI")));
    EXPECT_EQ(rows[14].first, QStringLiteral("Partita IVA:"));
    EXPECT_EQ(std::make_pair(rows[15].first, rows[15].second.text()),
              std::make_pair(QStringLiteral("Carta di credito n."), QStringLiteral("************0004")));
    EXPECT_EQ(rows[16].first, QStringLiteral("Scadenza carta di credito:"));
    EXPECT_EQ(std::make_pair(rows[22].first, rows[22].second.text()),
              std::make_pair(QStringLiteral("Da ricontattare:"), QStringLiteral("No")));
    EXPECT_EQ(std::make_pair(rows[23].first, rows[23].second.text()),
              std::make_pair(QStringLiteral("Note:"), QStringLiteral("[urgente]")));
    texts.insert(QStringLiteral("chkRicontatta"), QString::fromUtf8("S\u00ec"));
    rows = fornitoriCardRows([&](const QString& n) { return texts.value(n); });
    EXPECT_EQ(rows[22].second, QString::fromUtf8("S\u00ec"));
}

TEST(FornitoriRecord, SearchLineAndWhatThePickerCopiesByToken) {
    const Record r = supplierCard(
        {{"Ditta", "Rossi"}, {"Titolare", "Mario"}, {"Recapito", "02 1"}, {"Note", "nota"}, {"Questioni", "reso"}});
    EXPECT_EQ(fornitoriSearchLine(r).toStdString(),
              "Rossi                           Mario                           Tel. 02 1                  nota");
    struct Case {
        const char* token;
        std::vector<std::pair<const char*, const char*>> fields;
    };
    const Case cases[] = {
        {"magazzino", {{"Ditta", "txtFornitore"}, {"Recapito", "txtRecapiti"}, {"Ordine", "txtOrdine"}}},
        {"attrezzature",
         {{"Ditta", "txtDitta"},
          {"Titolare", "txtTitolare"},
          {"Recapito", "txtRecapito"},
          {"Pagamento", "txtPagamento"}}},
        {"fornitori", {}},
        {"Magazzino", {}},
        {"magazzino ", {}},
    };
    for (const Case& c : cases) {
        const auto& got = fornitoriPickFields(QLatin1String(c.token));
        ASSERT_EQ(got.size(), c.fields.size()) << c.token;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_STREQ(got[i].field, c.fields[i].first);
            EXPECT_STREQ(got[i].control, c.fields[i].second);
            EXPECT_GE(fornitoriLayout().indexOf(QLatin1String(got[i].field)), 0);
        }
    }
}
