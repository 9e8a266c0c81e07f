#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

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
// A write keeps the file in that encoding, with its mark, and keeps the other
// sections' text, even where Windows-1252 has no such characters.
TEST_F(IniFileTest, FileWithAByteOrderMarkKeepsItsEncoding) {
    const QString text = QString::fromUtf8(
        "[\u0141\u00f3d\u017a]\r\nVia=Piotrkowska 1\r\n[Ditta Emittente]\r\nCitt\u00e0=Forl\u00ec\r\n"
        "[Numerazione Fatture]\r\nInizio=15\r\n");
    QString written = text;
    written.replace(QStringLiteral("Inizio=15"), QStringLiteral("Inizio=16"));
    const auto utf16 = [](const QString& t, bool little) {
        QByteArray out = little ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
        for (QChar c : t) {
            const char lo = static_cast<char>(c.unicode() & 0xFF), hi = static_cast<char>(c.unicode() >> 8);
            out.append(little ? lo : hi);
            out.append(little ? hi : lo);
        }
        return out;
    };
    const struct {
        const char* name;
        QByteArray bytes;
        QByteArray afterWrite;
    } files[] = {
        {"UTF-8", QByteArray("\xEF\xBB\xBF") + text.toUtf8(), QByteArray("\xEF\xBB\xBF") + written.toUtf8()},
        {"UTF-16LE", utf16(text, true), utf16(written, true)},
        {"UTF-16BE", utf16(text, false), utf16(written, false)},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(path, f.bytes));
        IniFile ini(path);
        EXPECT_EQ(ini.readString(QStringLiteral("Ditta Emittente"), QString::fromUtf8("Citt\u00e0")),
                  QString::fromUtf8("Forl\u00ec"));
        EXPECT_EQ(ini.readString(QStringLiteral("Numerazione Fatture"), QStringLiteral("Inizio")),
                  QStringLiteral("15"));
        ASSERT_TRUE(
            ini.writeString(QStringLiteral("Numerazione Fatture"), QStringLiteral("Inizio"), QStringLiteral("16")));
        EXPECT_EQ(readFile(path), f.afterWrite);
        EXPECT_EQ(ini.readString(QString::fromUtf8("\u0141\u00f3d\u017a"), QStringLiteral("Via")),
                  QStringLiteral("Piotrkowska 1"));
    }
}

// A file without a mark is Windows-1252 and stays so byte for byte, even the bytes
// that Windows-1252 leaves undefined; only the line written changes.
TEST_F(IniFileTest, WindowsFileKeepsEveryOtherByte) {
    const QByteArray before(
        "[Ditta Emittente]\r\nCitt\xE0=Forl\xEC\r\nNote=\x80 \x81\x8D\x8F\x90\x9D \x9C\xFF\r\n"
        "[Numerazione Fatture]\r\nInizio=15\r\n");
    ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(path, before));
    IniFile ini(path);
    ASSERT_TRUE(ini.writeString(QStringLiteral("Numerazione Fatture"), QStringLiteral("Inizio"),
                                QString::fromUtf8("16 \u20ac")));
    QByteArray expected = before;
    expected.replace("Inizio=15", "Inizio=16 \x80");
    EXPECT_EQ(readFile(path), expected);
}

