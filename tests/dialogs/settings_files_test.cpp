#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <unistd.h>

#include "common/ini_file.h"
#include "common/save_file.h"
#include "dialogs/settings_files.h"
#include "support/test_files.h"

using namespace kv;

TEST(SettingsFilesTest, StartValueNormaliser) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"", "1"},   {"   ", "1"},   {"abc", "1"},       {"1,2,3", "1"},  {",", "0"},
        {"0", "0"},  {"007", "7"},   {"12,6", "13"},     {"12,4", "12"},  {"12,5", "13"},
        {",5", "1"}, {" 25 ", "25"}, {"99999", "99999"}, {"1e3", "1000"}, {"1e20", "1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NumerazioneDoc::normalizza(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
}

TEST(SettingsFilesTest, NumberingKinds) {
    EXPECT_EQ(NumerazioneDoc::find(QStringLiteral(" lavoro "))->section, QStringLiteral("Numerazione Schede Lavoro"));
    EXPECT_EQ(NumerazioneDoc::find(QStringLiteral("preventivi"))->section, QStringLiteral("Numerazione Preventivi"));
    EXPECT_EQ(NumerazioneDoc::find(QStringLiteral("ddt"))->section,
              QStringLiteral("Numerazione Documenti di Trasporto"));
    EXPECT_EQ(NumerazioneDoc::find(QStringLiteral("DDT")), nullptr);
    EXPECT_EQ(NumerazioneDoc::find(QString()), nullptr);
}

TEST(SettingsFilesTest, VatRateDefaults) {
    EXPECT_EQ(AliquoteIva::shown(1, QString()), QStringLiteral("22,00"));
    EXPECT_EQ(AliquoteIva::shown(2, QStringLiteral(" 0,00 ")), QStringLiteral("10,00"));
    EXPECT_EQ(AliquoteIva::shown(3, QStringLiteral("  ")), QStringLiteral("5,00"));
    EXPECT_EQ(AliquoteIva::shown(3, QStringLiteral("0")), QStringLiteral("0"));
    EXPECT_EQ(AliquoteIva::shown(1, QStringLiteral("abc")), QStringLiteral("abc"));
}

class IniValuesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    void TearDown() override { setSaveFileFault(nullptr); }
    QByteArray bytes(const QString& p) { return kvtest::readFile(p); }
    QTemporaryDir dir;
};

TEST_F(IniValuesTest, WritesEveryKeyKeepingTheRest) {
    const QString p = dir.filePath(QStringLiteral("s.ini"));
    ASSERT_TRUE(saveWholeFile(p, "[Altro]\r\nChiave=1\r\n[S]\r\nA=vecchio\r\n"));
    ASSERT_TRUE(writeIniValues(
        p, QStringLiteral("S"),
        {{QStringLiteral("A"), QStringLiteral("a")}, {QStringLiteral("B"), QStringLiteral("b\r\nC=x")}}));
    EXPECT_EQ(bytes(p), QByteArray("[Altro]\r\nChiave=1\r\n[S]\r\nA=a\r\nB=bC=x\r\n"));
    // A missing file is created.
    const QString q = dir.filePath(QStringLiteral("nuovo.ini"));
    ASSERT_TRUE(writeIniValues(q, QStringLiteral("S"), {{QStringLiteral("A"), QStringLiteral("1")}}));
    EXPECT_EQ(IniFile(q).readString(QStringLiteral("S"), QStringLiteral("A")), QStringLiteral("1"));
}

TEST_F(IniValuesTest, AFailedWriteLeavesTheFileAsItWas) {
    const QString p = dir.filePath(QStringLiteral("s.ini"));
    ASSERT_TRUE(saveWholeFile(p, "[S]\r\nA=vecchio\r\nB=vecchio\r\n"));
    // The one replacement of the file fails: no key may change.
    setSaveFileFault([&](const QString&) { return false; });
    QString error;
    EXPECT_FALSE(writeIniValues(
        p, QStringLiteral("S"),
        {{QStringLiteral("A"), QStringLiteral("a")}, {QStringLiteral("B"), QStringLiteral("b")}}, &error));
    EXPECT_FALSE(error.isEmpty());
    setSaveFileFault(nullptr);
    EXPECT_EQ(bytes(p), QByteArray("[S]\r\nA=vecchio\r\nB=vecchio\r\n"));
    // Only the replacement of the file itself fails.
    setSaveFileFault([&](const QString& path) { return path != p; });
    EXPECT_FALSE(writeIniValues(p, QStringLiteral("S"), {{QStringLiteral("A"), QStringLiteral("a")}}));
    setSaveFileFault(nullptr);
    EXPECT_EQ(bytes(p), QByteArray("[S]\r\nA=vecchio\r\nB=vecchio\r\n"));
}

// The keys are put together in memory and the file replaced by a copy made beside
// it, as every whole-file save is: the system's temporary folder plays no part (a
// missing or full one fails nothing), and neither a write nor a failed one leaves
// anything behind, there or beside the file.
TEST_F(IniValuesTest, TheCopyIsMadeBesideTheFileAndNothingIsLeftBehind) {
    const QString p = dir.filePath(QStringLiteral("s.ini"));
    const QString tmp = dir.filePath(QStringLiteral("tmp"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("tmp")));
    const QByteArray savedTmpdir = qgetenv("TMPDIR");
    const auto entries = [](const QString& folder) {
        return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    };
    const struct {
        const char* what;
        QString tmpdir;
    } cases[] = {
        {"a temporary folder that does not exist", dir.filePath(QStringLiteral("assente"))},
        {"a temporary folder that takes no file", QStringLiteral("/proc")},
        {"a usable temporary folder", tmp},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(saveWholeFile(p, "[S]\r\nA=vecchio\r\n"));
        qputenv("TMPDIR", QFile::encodeName(c.tmpdir));
        QString error;
        EXPECT_TRUE(writeIniValues(p, QStringLiteral("S"), {{QStringLiteral("A"), QStringLiteral("a")}}, &error))
            << error.toStdString();
        EXPECT_EQ(bytes(p), QByteArray("[S]\r\nA=a\r\n"));
        // A write refused by the disk (its sync) leaves the file and nothing else.
        setSaveFileFault([](const QString&) { return SaveFault::SyncFails; });
        EXPECT_FALSE(writeIniValues(p, QStringLiteral("S"), {{QStringLiteral("A"), QStringLiteral("b")}}));
        setSaveFileFault(nullptr);
        qputenv("TMPDIR", savedTmpdir);
        EXPECT_EQ(bytes(p), QByteArray("[S]\r\nA=a\r\n"));
        EXPECT_EQ(entries(dir.path()), (QStringList{QStringLiteral("s.ini"), QStringLiteral("tmp")}));
        EXPECT_TRUE(entries(tmp).isEmpty());
    }
    if (savedTmpdir.isNull()) qunsetenv("TMPDIR");
}

// A file that cannot be read is not replaced by one that holds only the keys
// written (a link to itself gives ELOOP, to root too).
TEST_F(IniValuesTest, AFileThatCannotBeReadIsNotReplaced) {
    const QString p = dir.filePath(QStringLiteral("s.ini"));
    ASSERT_EQ(::symlink("s.ini", QFile::encodeName(p).constData()), 0);
    QString error;
    EXPECT_FALSE(writeIniValues(p, QStringLiteral("S"), {{QStringLiteral("A"), QStringLiteral("a")}}, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(QFileInfo(p).isSymLink());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
              QStringList{QStringLiteral("s.ini")});
}
