#include <gtest/gtest.h>

#include "registries/magazzino_record.h"

using namespace kv;

TEST(MagazzinoRecord, LayoutMatchesTheStoredOffsets) {
    const RecordLayout& l = magazzinoLayout();
    struct Field {
        const char* name;
        int offset;
        int capacity;
    };
    const Field table[] = {
        {"Codice", 0, 30},           {"Tipologia", 31, 250},
        {"Marca", 282, 250},         {"Modello", 533, 250},
        {"Accessori", 784, 250},     {"Descrizione", 1035, 250},
        {"Fornitore", 1286, 250},    {"Recapiti", 1537, 50},
        {"Data", 1588, 50},          {"Costo", 1639, 15},
        {"Valore", 1655, 15},        {"Documento", 1671, 250},
        {"Ordine", 1922, 250},       {"Prezzo", 2173, 15},
        {"PercIva", 2189, 5},        {"Prezzo_con_Iva", 2195, 15},
        {"Collocazione", 2211, 250}, {"Giacenza", 2462, 15},
        {"Sottoscorta", 2478, 15},   {"Consumo", 2494, 12},
        {"Aderenza", 2507, 12},      {"Rumore", 2520, 12},
        {"Onde", 2533, 12},          {"Note", 2546, 250},
        {"File01", 2797, 250},       {"File02", 3048, 250},
        {"File03", 3299, 250},       {"Desc01", 3550, 250},
        {"Desc02", 3801, 250},       {"Desc03", 4052, 250},
        {"Cartella", 4303, 250},     {"CartellaDesc", 4554, 250},
    };
    ASSERT_EQ(l.fieldCount(), 32);
    for (int i = 0; i < 32; ++i) {
        SCOPED_TRACE(table[i].name);
        EXPECT_EQ(l.at(i).name, QString::fromLatin1(table[i].name));
        EXPECT_EQ(l.at(i).offset, table[i].offset);
        EXPECT_EQ(l.at(i).capacity, table[i].capacity);
    }
    EXPECT_EQ(l.size(), kMagazzinoRecordSize);
    EXPECT_EQ(l.size(), 4805);
}

TEST(MagazzinoRecord, RoundTripsEveryFieldInWindows1252) {
    const RecordLayout& l = magazzinoLayout();
    Record r(l);
    for (int i = 0; i < l.fieldCount(); ++i) r.set(i, QString::fromUtf8("%1 \u00e8\u20ac").arg(i));
    const Record back(l, r.bytes());
    for (int i = 0; i < l.fieldCount(); ++i) EXPECT_EQ(back.get(i), QString::fromUtf8("%1 \u00e8\u20ac").arg(i));
    // "è" and "€" are one byte each in Windows-1252.
    const int codice = l.require(QStringLiteral("Codice"));
    EXPECT_EQ(r.bytes().mid(l.at(codice).offset, 5), QByteArray("\x04"
                                                                "0 \xE8\x80",
                                                                5));
}