// A file saved in UTF-8 without a byte-order mark (as desktop editors do) is read
// as UTF-8 and written back the same way, with no mark added. A file in pure ASCII,
// or one whose bytes are not valid UTF-8, is Windows-1252. A value that the file's
// encoding cannot hold is refused and the file left as it was, never stored with
// "?" in place of its characters.
TEST_F(IniFileTest, FileEncodingIsKeptAndAValueItCannotHoldIsRefused) {
    const QString utf8Text = QString::fromUtf8(
        "[Ditta Emittente]\r\nRagione Sociale=Societ\u00e0 \u0141\u00f3d\u017a\r\n"
        "[Numerazione Fatture]\r\nInizio=15\r\n");
    const QByteArray ascii("[Ditta Emittente]\r\nRagione Sociale=Officina\r\n[Numerazione Fatture]\r\nInizio=15\r\n");
    const QByteArray windows(
        "[Ditta Emittente]\r\nRagione Sociale=Societ\xE0 \x80\r\n[Numerazione Fatture]\r\nInizio=15\r\n");
    const QString polish = QString::fromUtf8("\u0141\u00f3d\u017a");
    const struct {
        const char* what;
        QByteArray bytes;
        QString company;  // what the file says of the company
        QString value;    // written as "Inizio"
        bool stored;
        QByteArray inFile;  // how the value is in the file when stored
    } cases[] = {
        {"UTF-8 without a mark", utf8Text.toUtf8(), QString::fromUtf8("Societ\u00e0 \u0141\u00f3d\u017a"),
         QString::fromUtf8("16 citt\u00e0 \u20ac"), true, QString::fromUtf8("16 citt\u00e0 \u20ac").toUtf8()},
        {"UTF-8 without a mark, a value beyond Windows-1252", utf8Text.toUtf8(),
         QString::fromUtf8("Societ\u00e0 \u0141\u00f3d\u017a"), polish, true, polish.toUtf8()},
        {"pure ASCII", ascii, QStringLiteral("Officina"), QString::fromUtf8("16 citt\u00e0"), true,
         QByteArray("16 citt\xE0")},
        {"Windows-1252", windows, QString::fromUtf8("Societ\u00e0 \u20ac"), QString::fromUtf8("16 \u20ac"), true,
         QByteArray("16 \x80")},
        {"pure ASCII, a value beyond Windows-1252", ascii, QStringLiteral("Officina"), polish, false, {}},
        {"Windows-1252, a value beyond it",
         windows,
         QString::fromUtf8("Societ\u00e0 \u20ac"),
         QStringLiteral("16 ") + polish,
         false,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(path, c.bytes));
        IniFile ini(path);
        EXPECT_EQ(ini.readString(QStringLiteral("Ditta Emittente"), QStringLiteral("Ragione Sociale")), c.company);
        EXPECT_EQ(ini.writeString(QStringLiteral("Numerazione Fatture"), QStringLiteral("Inizio"), c.value), c.stored);
        if (!c.stored) {
            EXPECT_FALSE(ini.errorString().isEmpty());
            EXPECT_EQ(readFile(path), c.bytes);
            continue;
        }
        QByteArray expected = c.bytes;
        expected.replace("Inizio=15", "Inizio=" + c.inFile);
        EXPECT_EQ(readFile(path), expected);
        EXPECT_EQ(ini.readString(QStringLiteral("Numerazione Fatture"), QStringLiteral("Inizio")), c.value);
        EXPECT_EQ(ini.readString(QStringLiteral("Ditta Emittente"), QStringLiteral("Ragione Sociale")), c.company);
    }
}

