#include <gtest/gtest.h>

#include <QDir>
#include <QHash>
#include <QTemporaryDir>

#include "common/archive.h"
#include "common/cp1252.h"
#include "shortdocs/breve_record.h"
#include "shortdocs/breve_rules.h"
#include "support/test_files.h"

using namespace kv;

namespace {

struct Stored {
    const char* name;
    int offset;
    int capacity;
};

// The offsets and capacities of the stored formats, typed from their tables.
const Stored kCommon[] = {
    {"NumFatt", 0, 30},       {"Data", 31, 20},        {"Ditta", 52, 50},
    {"ViaDitta", 103, 50},    {"CapDitta", 154, 12},   {"CittaDitta", 167, 50},
    {"ProvDitta", 218, 2},    {"IvaDitta", 221, 30},   {"CodFiscDitta", 252, 30},
    {"Libero01", 283, 50},    {"Libero02", 334, 50},   {"Cliente", 385, 50},
    {"ViaCliente", 436, 50},  {"CapCliente", 487, 12}, {"CittaCliente", 500, 50},
    {"ProvCliente", 551, 2},  {"IvaCliente", 554, 30}, {"CodFiscCliente", 585, 30},
    {"Riferimenti", 616, 50}, {"Pagamento", 667, 50},  {"Banca", 718, 50},
    {"Iban", 769, 50},
};
const Stored kVehicle[] = {
    {"Veicolo", 820, 50},          {"Marca", 871, 50},          {"Colore", 922, 50},
    {"Immatricolazione", 973, 30}, {"Alimentazione", 1004, 50}, {"Targa", 1055, 30},
};
const Stored kTransport[] = {
    {"Vettore", 820, 50},      {"Destinazione", 871, 50}, {"Causale", 922, 50}, {"Aspetto", 973, 50},
    {"OraPartenza", 1024, 50}, {"OraConsegna", 1075, 50}, {"Porto", 1126, 30},
};

struct Column {
    const char* name;
    int capacity;
    int line1Pre;   // line 1 in the estimate
    int line30Pre;  // line 30 in the estimate
    int line1Ddt;   // line 1 in the transport document
};
const Column kColumns[] = {
    {"Quant", 6, 1086, 1289, 1157},   {"Codice", 20, 1296, 1905, 1367},    {"Desc", 55, 1926, 3550, 1997},
    {"Prezzo", 10, 3606, 3925, 3677}, {"PercSconto", 6, 3936, 4139, 4007}, {"Importo", 10, 4146, 4465, 4217},
    {"Es", 2, 4476, 4563, 4547},
};

// The tail: offsets in the estimate; the transport document's lie 71 bytes further.
const Stored kTail[] = {
    {"TotImponibile", 4566, 10}, {"PercIva", 4577, 10},    {"TotImposta", 4588, 10}, {"TotIva", 4599, 10},
    {"TotEsente", 4610, 10},     {"TotFattura", 4621, 10}, {"Note", 4632, 250},      {"Saldata", 4883, 2},
};

QString lineName(const char* column, int line) {
    return QLatin1String(column) + QString::number(line).rightJustified(2, QLatin1Char('0'));
}

std::vector<std::pair<QString, Stored>> everyField(BreveKind kind) {
    const bool pre = kind == BreveKind::Preventivo;
    std::vector<std::pair<QString, Stored>> out;
    for (const Stored& s : kCommon) out.push_back({QLatin1String(s.name), s});
    if (pre)
        for (const Stored& s : kVehicle) out.push_back({QLatin1String(s.name), s});
    else
        for (const Stored& s : kTransport) out.push_back({QLatin1String(s.name), s});
    for (const Column& c : kColumns) {
        const int first = pre ? c.line1Pre : c.line1Ddt;
        for (int i = 1; i <= 30; ++i)
            out.push_back({lineName(c.name, i), {c.name, first + (i - 1) * (c.capacity + 1), c.capacity}});
    }
    for (const Stored& s : kTail)
        out.push_back({QLatin1String(s.name), {s.name, s.offset + (pre ? 0 : 71), s.capacity}});
    return out;
}

QString sampleValue(const QString& name, int capacity) {
    if (isBreveFlagField(name))
        return name.endsWith(QLatin1Char('7')) ? QStringLiteral("No") : QString::fromUtf8("S\u00ec");
    const QString base = name + QString::fromUtf8(" \u00ec\u20ac ");
    QString v = base;
    while (v.size() < capacity) v += base;
    return v.left(capacity).trimmed();
}

class BreveRecordKinds : public ::testing::TestWithParam<BreveKind> {};

}  // namespace

