// Where the open and save dialogs open.
#include <gtest/gtest.h>

#include "common/program_folder.h"
#include "support/test_support.h"
#include "ui/file_dialogs.h"

using namespace kv;

namespace {

class FileDialogsTest : public kvtest::UiTest {};

// A dialog given no folder, or a path relative to none, opens in the program
// folder, where the program keeps its files, whatever folder the program was
// started from (a dialog would take that one); a full path is kept.
TEST_F(FileDialogsTest, ADialogOpensInTheProgramFolderWhateverTheWorkingFolder) {
    const kvtest::WorkingFolderElsewhere working;
    ASSERT_TRUE(working.taken());
    struct Case {
        FileDialogs::Kind kind;
        QString given;
        QString opened;
    };
    const Case cases[] = {
        {FileDialogs::Kind::Open, QString(), ProgramFolder::path()},
        {FileDialogs::Kind::Open, QStringLiteral("Documenti_Allegati"), file(QStringLiteral("Documenti_Allegati"))},
        {FileDialogs::Kind::Save, QStringLiteral("IT01234567890_00001.xml"),
         file(QStringLiteral("IT01234567890_00001.xml"))},
        {FileDialogs::Kind::Save, QStringLiteral("/srv/officina/fattura.xml"),
         QStringLiteral("/srv/officina/fattura.xml")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given.toStdString());
        fileDialogs.at.clear();
        if (c.kind == FileDialogs::Kind::Open)
            FileDialogs::openFile(nullptr, QStringLiteral("Apri"), c.given, QStringLiteral("Tutti i file (*)"));
        else
            FileDialogs::saveFile(nullptr, QStringLiteral("Salva"), c.given, QStringLiteral("File XML (*.xml)"));
        EXPECT_EQ(fileDialogs.at, QStringList{c.opened});
    }
    EXPECT_TRUE(messages.shown.empty());
}

}  // namespace