// Only "no such file" is a missing file, whose keys take their defaults. A file
// that is there but cannot be read, or whose existence check fails with any other
// error, gives no values at all and takes no write: the caller cannot mistake the
// defaults for what the file holds, and nothing replaces it. Root reads any file,
// so a refused permission comes through the hook; a link to itself gives ELOOP to
// root too.
TEST_F(IniFileTest, AFileThatCannotBeReadGivesNothingAndTakesNoWrite) {
    const QByteArray name = QFile::encodeName(path);
    const struct {
        const char* what;
        std::function<void()> make;
        int injected;  // the error the existence check meets through the hook
    } cases[] = {
        {"a link to itself (ELOOP)", [&] { ASSERT_EQ(::symlink("Dorvessa.ini", name.constData()), 0); }, 0},
        {"a link to a missing file", [&] { ASSERT_EQ(::symlink("Assente.ini", name.constData()), 0); }, 0},
        {"a folder", [&] { ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Dorvessa.ini"))); }, 0},
        {"a named pipe", [&] { ASSERT_EQ(::mkfifo(name.constData(), 0600), 0); }, 0},
        {"an I/O error", [] {}, EIO},
        {"no permission", [] {}, EACCES},
        {"a loop of links", [] {}, ELOOP},
    };
    // What stands at the path: a link and its target, a folder, a pipe or the bytes.
    const auto state = [&] {
        const QFileInfo info(path);
        if (info.isSymLink()) return QByteArray("link to ") + QFile::encodeName(info.symLinkTarget());
        if (info.isDir()) return QByteArray("folder");
        struct ::stat st {};
        if (::lstat(name.constData(), &st) == 0 && S_ISFIFO(st.st_mode)) return QByteArray("pipe");
        return readFile(path);
    };
    const QByteArray fixture = readFile(path);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(path);
        QDir(dir.path()).rmdir(QStringLiteral("Dorvessa.ini"));
        if (c.injected != 0) kvtest::writeFile(path, fixture);
        ASSERT_NO_FATAL_FAILURE(c.make());
        const QByteArray before = state();
        setIniReadFault([&](const QString& p) { return p == path ? c.injected : 0; });

        IniFile ini(path);
        EXPECT_FALSE(ini.read().has_value());
        EXPECT_FALSE(ini.errorString().isEmpty());
        EXPECT_FALSE(
            ini.readString(QStringLiteral("Aliquote IVA"), QStringLiteral("Aliquota 3"), QStringLiteral("5,00"))
                .has_value());
        EXPECT_FALSE(
            ini.writeString(QStringLiteral("Aliquote IVA"), QStringLiteral("Aliquota 3"), QStringLiteral("5,00")));
        EXPECT_FALSE(ini.writeStrings(QStringLiteral("Aliquote IVA"),
                                      {{QStringLiteral("Aliquota 1"), QStringLiteral("22,00")}}));
        setIniReadFault(nullptr);
        EXPECT_EQ(state(), before);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
                  QStringList{QStringLiteral("Dorvessa.ini")});
    }
    QFile::remove(path);
    QDir(dir.path()).rmdir(QStringLiteral("Dorvessa.ini"));

    // "No such file", and a path through something that is no folder, are a missing
    // file: its keys read as their defaults.
    for (const QString& missing : {path, path + QStringLiteral("/Kavelto.ini")}) {
        SCOPED_TRACE(missing.toStdString());
        if (missing != path) kvtest::writeFile(path, fixture);
        const std::optional<IniValues> values = IniFile(missing).read();
        ASSERT_TRUE(values.has_value());
        EXPECT_EQ(values->value(QStringLiteral("Aliquote IVA"), QStringLiteral("Aliquota 3"), QStringLiteral("5,00")),
                  QStringLiteral("5,00"));
    }
}

// One reading gives every key as the file held it then.
TEST_F(IniFileTest, OneReadingGivesEveryKey) {
    const std::optional<IniValues> values = IniFile(path).read();
    ASSERT_TRUE(values.has_value());
    EXPECT_EQ(values->value(QStringLiteral("aliquote iva"), QStringLiteral("ALIQUOTA 2")), QStringLiteral("10,00"));
    EXPECT_EQ(values->value(QStringLiteral("Numerazione Fatture"), QStringLiteral("Inizio")), QStringLiteral("15"));
    kvtest::writeFile(path, "[Numerazione Fatture]\r\nInizio=16\r\n");
    EXPECT_EQ(values->value(QStringLiteral("Numerazione Fatture"), QStringLiteral("Inizio")), QStringLiteral("15"));
    EXPECT_EQ(values->value(QStringLiteral("Assente"), QStringLiteral("Inizio"), QStringLiteral("1")),
              QStringLiteral("1"));
}

// The message of a settings file that cannot be read names it by its full path and
// shows no system text.
TEST_F(IniFileTest, TheReadFailureNamesTheFile) {
    const QString text = notReadText(QStringLiteral("le aliquote IVA"), path);
    EXPECT_TRUE(text.startsWith(
        QString::fromUtf8("Attenzione: non \u00e8 stato possibile leggere le aliquote IVA dal file \"Dorvessa.ini\".")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1Char('"') + QDir::toNativeSeparators(path) + QLatin1Char('"')));
    EXPECT_TRUE(text.contains(QString::fromUtf8("Il file non \u00e8 stato modificato.")));
}
