#include <gtest/gtest.h>

#include <QStringList>

#include "ui/pick_targets.h"

using namespace kv;

namespace {

TEST(PickTargetsTest, TheWriterOfTheExactTokenReceivesTheResult) {
    PickTargets<const QString&, int> table;
    QStringList written;
    table.add(QStringLiteral("uno"),
              [&](const QString& s, int n) { written << QStringLiteral("uno:%1:%2").arg(s).arg(n); });
    table.add(QStringLiteral("due"),
              [&](const QString& s, int n) { written << QStringLiteral("due:%1:%2").arg(s).arg(n); });

    EXPECT_TRUE(table.write(QStringLiteral("due"), QStringLiteral("x"), 7));
    EXPECT_EQ(written, QStringList{"due:x:7"});
    // Compared exactly: no folding, no trimming (each dialog applies its own rule first).
    for (const char* other : {"Due", " due", "due ", "", "tre"}) {
        EXPECT_FALSE(table.write(QString::fromLatin1(other), QStringLiteral("y"), 1)) << other;
        EXPECT_EQ(table.find(QString::fromLatin1(other)), nullptr) << other;
    }
    EXPECT_EQ(written, QStringList{"due:x:7"});
}

TEST(PickTargetsTest, ATokenAddedAgainKeepsItsPlaceWithTheNewWriter) {
    PickTargets<int> table;
    int last = 0;
    table.add(QStringLiteral("a"), [&](int n) { last = n; });
    table.add(QStringLiteral("b"), [&](int) {});
    table.add(QStringLiteral("a"), [&](int n) { last = -n; });
    EXPECT_EQ(table.tokens(), (QStringList{"a", "b"}));
    table.write(QStringLiteral("a"), 3);
    EXPECT_EQ(last, -3);
}

TEST(PickTargetsTest, ARowsOverrideStandsInForTheTableUntilRemoved) {
    PickTargets<int> table;
    int program = 0, test = 0;
    table.add(QStringLiteral("a"), [&](int n) { program = n; });
    const std::vector<PickTargets<int>::Row> rows = {{QStringLiteral("t"), [&](int n) { test = n; }}};
    table.overrideRows(&rows);
    EXPECT_EQ(table.tokens(), QStringList{"t"});
    EXPECT_FALSE(table.write(QStringLiteral("a"), 1));
    EXPECT_TRUE(table.write(QStringLiteral("t"), 2));
    table.overrideRows(nullptr);
    EXPECT_TRUE(table.write(QStringLiteral("a"), 4));
    EXPECT_EQ(program, 4);
    EXPECT_EQ(test, 2);
}

}  // namespace
