#include <gtest/gtest.h>

#include <QStringList>

#include "common/help_page.h"

using namespace kv;

TEST(HelpPage, AFileGivesOneParagraphPerLineWhateverTheEditorAdded) {
    struct Case {
        const char* what;
        QByteArray file;
        QStringList paragraphs;
    };
    const QString a = QStringLiteral("Primo paragrafo.");
    const QString b = QString::fromUtf8("Secondo, con citt\u00e0 e \u20ac.");
    const QByteArray bUtf8 = b.toUtf8();
    const Case cases[] = {
        {"blank line between, LF at the end", "Primo paragrafo.\n\n" + bUtf8 + "\n", {a, b}},
        {"no blank line, no LF at the end", "Primo paragrafo.\n" + bUtf8, {a, b}},
        {"CR LF line ends", "Primo paragrafo.\r\n\r\n" + bUtf8 + "\r\n", {a, b}},
        {"blanks around lines, several blank lines", "  Primo paragrafo.\t\n \n\n\n  " + bUtf8 + "  \n\n", {a, b}},
        {"byte-order mark", "\xEF\xBB\xBFPrimo paragrafo.\n", {a}},
        {"only blanks", " \n\r\n\t\n", {}},
        {"empty", QByteArray(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(helpParagraphsOf(c.file), c.paragraphs);
    }
}

TEST(HelpPage, TheViewerTextHasAnEmptyLineBetweenParagraphsAndNothingAround) {
    EXPECT_EQ(helpText({QStringLiteral("Uno."), QStringLiteral("Due."), QStringLiteral("Tre.")}),
              QStringLiteral("Uno.\r\n\r\nDue.\r\n\r\nTre."));
    EXPECT_EQ(helpText({QStringLiteral("Solo.")}), QStringLiteral("Solo."));
    EXPECT_EQ(helpText({}), QString());
}

// Every page the program shows is in the resources, with its paragraphs.
TEST(HelpPage, EveryPageOfTheProgramIsInTheResources) {
    struct Case {
        const char* page;
        int paragraphs;
        const char* first;
    };
    const Case cases[] = {
        {"app/generale", 140, "Kavelto 9.0 \u00e8 il software gestionale"},
        {"registries/clienti", 10, "L'applicazione Anagrafica Clienti"},
        {"registries/flotta", 8, "L'applicazione Parco Automezzi"},
        {"registries/expclienti", 3, "Il pulsante Esporta archivio"},
        {"registries/expflotta", 3, "Il pulsante Esporta archivio"},
        {"workcards/lavoro", 9, "L'applicazione Schede di Lavoro"},
        {"workcards/explavoro", 3, "Il pulsante Esporta archivio"},
        {"workcards/rieplavoro", 4, "Il riepilogo delle Schede di Lavoro"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        const QString page = QString::fromLatin1(c.page);
        const QStringList paragraphs = helpParagraphs(page);
        ASSERT_EQ(paragraphs.size(), c.paragraphs);
        EXPECT_TRUE(paragraphs.first().startsWith(QString::fromUtf8(c.first)));
        EXPECT_EQ(helpPageText(page), helpText(paragraphs));
    }
}

TEST(HelpPage, APageTheResourcesLackHasNoParagraphs) {
    EXPECT_EQ(helpParagraphs(QStringLiteral("registries/nessuna")), QStringList());
    EXPECT_EQ(helpPageText(QStringLiteral("nessuna")), QString());
}