TEST_P(BreveRecordKinds, EveryFieldLiesAtItsStoredOffset) {
    const BreveKind kind = GetParam();
    const RecordLayout& l = breveLayout(kind);
    const bool pre = kind == BreveKind::Preventivo;
    EXPECT_EQ(l.fieldCount(), pre ? 246 : 247);
    EXPECT_EQ(l.size(), pre ? 4886 : 4957);
    EXPECT_EQ(l.size(), breveTwin(kind).recordSize);
    const auto fields = everyField(kind);
    ASSERT_EQ(static_cast<int>(fields.size()), l.fieldCount());
    for (size_t k = 0; k < fields.size(); ++k) {
        const auto& [name, f] = fields[k];
        SCOPED_TRACE(qPrintable(name));
        EXPECT_EQ(l.at(static_cast<int>(k)).name, name);
        EXPECT_EQ(l.at(static_cast<int>(k)).offset, f.offset);
        EXPECT_EQ(l.at(static_cast<int>(k)).capacity, f.capacity);
    }
    if (pre) EXPECT_EQ(l.at(l.require(QStringLiteral("Es30"))).offset, 4563);
}

TEST_P(BreveRecordKinds, AFixtureWrittenByteByByteLoadsEveryFieldInPlace) {
    const BreveKind kind = GetParam();
    const int size = breveTwin(kind).recordSize;
    QByteArray bytes(size, '\x7F');
    QHash<QString, QString> expected;
    for (const auto& [name, f] : everyField(kind)) {
        const QString v = sampleValue(name, f.capacity);
        const QByteArray t = toCp1252(v);
        ASSERT_LE(t.size(), f.capacity) << qPrintable(name);
        bytes[f.offset] = static_cast<char>(t.size());
        for (int i = 0; i < t.size(); ++i) bytes[f.offset + 1 + i] = t[i];
        expected.insert(name, v);
    }
    // The flag "Sì" is the three bytes 02 53 EC.
    const int saldata = everyField(kind).back().second.offset;
    EXPECT_EQ(bytes.mid(saldata, 3), QByteArray("\x02\x53\xEC", 3));
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(breveTwin(kind).archiveFile);
    kvtest::writeArchive(path, std::vector<QByteArray>{QByteArray(size, '\0'), bytes});
    Archive a(path, breveLayout(kind));
    ASSERT_EQ(a.count(), 2);
    Record r(breveLayout(kind));
    ASSERT_TRUE(a.read(2, r));
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        EXPECT_EQ(r.get(it.key()), it.value()) << qPrintable(it.key());
}

TEST_P(BreveRecordKinds, ASavedRecordHoldsEachFieldAtItsOffsetWithItsSlackZeroed) {
    const BreveKind kind = GetParam();
    const RecordLayout& l = breveLayout(kind);
    // A buffer that held a longer document before: the shorter texts leave nothing of it.
    Record r(l);
    for (int i = 0; i < l.fieldCount(); ++i) r.set(i, sampleValue(l.at(i).name, l.at(i).capacity));
    for (int i = 0; i < l.fieldCount(); ++i) r.set(i, QStringLiteral("x"));
    for (const auto& [name, f] : everyField(kind)) {
        SCOPED_TRACE(qPrintable(name));
        const QByteArray b = r.bytes();
        EXPECT_EQ(b.at(f.offset), 1);
        EXPECT_EQ(b.at(f.offset + 1), 'x');
        EXPECT_EQ(b.mid(f.offset + 2, f.capacity - 1), QByteArray(f.capacity - 1, '\0'));
    }
    // Texts are trimmed, cut to the field and stored in Windows-1252.
    r.set(QStringLiteral("Desc07"), QStringLiteral("  ") + QString(60, QLatin1Char('d')));
    EXPECT_EQ(r.get(QStringLiteral("Desc07")), QString(55, QLatin1Char('d')));
    r.set(QStringLiteral("Es07"), QString::fromUtf8("S\u00ec"));
    const int es07 = l.at(l.require(QStringLiteral("Es07"))).offset;
    EXPECT_EQ(r.bytes().mid(es07, 3), QByteArray("\x02\x53\xEC", 3));
}

INSTANTIATE_TEST_SUITE_P(Both, BreveRecordKinds, ::testing::Values(BreveKind::Preventivo, BreveKind::DDT),
                         [](const ::testing::TestParamInfo<BreveKind>& i) {
                             return std::string(i.param == BreveKind::Preventivo ? "Preventivo" : "DDT");
                         });

