#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include "common/archive.h"
#include "common/cp1252.h"
#include "common/fixed_field.h"
#include "common/program_folder.h"
#include "einvoice/codes/code_tables.h"
#include "einvoice/fattura_record.h"
#include "support/test_files.h"

using namespace kv;

namespace {

struct Stored {
    const char* name;
    int offset;
    int capacity;
};

// Every field outside the line columns, at the offset and with the capacity of the
// stored format, typed from the format's tables (not computed).
const Stored kStored[] = {
    {"TipoDocumento", 0, 250},
    {"Numero", 251, 10},
    {"Data", 262, 10},
    {"Divisa", 273, 50},
    {"DenominazioneDitta", 324, 80},
    {"CognomeDitta", 405, 60},
    {"NomeDitta", 466, 60},
    {"IdCodiceDitta", 527, 11},
    {"CodFiscDitta", 539, 16},
    {"RegimeFiscaleDitta", 556, 50},
    {"IndirizzoDitta", 607, 60},
    {"ComuneDitta", 668, 60},
    {"CapDitta", 729, 5},
    {"ProvDitta", 735, 60},
    {"TelefonoDitta", 796, 12},
    {"EmailDitta", 809, 120},
    {"UfficioDitta", 930, 60},
    {"NumeroREADitta", 991, 20},
    {"CapitaleSociale", 1012, 15},
    {"SocioUnico", 1028, 30},
    {"StatoLiquidazioneDitta", 1059, 120},
    {"DenominazioneCliente", 1180, 80},
    {"CognomeCliente", 1261, 60},
    {"NomeCliente", 1322, 60},
    {"IdCodiceCliente", 1383, 28},
    {"CodFiscCliente", 1412, 16},
    {"PaeseCliente", 1429, 50},
    {"CodiceDest", 1480, 7},
    {"PecDest", 1488, 250},
    {"IndirizzoCliente", 1739, 60},
    {"ComuneCliente", 1800, 60},
    {"CapCliente", 1861, 5},
    {"ProvCliente", 1867, 2},
    {"NazioneCliente", 1870, 50},
    {"Causale", 1921, 200},
    {"ImportoBollo", 2122, 15},
    {"Beneficiario", 2138, 200},
    {"CondizioniPagamento", 2339, 50},
    {"ModalitaPagamento", 2390, 120},
    {"ImportoPagamento", 2511, 15},
    {"IBAN", 2527, 27},
    {"NumeroDDT", 2555, 20},
    {"DataDDT", 2576, 10},
    {"Annotazioni", 2587, 250},
    {"AllImponibile", 19238, 15},
    {"AllImposta", 19254, 15},
    {"TotFattura", 19270, 15},
    {"RepEsigibilita01", 19286, 50},
    {"RepEsigibilita02", 19337, 50},
    {"RepEsigibilita03", 19388, 50},
    {"RepRife01", 19439, 100},
    {"RepRife02", 19540, 100},
    {"RepRife03", 19641, 100},
    {"RepRife00N1", 19742, 100},
    {"RepRife0N21", 19843, 100},
    {"RepRife0N22", 19944, 100},
    {"RepRife0N31", 20045, 100},
    {"RepRife0N32", 20146, 100},
    {"RepRife0N33", 20247, 100},
    {"RepRife0N34", 20348, 100},
    {"RepRife0N35", 20449, 100},
    {"RepRife0N36", 20550, 100},
    {"RepRife00N4", 20651, 100},
    {"RepRife00N5", 20752, 100},
    {"RepRife0N61", 20853, 100},
    {"RepRife0N62", 20954, 100},
    {"RepRife0N63", 21055, 100},
    {"RepRife0N64", 21156, 100},
    {"RepRife0N65", 21257, 100},
    {"RepRife0N66", 21358, 100},
    {"RepRife0N67", 21459, 100},
    {"RepRife0N68", 21560, 100},
    {"RepRife0N69", 21661, 100},
    {"RepRife00N7", 21762, 100},
    {"optDenominazioneDitta", 21863, 2},
    {"optCognomeDitta", 21866, 2},
    {"chkDenominazioneCliente", 21869, 2},
    {"chkCognomeCliente", 21872, 2},
    {"chkCodiceDest", 21875, 2},
    {"chkPecDest", 21878, 2},
    {"chkSaldata", 21881, 2},
    {"File01", 21884, 250},
    {"File02", 22135, 250},
    {"File03", 22386, 250},
    {"Desc01", 22637, 250},
    {"Desc02", 22888, 250},
    {"Desc03", 23139, 250},
};

// The line columns: line i of a column lies at base + (i - 1) x (capacity + 1).
const Stored kColumns[] = {
    {"Quant", 2838, 8},        {"DescBene", 3288, 250}, {"PrezzoUni", 15838, 15}, {"PercSconto", 16638, 8},
    {"Imponibile", 17088, 15}, {"PercIva", 17888, 5},   {"Esenz", 18188, 4},      {"PrezzoTot", 18438, 15},
};

// Every field of the record with its stored offset and capacity.
std::vector<Stored> everyField() {
    static std::vector<QByteArray> names;
    std::vector<Stored> out;
    if (names.empty())
        for (const Stored& c : kColumns)
            for (int i = 1; i <= 50; ++i)
                names.push_back(QByteArray(c.name) + QByteArray::number(i).rightJustified(2, '0'));
    for (const Stored& s : kStored) out.push_back(s);
    int n = 0;
    for (const Stored& c : kColumns)
        for (int i = 1; i <= 50; ++i)
            out.push_back({names[n++].constData(), c.offset + (i - 1) * (c.capacity + 1), c.capacity});
    return out;
}

// A value that differs in every field and fills as much of it as it can.
QString sampleValue(const Stored& f) {
    if (f.capacity == 2) return QString::fromLatin1(f.name).startsWith(QLatin1String("chkS")) ? flagYes() : flagNo();
    const QString base = QString::fromLatin1(f.name) + QString::fromUtf8(" \u00e0\u20ac ");
    QString v = base;
    while (v.size() < f.capacity) v += base;
    return v.left(f.capacity).trimmed();
}

}  // namespace

