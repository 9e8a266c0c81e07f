// The shared test support itself: how a failure prints a text, and the helpers
// that read lists and grids.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QListWidget>
#include <QStringList>
#include <QTableWidget>

#include "support/test_support.h"
#include "support/user_actions.h"

using ::testing::HasSubstr;

TEST(TestPrinters, ATextPrintsQuotedWithItsBreaksAndControlsVisible) {
    struct Case {
        const char* text;
        const char* printed;
    };
    const Case cases[] = {
        {"Rossi", "\"Rossi\""},
        {"", "\"\""},
        {"citt\u00e0 \u20ac ", "\"citt\u00e0 \u20ac \""},
        {"a\r\n\r\nb", "\"a\\r\\n\\r\\nb\""},
        {"a\nb\tc", "\"a\\nb\\tc\""},
        {"\"x\" \\ y", "\"\\\"x\\\" \\\\ y\""},
        {"\x01\x1f\x7f", "\"\\x01\\x1F\\x7F\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.printed);
        EXPECT_EQ(::testing::PrintToString(QString::fromUtf8(c.text)), c.printed);
    }
    // A character outside the basic plane is printed whole.
    EXPECT_EQ(::testing::PrintToString(QString::fromUtf8("\U0001F697")), "\"\U0001F697\"");
    // Lists of texts print each text the same way.
    EXPECT_EQ(::testing::PrintToString(QStringList{QStringLiteral("a"), QStringLiteral("b\r\n")}),
              "{ \"a\", \"b\\r\\n\" }");
}

TEST(TestGridHelpers, ACellWithoutAnItemReadsAsEmpty) {
    QTableWidget grid(2, 3);
    grid.setItem(0, 0, new QTableWidgetItem(QStringLiteral("1")));
    grid.setItem(1, 2, new QTableWidgetItem(QStringLiteral("Verdi")));
    const std::vector<QStringList> rows = kvtest::gridRows(&grid);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (QStringList{QStringLiteral("1"), QString(), QString()}));
    EXPECT_EQ(rows[1], (QStringList{QString(), QString(), QStringLiteral("Verdi")}));
}

TEST(TestGridHelpers, NoGridOrListOrALineTheListLacksFailsTheTest) {
    QListWidget list;
    list.addItems({QStringLiteral("uno"), QStringLiteral("due")});
    std::vector<std::string> failures = kvtest::failuresOf([&] { kvtest::doubleClickLine(&list, 2); });
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_THAT(failures[0], HasSubstr("no line 2"));
    failures = kvtest::failuresOf([&] { kvtest::doubleClickLine(&list, -1); });
    EXPECT_EQ(failures.size(), 1u);
    failures = kvtest::failuresOf([] { kvtest::doubleClickLine(nullptr, 0); });
    EXPECT_EQ(failures.size(), 1u);
    failures = kvtest::failuresOf([] { EXPECT_TRUE(kvtest::gridRows(nullptr).empty()); });
    EXPECT_EQ(failures.size(), 1u);
    failures = kvtest::failuresOf([] { EXPECT_TRUE(kvtest::listedLines(nullptr).isEmpty()); });
    EXPECT_EQ(failures.size(), 1u);
}
