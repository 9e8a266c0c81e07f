#include <gtest/gtest.h>

#include <QDir>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>

#include "common/archive.h"
#include "common/cp1252.h"
#include "common/program_folder.h"
#include "documents/documento_record.h"
#include "support/test_files.h"

using namespace kv;

namespace {

struct Stored {
    const char* name;
    int offset;
    int capacity;
};

// The header and the totals at the offsets and with the capacities of the stored
// format, typed from its tables (not computed).
const Stored kHeader[] = {
    {"Numero", 0, 30},
    {"Data", 31, 10},
    {"Venditore", 42, 120},
    {"IndirizzoVen", 163, 120},
    {"TelVen", 284, 120},
    {"Cognome", 405, 50},
    {"Nome", 456, 50},
    {"Ditta", 507, 50},
    {"Recapito", 558, 50},
    {"IndirizzoRes", 609, 50},
    {"ProvRes", 660, 2},
    {"ComuneRes", 663, 50},
    {"CapRes", 714, 5},
    {"CodFisc", 720, 16},
    {"Aspetto", 737, 250},
    {"Note", 988, 250},
    {"Colli", 1239, 120},
    {"Luogo", 1360, 250},
    {"Interno", 1611, 30},
    {"Piano", 1642, 30},
    {"Scala", 1673, 30},
    {"Pagamento", 1704, 250},
    {"Prezzo", 1955, 15},
    {"Acconto", 1971, 15},
    {"Saldo", 1987, 15},
    {"Vettore", 2003, 250},
    {"Causale", 2254, 250},
    {"Riferimenti", 2505, 250},
    {"Peso", 2756, 250},
    {"Porto", 3007, 250},
    {"Cura", 3258, 250},
    {"Bordo", 3509, 250},
    {"InizioTrasporto", 3760, 250},
    {"Consegna", 4011, 250},
    {"AllImponibile", 20662, 15},
    {"AllImposta", 20678, 15},
    {"TotFattura", 20694, 15},
};

// The line columns: where line 1 and line 50 lie, as the format's table gives them.
struct Column {
    const char* name;
    int line1;
    int line50;
    int capacity;
};
const Column kColumns[] = {
    {"Quant", 4262, 4703, 8},        {"DescBene", 4712, 17011, 250},   {"PrezzoUni", 17262, 18046, 15},
    {"PercSconto", 18062, 18503, 8}, {"Imponibile", 18512, 19296, 15}, {"PercIva", 19312, 19606, 5},
    {"Esenz", 19612, 19857, 4},      {"PrezzoTot", 19862, 20646, 15},
};

QString lineName(const char* column, int line) {
    return QLatin1String(column) + QString::number(line).rightJustified(2, QLatin1Char('0'));
}

// Every field with its stored offset and capacity (line i of a column at
// line1 + (i - 1) x (capacity + 1)).
std::vector<std::pair<QString, Stored>> everyField() {
    std::vector<std::pair<QString, Stored>> out;
    for (int k = 0; k < 34; ++k) out.push_back({QLatin1String(kHeader[k].name), kHeader[k]});
    for (const Column& c : kColumns)
        for (int i = 1; i <= 50; ++i)
            out.push_back({lineName(c.name, i), {c.name, c.line1 + (i - 1) * (c.capacity + 1), c.capacity}});
    for (int k = 34; k < 37; ++k) out.push_back({QLatin1String(kHeader[k].name), kHeader[k]});
    return out;
}

// A value that differs in every field and fills as much of it as it can, with
// characters of Windows-1252 beyond ASCII.
QString sampleValue(const QString& name, int capacity) {
    const QString base = name + QString::fromUtf8(" \u00e0\u20ac ");
    QString v = base;
    while (v.size() < capacity) v += base;
    return v.left(capacity).trimmed();
}

}  // namespace

