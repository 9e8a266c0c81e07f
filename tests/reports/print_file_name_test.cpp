// The name a print to a file is offered under: what the print holds, made a
// plain file name that can neither make a path nor be refused by a disk.
#include <gtest/gtest.h>

#include <QString>

#include "reports/print_file_name.h"

using namespace kv;

namespace {

TEST(PrintFileNameTest, ANameIsAPlainFileName) {
    struct Case {
        const char* what;
        QString name;
        QString file;
    };
    const Case cases[] = {
        {"a card", QStringLiteral("Cliente 12 Rossi Mario"), QStringLiteral("Cliente 12 Rossi Mario.pdf")},
        {"a code with a path separator", QStringLiteral("Articolo FLT/100"), QStringLiteral("Articolo FLT-100.pdf")},
        {"a code that would climb out of the folder", QStringLiteral("Articolo ../../x"),
         QStringLiteral("Articolo ..-..-x.pdf")},
        {"a name that starts as a path", QStringLiteral("../x"), QStringLiteral("-x.pdf")},
        {"the folder above", QStringLiteral(".."), QStringLiteral("Stampa.pdf")},
        {"a hidden name", QStringLiteral(".Cliente"), QStringLiteral("Cliente.pdf")},
        {"characters a disk may refuse", QStringLiteral("A\\B:C*D?E\"F<G>H|I"),
         QStringLiteral("A-B-C-D-E-F-G-H-I.pdf")},
        {"control characters and runs of blanks", QStringLiteral("Cliente\x01\n12\t\t Rossi"),
         QStringLiteral("Cliente 12 Rossi.pdf")},
        {"blanks and dots at the ends", QStringLiteral("  Riepilogo clienti. "),
         QStringLiteral("Riepilogo clienti.pdf")},
        {"accents kept", QString::fromUtf8("Attrezzatura Pressa idraulica \u00e0 \u20ac"),
         QString::fromUtf8("Attrezzatura Pressa idraulica \u00e0 \u20ac.pdf")},
        {"nothing", QString(), QStringLiteral("Stampa.pdf")},
        {"blanks alone", QStringLiteral(" \t "), QStringLiteral("Stampa.pdf")},
    };
    for (const Case& c : cases) EXPECT_EQ(printFileName(c.name), c.file) << c.what;
}

// A file name takes 255 bytes at most: a longer name is cut between whole
// characters, never inside one, and keeps its ending.
TEST(PrintFileNameTest, ALongNameIsCutBetweenWholeCharacters) {
    for (const QString& piece : {QStringLiteral("x"), QString::fromUtf8("\u20ac"), QString::fromUtf8("\U0001F600")}) {
        const QString name = QStringLiteral("Riepilogo ") + piece.repeated(300);
        const QString file = printFileName(name);
        EXPECT_LE(file.toUtf8().size(), 255) << file.toStdString();
        EXPECT_GT(file.toUtf8().size(), 190) << file.toStdString();
        EXPECT_TRUE(file.endsWith(QStringLiteral(".pdf")));
        EXPECT_TRUE(name.startsWith(file.chopped(4)));
        EXPECT_EQ(QString::fromUtf8(file.toUtf8()), file);  // no half of a character left
    }
}

}  // namespace