TEST(BreveTwin, WhatDiffersBetweenTheTwoForms) {
    const BreveTwin& p = breveTwin(BreveKind::Preventivo);
    const BreveTwin& d = breveTwin(BreveKind::DDT);
    EXPECT_EQ(p.archiveFile, QStringLiteral("Preventivi_30_Voci.pro"));
    EXPECT_EQ(d.archiveFile, QStringLiteral("DDT_30_Voci.pro"));
    EXPECT_EQ(p.token, QStringLiteral("preventivi_pb"));
    EXPECT_EQ(d.token, QStringLiteral("ddt_pb"));
    EXPECT_EQ(p.numberingSection, QStringLiteral("Numerazione Preventivi Brevi"));
    EXPECT_EQ(d.numberingSection, QStringLiteral("Numerazione DDT Brevi"));
    EXPECT_TRUE(d.dateReadOnly);
    EXPECT_FALSE(p.dateReadOnly);
    EXPECT_EQ(p.grandTotalCaption, QStringLiteral("TOTALE PREVENTIVO:"));
    EXPECT_EQ(d.grandTotalCaption, QStringLiteral("TOTALE DDT:"));
    for (const BreveTwin* t : {&p, &d}) {
        EXPECT_EQ(t->controlName(QStringLiteral("Es18")), QStringLiteral("chkEs18"));
        EXPECT_EQ(t->controlName(QStringLiteral("Saldata")), QStringLiteral("chkSaldata"));
        EXPECT_EQ(t->controlName(QStringLiteral("Cliente")), QStringLiteral("txtCliente"));
    }
    EXPECT_EQ(p.controlName(QStringLiteral("Targa")), QStringLiteral("memTarga"));
    EXPECT_EQ(p.controlName(QStringLiteral("Porto")), QString());
    EXPECT_EQ(d.controlName(QStringLiteral("Porto")), QStringLiteral("memPorto"));
    EXPECT_EQ(p.block.size(), 6);
    EXPECT_EQ(d.block.size(), 7);
    EXPECT_EQ(p.block.at(2).caption, QStringLiteral("Telaio:"));
    EXPECT_EQ(p.navigationHints.at(0).second, QStringLiteral("Visualizza il primo preventivo in archivio."));
    EXPECT_EQ(d.navigationHints.at(3).second,
              QStringLiteral("Visualizza l'ultimo Documento di Trasporto in archivio."));
    EXPECT_EQ(brevePageOfLine(5), 1);
    EXPECT_EQ(brevePageOfLine(6), 2);
    EXPECT_EQ(brevePageOfLine(30), 6);
}

// The vehicle and transport dialogs write exactly their block, only for their token.
TEST(BreveTwin, TheBlockDialogWritesItsFieldsOnlyForItsToken) {
    const auto edit = [](const QString& field) {
        return field == QLatin1String("Porto") || field == QLatin1String("Targa") ? QStringLiteral("  ") + field + "  "
                                                                                  : QString(60, QLatin1Char('z'));
    };
    const BreveTwin& p = breveTwin(BreveKind::Preventivo);
    const BreveTwin& d = breveTwin(BreveKind::DDT);
    const auto pw = breveBlockWrites(p, QStringLiteral(" preventivi_pb "), edit);
    ASSERT_EQ(pw.size(), 6);
    EXPECT_EQ(pw.at(0).first, QStringLiteral("memVeicolo"));
    EXPECT_EQ(pw.at(0).second, QString(50, QLatin1Char('z')));
    EXPECT_EQ(pw.at(5), qMakePair(QStringLiteral("memTarga"), QStringLiteral("Targa")));
    const auto dw = breveBlockWrites(d, QStringLiteral("ddt"), edit);
    ASSERT_EQ(dw.size(), 7);
    EXPECT_EQ(dw.at(6), qMakePair(QStringLiteral("memPorto"), QStringLiteral("Porto")));
    QStringList labels;
    for (const auto& w : dw) labels << w.first;
    EXPECT_EQ(labels, (QStringList{"memVettore", "memDestinazione", "memCausale", "memAspetto", "memOraPartenza",
                                   "memOraConsegna", "memPorto"}));
    EXPECT_TRUE(breveBlockWrites(d, QStringLiteral("ddt_pb"), edit).isEmpty());
    EXPECT_TRUE(breveBlockWrites(p, QStringLiteral("preventivi"), edit).isEmpty());
    EXPECT_TRUE(breveBlockWrites(p, QStringLiteral("ddt"), edit).isEmpty());
    EXPECT_EQ(p.blockDialogClass, QStringLiteral("TfrmDatiVeicolo_PB"));
    EXPECT_EQ(d.blockDialogCaption, QStringLiteral(" Dati trasporto"));
}