TEST(FatturaRecord, EveryFieldLiesAtItsStoredOffset) {
    const RecordLayout& l = fatturaLayout();
    ASSERT_EQ(l.fieldCount(), 487);
    EXPECT_EQ(l.fieldCount(), kFatturaFields);
    EXPECT_EQ(l.size(), 23390);
    EXPECT_EQ(l.size(), kFatturaRecordSize);
    const auto fields = everyField();
    ASSERT_EQ(fields.size(), 487u);
    for (const Stored& f : fields) {
        SCOPED_TRACE(f.name);
        const int i = l.indexOf(QLatin1String(f.name));
        ASSERT_GE(i, 0);
        EXPECT_EQ(l.at(i).offset, f.offset);
        EXPECT_EQ(l.at(i).capacity, f.capacity);
    }
}

TEST(FatturaRecord, BlocksAndLineColumnsAsStored) {
    const RecordLayout& l = fatturaLayout();
    auto offset = [&](const char* n) { return l.at(l.require(QLatin1String(n))).offset; };
    // First field of each block and its end.
    EXPECT_EQ(offset("DenominazioneDitta"), 324);
    EXPECT_EQ(offset("DenominazioneCliente"), 1180);
    EXPECT_EQ(offset("Causale"), 1921);
    EXPECT_EQ(offset("Quant01"), 2838);
    EXPECT_EQ(offset("AllImponibile"), 19238);
    EXPECT_EQ(offset("RepEsigibilita01"), 19286);
    EXPECT_EQ(offset("optDenominazioneDitta"), 21863);
    EXPECT_EQ(offset("File01"), 21884);
    // The line cases the format names: the quantity of line 2, the description of
    // line 50 up to 15837, the total of line 50 ending right before the totals.
    EXPECT_EQ(offset("Quant02"), 2847);
    EXPECT_EQ(offset("DescBene50"), 15587);
    EXPECT_EQ(offset("DescBene50") + 250, 15837);
    EXPECT_EQ(offset("PrezzoTot50") + 15, 19237);
    // The order of the fields is the stored order: each begins right behind the one before.
    for (int i = 1; i < l.fieldCount(); ++i) EXPECT_EQ(l.at(i).offset, l.at(i - 1).offset + l.at(i - 1).capacity + 1);
    EXPECT_EQ(fatturaLineColumns(), (QStringList{"Quant", "DescBene", "PrezzoUni", "PercSconto", "Imponibile",
                                                 "PercIva", "Esenz", "PrezzoTot"}));
    EXPECT_EQ(fatturaLineField(QStringLiteral("Esenz"), 7), QStringLiteral("Esenz07"));
}

