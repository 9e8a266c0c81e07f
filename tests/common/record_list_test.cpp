#include "common/record_list.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "support/test_files.h"

using namespace kv;

namespace {

const RecordLayout& layout() {
    static const RecordLayout l = [] {
        RecordLayout r;
        r.field(QStringLiteral("Nome"), 10).field(QStringLiteral("Numero"), 5);
        return r;
    }();
    return l;
}

Record rec(const char* name, const char* number) {
    Record r(layout());
    r.set(QStringLiteral("Nome"), QLatin1String(name));
    r.set(QStringLiteral("Numero"), QLatin1String(number));
    return r;
}

// Lists the records whose number is even; a number that is not one is set
// aside, except for the records named "tieni", which are listed all the same.
ListVerdict evenRule(const Record& r) {
    bool ok = false;
    const int n = r.get(QStringLiteral("Numero")).toInt(&ok);
    if (!ok)
        return ListVerdict::unreadable(QStringLiteral("Numero"), r.get(QStringLiteral("Numero")),
                                       r.get(QStringLiteral("Nome")), r.get(QStringLiteral("Nome")) == "tieni");
    return ListVerdict::listed(n % 2 == 0);
}

}  // namespace

TEST(RecordList, ListsSetsAsideAndGoesOn) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("prova.pro"));
    kvtest::writeArchive(
        path, std::vector<Record>{rec("a", "2"), rec("b", "x"), rec("c", "3"), rec("tieni", "?"), rec("d", "4")});
    const RecordList list = listRecords(path, layout(), evenRule, [](const Record& r) { return r.get(0); });
    EXPECT_TRUE(list.scan.complete());
    EXPECT_FALSE(list.complete());
    ASSERT_EQ(list.entries.size(), 3u);
    EXPECT_EQ(list.entries[0].line, QStringLiteral("a"));
    EXPECT_EQ(list.entries[1].position, 4);
    EXPECT_EQ(list.entries[2].position, 5);
    ASSERT_EQ(list.skipped.size(), 2u);
    EXPECT_EQ(list.skipped[0].position, 2);
    EXPECT_EQ(list.skipped[0].value, QStringLiteral("x"));
    EXPECT_EQ(list.skipped[1].position, 4);
}

TEST(RecordList, WarningNamesEachRecordSetAside) {
    EXPECT_TRUE(unreadableValuesText(std::vector<UnreadableValue>{}, listRefusedText()).isEmpty());
    const std::vector<UnreadableValue> one = {{3, QStringLiteral("Giacenza"), QStringLiteral("dieci"), QString()}};
    EXPECT_EQ(unreadableValuesText(one, QStringLiteral("Conseguenza.")),
              QString::fromUtf8("Attenzione: la scheda in posizione 3 dell'archivio riporta "
                                "nel campo \"Giacenza\" "
                                "un valore non leggibile (\"dieci\").\n\r\n\rConseguenza."));
    std::vector<UnreadableValue> many;
    for (int i = 1; i <= 12; ++i)
        many.push_back(
            {i, QStringLiteral("Valore"), QStringLiteral("v%1").arg(i), QStringLiteral("codice C%1").arg(i)});
    const QString text = unreadableValuesText(many, totalRefusedText());
    EXPECT_TRUE(text.startsWith(QStringLiteral("Attenzione: 12 schede dell'archivio riportano valori non leggibili:")));
    EXPECT_TRUE(text.contains(QStringLiteral("\n- posizione 1 (codice C1), campo \"Valore\": \"v1\"")));
    EXPECT_TRUE(text.contains(QStringLiteral("posizione 10 (codice C10)")));
    EXPECT_FALSE(text.contains(QStringLiteral("posizione 11")));
    EXPECT_TRUE(text.contains(QStringLiteral("\n- ... e altre 2 schede.")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("\n\r\n\r") + totalRefusedText()));
}
