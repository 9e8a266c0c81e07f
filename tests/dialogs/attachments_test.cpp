#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "common/program_folder.h"
#include "dialogs/attachments.h"

using namespace kv;

TEST(AttachmentsTest, OnlyBareNamesAreAccepted) {
    const struct { const char* name; bool ok; } cases[] = {
        {"fattura.pdf", true}, {"foto officina 1.jpg", true}, {"senza_estensione", true}, {".nascosto", true},
        {"", false}, {"..", false}, {".", true}, {"../segreto.txt", false}, {"a/b.pdf", false},
        {"a\\b.pdf", false}, {"..\\..\\Windows\\win.ini", false}, {"/etc/passwd", false}, {"nome..pdf", false},
    };
    for (const auto& c : cases) EXPECT_EQ(Allegati::isBareName(QString::fromLatin1(c.name)), c.ok) << c.name;
}

TEST(AttachmentsTest, PathsStayInsideTheFolder) {
    QTemporaryDir dir;
    ProgramFolder::set(dir.path());
    EXPECT_EQ(Allegati::folder(), ProgramFolder::file(QStringLiteral("Documenti_Allegati/")));
    EXPECT_EQ(Allegati::path(QStringLiteral("a.pdf")), Allegati::folder() + QStringLiteral("a.pdf"));
    EXPECT_TRUE(Allegati::path(QStringLiteral("../a.pdf")).isEmpty());
    EXPECT_FALSE(Allegati::exists(QStringLiteral("..")));
    EXPECT_FALSE(Allegati::copyInto(dir.filePath(QStringLiteral("x")), QStringLiteral("../x")));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("Documenti_Allegati"))));
}