TEST(FatturaRecord, AFixtureWrittenByteByByteReadsEveryFieldInPlace) {
    // The record is assembled from the stored offsets alone, each field's text after
    // its length byte and garbage behind it, as another writer may leave it.
    QByteArray bytes(23390, '\x7F');
    QHash<QString, QString> expected;
    for (const Stored& f : everyField()) {
        const QString v = sampleValue(f);
        const QByteArray t = toCp1252(v);
        ASSERT_LE(t.size(), f.capacity) << f.name;
        bytes[f.offset] = static_cast<char>(t.size());
        for (int i = 0; i < t.size(); ++i) bytes[f.offset + 1 + i] = t[i];
        expected.insert(QLatin1String(f.name), v);
    }
    // The flag bytes as stored: "No" 02 4E 6F, "Sì" 02 53 EC.
    EXPECT_EQ(bytes.mid(21863, 3), QByteArray("\x02\x4E\x6F", 3));
    EXPECT_EQ(bytes.mid(21881, 3), QByteArray("\x02\x53\xEC", 3));

    const Record r(fatturaLayout(), bytes);
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        EXPECT_EQ(r.get(it.key()), it.value()) << qPrintable(it.key());
    EXPECT_EQ(expected.size(), 487);
}

TEST(FatturaRecord, RoundTripsEveryFieldAndStoresWhatTheFormatSays) {
    const RecordLayout& l = fatturaLayout();
    Record r(l);
    for (const Stored& f : everyField()) r.set(QLatin1String(f.name), sampleValue(f));
    const Record back(l, r.bytes());
    for (const Stored& f : everyField()) EXPECT_EQ(back.get(QLatin1String(f.name)), sampleValue(f)) << f.name;

    struct Case {
        const char* field;
        QString typed;
        QString stored;
    };
    const QString email150 = QString(150, QLatin1Char('a'));
    const QString regime = QStringLiteral("RF02 - Regime Contribuenti minimi (art. 1, c. 96-117, L. 244/07)");
    const QString sh = QStringLiteral("SH - Sant'Elena, Isola di Ascensione e Tristan da Cunha");
    const Case cases[] = {
        {"CognomeDitta", QStringLiteral("  Rossi  "), QStringLiteral("Rossi")},
        {"Numero", QString(), QString()},
        {"EmailDitta", email150, QString(120, QLatin1Char('a'))},
        {"RegimeFiscaleDitta", regime, QStringLiteral("RF02 - Regime Contribuenti minimi (art. 1, c. 96-1")},
        {"PaeseCliente", sh, QStringLiteral("SH - Sant'Elena, Isola di Ascensione e Tristan da ")},
        {"CapitaleSociale", QStringLiteral("1234567890123456,00"), QStringLiteral("123456789012345")},
        {"DescBene01", QString(250, QChar(0x00E8)), QString(250, QChar(0x00E8))},
        {"Desc03", QString(300, QLatin1Char('d')), QString(250, QLatin1Char('d'))},
    };
    for (const Case& c : cases) {
        Record rec(l);
        rec.set(QLatin1String(c.field), c.typed);
        EXPECT_EQ(rec.get(QLatin1String(c.field)), c.stored) << c.field;
        const int off = l.at(l.require(QLatin1String(c.field))).offset;
        EXPECT_EQ(static_cast<unsigned char>(rec.bytes().at(off)), toCp1252(c.stored).size()) << c.field;
    }
    // The cut row keeps its final blank in the field: 50 bytes, the last a blank.
    Record rec(l);
    rec.set(QStringLiteral("NazioneCliente"), sh);
    const int off = l.at(l.require(QStringLiteral("NazioneCliente"))).offset;
    EXPECT_EQ(static_cast<unsigned char>(rec.bytes().at(off)), 50);
    EXPECT_EQ(rec.bytes().at(off + 50), ' ');
}

