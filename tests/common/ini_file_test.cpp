#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "common/ini_file.h"
#include "support/test_files.h"

using namespace kv;

namespace {
using kvtest::readFile;

class IniFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        path = dir.filePath(QStringLiteral("Dorvessa.ini"));
        QFile::copy(QStringLiteral(KAVELTO_FIXTURES "/ini/Dorvessa.ini"), path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    }
    QTemporaryDir dir;
    QString path;
};
}  // namespace

TEST_F(IniFileTest, ReadsWindowsFile) {
    IniFile ini(path);
    struct Case {
        const char* section;
        const char* key;
        QString value;
    };
    const Case cases[] = {
        {"Aliquote IVA", "Aliquota 1", QStringLiteral("22,00")},
        {"aliquote iva", "ALIQUOTA 2", QStringLiteral("10,00")},  // names without case, blanks trimmed
        {"Aliquote IVA", "Aliquota 3", QStringLiteral("5,00")},
        {"Numerazione Fatture", "Inizio", QStringLiteral("15")},  // enclosing quotes dropped
        {"Ditta Emittente", "Nome", QStringLiteral("Officina Rossi & Figli")},
        {"Ditta Emittente", "Indirizzo", QStringLiteral("Via Roma 1; interno 2")},  // no inline comments
        {"Ditta Emittente", "Citt\u00e0", QString::fromUtf8("Forl\u00ec")},         // Windows-1252
    };
    for (const auto& c : cases)
        EXPECT_EQ(ini.readString(QString::fromUtf8(c.section), QString::fromUtf8(c.key), QStringLiteral("?")), c.value)
            << c.section << "/" << c.key;
    EXPECT_EQ(ini.readString(QStringLiteral("Aliquote IVA"), QStringLiteral("Aliquota 4"), QStringLiteral("def")),
              QStringLiteral("def"));
    EXPECT_EQ(ini.readString(QStringLiteral("Assente"), QStringLiteral("Inizio"), QStringLiteral("1")),
              QStringLiteral("1"));
}

TEST_F(IniFileTest, MissingFileGivesDefaultsAndWriteCreatesIt) {
    IniFile ini(dir.filePath(QStringLiteral("Kavelto.ini")));
    EXPECT_EQ(ini.readString(QStringLiteral("Numerazione Preventivi"), QStringLiteral("Inizio"), QStringLiteral("x")),
              QStringLiteral("x"));
    ASSERT_TRUE(
        ini.writeString(QStringLiteral("Numerazione Preventivi"), QStringLiteral("Inizio"), QStringLiteral("7")));
    EXPECT_EQ(readFile(ini.path()), QByteArray("[Numerazione Preventivi]\r\nInizio=7\r\n"));
}

TEST_F(IniFileTest, WritingOneValueKeepsEverythingElse) {
    const QByteArray before = readFile(path);
    IniFile ini(path);
    ASSERT_TRUE(ini.writeString(QStringLiteral("ALIQUOTE IVA"), QStringLiteral("Aliquota 2"), QStringLiteral("9,50")));
    QByteArray expected = before;
    expected.replace("Aliquota 2 = 10,00 \r\n", "Aliquota 2=9,50\r\n");
    EXPECT_EQ(readFile(path), expected);

    // A new key goes at the end of its section, before the blank line.
    ASSERT_TRUE(ini.writeString(QStringLiteral("Numerazione Fatture"), QStringLiteral("Anno"), QStringLiteral("2026")));
    expected.replace("Inizio=\"15\"\r\n", "Inizio=\"15\"\r\nAnno=2026\r\n");
    EXPECT_EQ(readFile(path), expected);

    // A new section goes at the end of the file.
    ASSERT_TRUE(
        ini.writeString(QStringLiteral("Dati Venditore"), QStringLiteral("Telefono"), QStringLiteral("0543 1")));
    EXPECT_EQ(readFile(path), expected + "\r\n[Dati Venditore]\r\nTelefono=0543 1\r\n");
}

TEST_F(IniFileTest, ControlCharactersAreRemovedFromValues) {
    IniFile ini(path);
    ASSERT_TRUE(ini.writeString(QStringLiteral("Ditta Emittente"), QStringLiteral("Nome"),
                                QStringLiteral("Riga\r\n[Accesso]\r\nValore=0\t!")));
    EXPECT_EQ(ini.readString(QStringLiteral("Ditta Emittente"), QStringLiteral("Nome")),
              QStringLiteral("Riga[Accesso]Valore=0!"));
    EXPECT_EQ(ini.readString(QStringLiteral("Accesso"), QStringLiteral("Valore"), QStringLiteral("none")),
              QStringLiteral("none"));
}

TEST_F(IniFileTest, FailedWriteLeavesTheFileIntact) {
    const QByteArray before = readFile(path);
    IniFile ini(dir.filePath(QStringLiteral("nocartella/Dorvessa.ini")));
    EXPECT_FALSE(ini.writeString(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")));
    EXPECT_FALSE(ini.errorString().isEmpty());
    EXPECT_EQ(readFile(path), before);
}

// A settings file that an editor saved with a byte-order mark reads as any other:
// the first section is found and accented text is decoded in the file's encoding.
TEST_F(IniFileTest, FileWithAByteOrderMark) {
    const QString text =
        QString::fromUtf8("[Ditta Emittente]\r\nCitt\u00e0=Forl\u00ec\r\n[Numerazione Fatture]\r\nInizio=15\r\n");
    QByteArray utf16le;
    for (QChar c : text) {
        utf16le.append(static_cast<char>(c.unicode() & 0xFF));
        utf16le.append(static_cast<char>(c.unicode() >> 8));
    }
    QByteArray utf16be;
    for (QChar c : text) {
        utf16be.append(static_cast<char>(c.unicode() >> 8));
        utf16be.append(static_cast<char>(c.unicode() & 0xFF));
    }
    const struct {
        const char* name;
        QByteArray bytes;
    } files[] = {
        {"UTF-8", QByteArray("\xEF\xBB\xBF") + text.toUtf8()},
        {"UTF-16LE", QByteArray("\xFF\xFE") + utf16le},
        {"UTF-16BE", QByteArray("\xFE\xFF") + utf16be},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(f.bytes);
        out.close();
        IniFile ini(path);
        EXPECT_EQ(ini.readString(QStringLiteral("Ditta Emittente"), QString::fromUtf8("Citt\u00e0")),
                  QString::fromUtf8("Forl\u00ec"));
        EXPECT_EQ(ini.readString(QStringLiteral("Numerazione Fatture"), QStringLiteral("Inizio")),
                  QStringLiteral("15"));
        // A write keeps the other values and leaves the file in the program's own encoding.
        ASSERT_TRUE(
            ini.writeString(QStringLiteral("Numerazione Fatture"), QStringLiteral("Inizio"), QStringLiteral("16")));
        EXPECT_EQ(readFile(path),
                  QByteArray("[Ditta Emittente]\r\nCitt\xE0=Forl\xEC\r\n[Numerazione Fatture]\r\nInizio=16\r\n"));
    }
}