TEST(DocumentoRecord, EveryFieldLiesAtItsStoredOffset) {
    const RecordLayout& l = documentoLayout();
    ASSERT_EQ(l.fieldCount(), 437);
    EXPECT_EQ(l.fieldCount(), kDocumentoFields);
    EXPECT_EQ(l.size(), 20710);
    EXPECT_EQ(l.size(), kDocumentoRecordSize);
    const auto fields = everyField();
    ASSERT_EQ(fields.size(), 437u);
    for (size_t k = 0; k < fields.size(); ++k) {
        const auto& [name, f] = fields[k];
        SCOPED_TRACE(qPrintable(name));
        // In stored order, field by field.
        EXPECT_EQ(l.at(static_cast<int>(k)).name, name);
        EXPECT_EQ(l.at(static_cast<int>(k)).offset, f.offset);
        EXPECT_EQ(l.at(static_cast<int>(k)).capacity, f.capacity);
    }
    // The blocks: header 0..4261, lines 4262..20661, totals 20662..20709.
    EXPECT_EQ(l.at(l.require(QStringLiteral("Consegna"))).offset + 251, 4262);
    EXPECT_EQ(l.at(l.require(QStringLiteral("PrezzoTot50"))).offset + 16, 20662);
    // The cases the format names: the quantity of line 7, the description of line 50
    // ending right before the first unit price.
    EXPECT_EQ(l.at(l.require(QStringLiteral("Quant07"))).offset, 4316);
    EXPECT_EQ(l.at(l.require(QStringLiteral("DescBene50"))).offset + 250, 17261);
    EXPECT_EQ(documentoLineColumns(), (QStringList{"Quant", "DescBene", "PrezzoUni", "PercSconto", "Imponibile",
                                                   "PercIva", "Esenz", "PrezzoTot"}));
    EXPECT_EQ(documentoTotalFields(), (QStringList{"AllImponibile", "AllImposta", "TotFattura"}));
    EXPECT_EQ(documentoLineField(QStringLiteral("Esenz"), 7), QStringLiteral("Esenz07"));
}

TEST(DocumentoRecord, AFixtureWrittenByteByByteLoadsEveryFieldInPlace) {
    // The record is assembled from the stored offsets alone, each text after its
    // length byte and garbage behind it, as another writer may leave it.
    QByteArray bytes(20710, '\x7F');
    QHash<QString, QString> expected;
    for (const auto& [name, f] : everyField()) {
        const QString v = sampleValue(name, f.capacity);
        const QByteArray t = toCp1252(v);
        ASSERT_LE(t.size(), f.capacity) << qPrintable(name);
        bytes[f.offset] = static_cast<char>(t.size());
        for (int i = 0; i < t.size(); ++i) bytes[f.offset + 1 + i] = t[i];
        expected.insert(name, v);
    }
    ASSERT_EQ(expected.size(), 437);
    // As it lies in an archive of two records, in the second one.
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("Archivio_Preventivi.pro"));
    kvtest::writeArchive(path, std::vector<QByteArray>{QByteArray(20710, '\0'), bytes});
    Archive a(path, documentoLayout());
    ASSERT_EQ(a.count(), 2);
    Record r(documentoLayout());
    ASSERT_TRUE(a.read(2, r));
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        EXPECT_EQ(r.get(it.key()), it.value()) << qPrintable(it.key());
    // Each form shows every field in its own control.
    for (DocumentoKind kind : {DocumentoKind::DDT, DocumentoKind::Preventivi}) {
        const DocumentoTwin& twin = documentoTwin(kind);
        QStringList controls;
        for (int i = 0; i < documentoLayout().fieldCount(); ++i)
            controls << twin.controlName(documentoLayout().at(i).name);
        ASSERT_EQ(controls.size(), 437);
        EXPECT_EQ(controls.at(26), kind == DocumentoKind::DDT ? "txtCausale" : "txtGaranzie");
        EXPECT_EQ(controls.at(34), QStringLiteral("txtQuant01"));
        EXPECT_EQ(controls.at(433), QStringLiteral("txtPrezzoTot50"));
        EXPECT_EQ(controls.at(434), QStringLiteral("lblAllImponibile"));
        EXPECT_EQ(controls.at(436), QStringLiteral("lblTotFattura"));
    }
}