TEST(FatturaRecord, FlagPairsAreStoredAsOpposites) {
    struct Case {
        FatturaFlags flags;
        const char* bytes;  // the 21 flag bytes from offset 21863
    };
    const Case cases[] = {
        {{false, false, false, false}, "\x02No\x02S\xEC\x02No\x02S\xEC\x02No\x02S\xEC\x02No"},
        {{true, true, true, true}, "\x02S\xEC\x02No\x02S\xEC\x02No\x02S\xEC\x02No\x02S\xEC"},
        {{false, true, false, true}, "\x02No\x02S\xEC\x02S\xEC\x02No\x02No\x02S\xEC\x02S\xEC"},
    };
    for (const Case& c : cases) {
        Record r(fatturaLayout());
        writeFatturaFlags(r, c.flags);
        EXPECT_EQ(r.bytes().mid(21863, 21), QByteArray(c.bytes, 21));
        const FatturaFlags back = readFatturaFlags(r);
        EXPECT_EQ(back.denominazioneDitta, c.flags.denominazioneDitta);
        EXPECT_EQ(back.denominazioneCliente, c.flags.denominazioneCliente);
        EXPECT_EQ(back.codiceDest, c.flags.codiceDest);
        EXPECT_EQ(back.saldata, c.flags.saldata);
    }
    // A pair is decided by its first flag; a damaged flag reads as "No".
    Record r(fatturaLayout());
    r.set(QStringLiteral("chkDenominazioneCliente"), flagYes());
    r.set(QStringLiteral("chkCognomeCliente"), flagYes());
    r.set(QStringLiteral("chkSaldata"), QStringLiteral("S"));
    r.set(QStringLiteral("optDenominazioneDitta"), QString());
    const FatturaFlags f = readFatturaFlags(r);
    EXPECT_TRUE(f.denominazioneCliente);
    EXPECT_FALSE(f.saldata);
    EXPECT_FALSE(f.denominazioneDitta);
}

TEST(FatturaRecord, FieldsNameTheControlsOfTheForm) {
    struct Case {
        const char* field;
        const char* control;
    };
    const Case cases[] = {
        {"TipoDocumento", "txtTipoDocumento"},
        {"IBAN", "txtIBAN"},
        {"Quant01", "txtQuant01"},
        {"PrezzoTot50", "txtPrezzoTot50"},
        {"AllImponibile", "lblAllImponibile"},
        {"TotFattura", "lblTotFattura"},
        {"File02", "lblFile02"},
        {"Desc03", "lblDesc03"},
        {"RepEsigibilita01", "RepEsigibilita01"},
        {"RepRife0N21", "RepRife0N21"},
        {"optCognomeDitta", "optCognomeDitta"},
        {"chkSaldata", "chkSaldata"},
        {"CodiceDest", "txtCodiceDest"},
        {"chkCodiceDest", "chkCodiceDest"},
    };
    for (const Case& c : cases) EXPECT_EQ(fatturaControlName(QLatin1String(c.field)), QLatin1String(c.control));
    EXPECT_TRUE(fatturaControlName(QStringLiteral("Saldata")).isEmpty());
    QStringList all;
    for (int i = 0; i < fatturaLayout().fieldCount(); ++i) all << fatturaControlName(fatturaLayout().at(i).name);
    ASSERT_EQ(all.size(), 487);
    EXPECT_EQ(QSet<QString>(all.begin(), all.end()).size(), 487);

    // The summary's nature references follow the nature table, in its order.
    QStringList natures;
    for (const CodeRow& row : codeTable(CodeList::Natura).rows) natures << natureReferenceField(row.code);
    EXPECT_EQ(natures, fatturaNatureReferenceFields());
    EXPECT_EQ(natureReferenceField(QStringLiteral("N2.1")), QStringLiteral("RepRife0N21"));
    EXPECT_EQ(natureReferenceField(QStringLiteral("N7")), QStringLiteral("RepRife00N7"));
}

