#include <gtest/gtest.h>

#include <QUrlQuery>

#include "dialogs/misc.h"
#include "support/test_support.h"
#include "ui/shell.h"

using namespace kv;
using kvtest::UiTest;

namespace {
class MiscTest : public UiTest {};
}  // namespace

TEST_F(MiscTest, OpenHandsPathsLinksAndAddressesToTheDesktop) {
    struct Case {
        QString command;
        QUrl expected;
    };
    const Case cases[] = {
        // Callers wrap paths in double quotes; a folder with blanks still works.
        {QStringLiteral("\"/home/officina/Kavelto 9/Clienti.xls\""),
         QUrl::fromLocalFile(QStringLiteral("/home/officina/Kavelto 9/Clienti.xls"))},
        {QStringLiteral("\"/home/officina/Kavelto 9/Documenti_Allegati/libretto auto.pdf\""),
         QUrl::fromLocalFile(QStringLiteral("/home/officina/Kavelto 9/Documenti_Allegati/libretto auto.pdf"))},
        {QStringLiteral("\"mailto:mario.rossi@example.com\""), QUrl(QStringLiteral("mailto:mario.rossi@example.com"))},
        {QStringLiteral("https://www.kavelto.example"), QUrl(QStringLiteral("https://www.kavelto.example"))},
        {QStringLiteral("www.kavelto.example"), QUrl(QStringLiteral("https://www.kavelto.example"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command.toStdString());
        shell.opened.clear();
        EXPECT_TRUE(TMisc::Open(c.command));
        ASSERT_EQ(shell.opened.size(), 1u);
        EXPECT_EQ(shell.opened[0], c.expected);
    }
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(MiscTest, ComposedLinkKeepsItsPartsApart) {
    // A subject holding the separators of a query must not split it.
    const QString subject = QStringLiteral("Preventivo n. 5 & ricambi? body=x #1 +2");
    EXPECT_TRUE(
        TMisc::Open(Shell::mailto(QStringLiteral("mario.rossi@example.com"), subject, QStringLiteral("Salve"))));
    ASSERT_EQ(shell.opened.size(), 1u);
    const QUrlQuery q(shell.opened[0]);
    EXPECT_EQ(shell.opened[0].path(), QStringLiteral("mario.rossi@example.com"));
    EXPECT_EQ(q.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), subject);
    EXPECT_EQ(q.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded), QStringLiteral("Salve"));
    EXPECT_EQ(q.queryItems().size(), 2);
}

TEST_F(MiscTest, DesktopRefusalIsAnsweredAndReported) {
    // Every caller of Open gets the same report: the callers add nothing.
    Shell::setHandler([](const QUrl&) { return false; });
    EXPECT_FALSE(TMisc::Open(QStringLiteral("\"/nessuna/cartella/file.xls\"")));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].kind, Messages::Kind::Warning);
    EXPECT_TRUE(messages.last().startsWith(
        QString::fromUtf8("Attenzione: non \u00e8 stato possibile aprire il file \"/nessuna/cartella/file.xls\".")));
}