TEST(DocumentoRecord, SavedDocumentsHoldLine1AndLine50AtTheirOffsets) {
    QTemporaryDir dir;
    ProgramFolder::set(dir.path());
    for (DocumentoKind kind : {DocumentoKind::DDT, DocumentoKind::Preventivi}) {
        const DocumentoTwin& twin = documentoTwin(kind);
        SCOPED_TRACE(qPrintable(twin.archiveFile));
        Record r(documentoLayout());
        for (const auto& [name, f] : everyField()) r.set(name, sampleValue(name, f.capacity));
        // Blanks around a text are not stored; an empty text is length 0.
        r.set(QStringLiteral("Quant01"), QStringLiteral("  2,5 "));
        r.set(QStringLiteral("Esenz50"), QString());
        Archive a(twin.archivePath(), documentoLayout());
        ASSERT_EQ(a.save(0, Record(documentoLayout())), 1);  // a first, empty document
        ASSERT_EQ(a.save(0, r), 2);

        const QByteArray file = kvtest::readFile(twin.archivePath());
        ASSERT_EQ(file.size(), 2 * 20710);
        const QByteArray rec = file.mid(20710);
        auto field = [&](int offset, int capacity) { return rec.mid(offset, capacity + 1); };
        auto expect = [&](int offset, int capacity, const QString& text) {
            const QByteArray t = toCp1252(text);
            QByteArray want(1, static_cast<char>(t.size()));
            want += t;
            want += QByteArray(capacity - t.size(), '\0');  // the slack is zeros
            EXPECT_EQ(field(offset, capacity), want) << offset;
        };
        expect(4262, 8, QStringLiteral("2,5"));
        expect(19857, 4, QString());
        for (const Column& c : kColumns) {
            SCOPED_TRACE(c.name);
            if (QLatin1String(c.name) != QLatin1String("Quant"))
                expect(c.line1, c.capacity, sampleValue(lineName(c.name, 1), c.capacity));
            if (QLatin1String(c.name) != QLatin1String("Esenz"))
                expect(c.line50, c.capacity, sampleValue(lineName(c.name, 50), c.capacity));
        }
        for (const Stored& s : kHeader) expect(s.offset, s.capacity, sampleValue(QLatin1String(s.name), s.capacity));
    }
    // The two archives are separate files of the program folder.
    EXPECT_EQ(documentoTwin(DocumentoKind::DDT).archivePath(), QDir(dir.path()).filePath("Archivio_DDT.pro"));
    EXPECT_EQ(documentoTwin(DocumentoKind::Preventivi).archivePath(),
              QDir(dir.path()).filePath("Archivio_Preventivi.pro"));
}

TEST(DocumentoRecord, TextsAreTrimmedAndCutToTheirFieldOnStoring) {
    const RecordLayout& l = documentoLayout();
    struct Case {
        const char* field;
        QString typed;
        QString stored;
    };
    const Case cases[] = {
        {"Data", QStringLiteral("05/03/2024"), QStringLiteral("05/03/2024")},  // fills its field
        {"ProvRes", QStringLiteral("MI"), QStringLiteral("MI")},
        {"Cognome", QStringLiteral("  Rossi\t "), QStringLiteral("Rossi")},
        {"Nome", QStringLiteral("   "), QString()},
        {"PrezzoTot01", QStringLiteral("1234567890123,45"), QStringLiteral("1234567890123,4")},
        {"PercIva50", QStringLiteral("22,005"), QStringLiteral("22,00")},
        {"Aspetto", QString(300, QLatin1Char('a')), QString(250, QLatin1Char('a'))},
        {"DescBene50", QString(250, QChar(0x00E8)), QString(250, QChar(0x00E8))},
    };
    for (const Case& c : cases) {
        Record r(l);
        r.set(QLatin1String(c.field), c.typed);
        EXPECT_EQ(r.get(QLatin1String(c.field)), c.stored) << c.field;
        const int off = l.at(l.require(QLatin1String(c.field))).offset;
        EXPECT_EQ(static_cast<unsigned char>(r.bytes().at(off)), toCp1252(c.stored).size()) << c.field;
    }
    // A length byte beyond its field reads no further than the field.
    QByteArray bytes(20710, 'x');
    bytes[660] = static_cast<char>(200);
    EXPECT_EQ(Record(l, bytes).get(QStringLiteral("ProvRes")), QStringLiteral("xx"));
}

TEST(DocumentoRecord, PagesOfTenLines) {
    EXPECT_EQ(kDocumentoPages, 5);
    const char* const captions[] = {"-----  Linee da 1 a 10  -----", "-----  Linee da 11 a 20  -----",
                                    "-----  Linee da 21 a 30  -----", "-----  Linee da 31 a 40  -----",
                                    "-----  Linee da 41 a 50  -----"};
    for (int p = 1; p <= 5; ++p) EXPECT_EQ(documentoPageCaption(p), QLatin1String(captions[p - 1]));
    const int pageOf[][2] = {{1, 1}, {10, 1}, {11, 2}, {20, 2}, {21, 3}, {40, 4}, {41, 5}, {50, 5}};
    for (const auto& c : pageOf) EXPECT_EQ(documentoPageOfLine(c[0]), c[1]) << c[0];
}