TEST(FatturaRecord, ArchiveInTheProgramFolderHoldsWholeRecords) {
    QTemporaryDir dir;
    ProgramFolder::set(dir.path());
    EXPECT_EQ(fatturaArchivePath(), QDir(dir.path()).filePath(QStringLiteral("Archivio_Fatture.sdi")));

    Archive a(fatturaArchivePath(), fatturaLayout());
    EXPECT_EQ(a.count(), 0);
    Record one(fatturaLayout());
    one.set(QStringLiteral("Numero"), QStringLiteral("00001"));
    Record two(fatturaLayout());
    two.set(QStringLiteral("Numero"), QStringLiteral("00002"));
    two.set(QStringLiteral("Desc03"), QStringLiteral("ricevuta"));
    EXPECT_EQ(a.save(0, one), 1);
    EXPECT_EQ(a.save(0, two), 2);
    EXPECT_EQ(QFile(fatturaArchivePath()).size(), 2 * 23390);
    Record back(fatturaLayout());
    ASSERT_TRUE(a.read(2, back));
    EXPECT_EQ(back.get(QStringLiteral("Numero")), QStringLiteral("00002"));
    EXPECT_EQ(back.get(QStringLiteral("Desc03")), QStringLiteral("ricevuta"));
    // A rewrite keeps the position and the length.
    two.set(QStringLiteral("Numero"), QStringLiteral("00009"));
    EXPECT_EQ(a.save(2, two), 2);
    EXPECT_EQ(a.count(), 2);
    ASSERT_TRUE(a.read(2, back));
    EXPECT_EQ(back.get(QStringLiteral("Numero")), QStringLiteral("00009"));
}

// What a message calls a field: every field of the record has a name for the
// user, distinct unless the two flags of one pair; a list names each once.
TEST(FatturaRecord, EveryFieldHasANameForTheUser) {
    const RecordLayout& l = fatturaLayout();
    QHash<QString, QString> fieldOf;
    for (const RecordLayout::Field& f : l.fields()) {
        SCOPED_TRACE(f.name.toStdString());
        const QString name = fatturaFieldName(f.name);
        // Only the two whose field name is their caption keep it.
        if (f.name != QLatin1String("Divisa") && f.name != QLatin1String("IBAN")) EXPECT_NE(name, f.name);
        EXPECT_FALSE(name.isEmpty());
        if (fieldOf.contains(name)) {
            const QString other = fieldOf.value(name);
            EXPECT_TRUE(f.name.startsWith(QLatin1String("opt")) || f.name.startsWith(QLatin1String("chk")))
                << "also " << other.toStdString();
        }
        fieldOf.insert(name, f.name);
    }
    struct Case {
        const char* field;
        const char* name;
    };
    const Case cases[] = {
        {"CodiceDest", "Codice Destinatario"},
        {"ComuneCliente", "Comune del cliente"},
        {"ComuneDitta", "Comune della Ditta emittente"},
        {"Quant01", "Quantit\u00e0 della riga 1"},
        {"PrezzoTot50", "Prezzo totale della riga 50"},
        {"RepEsigibilita02", "Esigibilit\u00e0 IVA dell'aliquota 2 nel riepilogo"},
        {"RepRife03", "Riferimento normativo dell'aliquota 3 nel riepilogo"},
        {"RepRife0N21", "Riferimento normativo della natura N2.1 nel riepilogo"},
        {"Desc02", "Descrizione del file allegato 2"},
        {"Quant51", "Quant51"},
        {"Quant00", "Quant00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fatturaFieldName(QLatin1String(c.field)), QString::fromUtf8(c.name)) << c.field;

    EXPECT_EQ(fatturaFieldNames({}), QString());
    EXPECT_EQ(fatturaFieldNames({QStringLiteral("Causale")}), QStringLiteral("Causale fattura"));
    EXPECT_EQ(
        fatturaFieldNames({QStringLiteral("chkCodiceDest"), QStringLiteral("chkPecDest"), QStringLiteral("IBAN")}),
        QStringLiteral("Codice Destinatario o PEC nel file XML e IBAN"));
    QStringList many;
    for (int i = 1; i <= 11; ++i) many << fatturaLineField(QStringLiteral("DescBene"), i);
    EXPECT_EQ(fatturaFieldNames(many, 9), QStringLiteral("Descrizione della riga 1, Descrizione della riga 2, "
                                                         "Descrizione della riga 3, Descrizione della riga 4, "
                                                         "Descrizione della riga 5, Descrizione della riga 6, "
                                                         "Descrizione della riga 7, Descrizione della riga 8, "
                                                         "Descrizione della riga 9 e altri 2 campi"));
    EXPECT_EQ(fatturaFieldNames(many.mid(0, 3), 2),
              QStringLiteral("Descrizione della riga 1, Descrizione della riga 2 e un altro campo"));
}
