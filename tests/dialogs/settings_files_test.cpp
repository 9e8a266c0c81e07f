#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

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
    // Every write but the first fails: no key may change.
    int writes = 0;
    setSaveFileFault([&](const QString&) { return ++writes == 1; });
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
