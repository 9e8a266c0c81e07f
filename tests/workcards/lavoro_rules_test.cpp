#include <gtest/gtest.h>

#include <QStringList>

#include "workcards/lavoro_rules.h"

using namespace kv;

TEST(WorkCardImport, QuantityKeepsFourDecimalsInItsShortestForm) {
    struct Case {
        const char* typed;
        const char* text;
    };
    const Case cases[] = {{"", ""},     {"  ", ""},     {"2", "2"}, {"2,50", "2,5"},      {"1,23456", "1,2346"},
                          {"abc", "0"}, {"1,2,3", "0"}, {",", "0"}, {"0,00005", "0,0001"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        QString out = QStringLiteral("untouched");
        ASSERT_TRUE(leaveImportQuantity(QString::fromUtf8(c.typed), &out));
        EXPECT_EQ(out, QString::fromUtf8(c.text));
    }
    QString out = QStringLiteral("untouched");
    EXPECT_FALSE(leaveImportQuantity(QStringLiteral("1E30"), &out));
    EXPECT_EQ(out, QStringLiteral("untouched"));
}

TEST(WorkCardHelp, NineParagraphsSeparatedByAnEmptyLine) {
    const QString text = lavoroHelpText();
    EXPECT_EQ(text.split(QStringLiteral("\r\n\r\n")).size(), 9);
    EXPECT_TRUE(text.startsWith(QStringLiteral("L'applicazione Schede di Lavoro")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("Microsoft Office).")));
    EXPECT_FALSE(text.contains(QStringLiteral("\r\n\r\n\r\n")));
    EXPECT_EQ(lavoroHelpTitle(), QStringLiteral("Emissione Schede di Lavoro."));
}
