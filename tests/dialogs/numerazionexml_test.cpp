#include <gtest/gtest.h>

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "common/ini_file.h"
#include "common/save_file.h"
#include "dialogs/numerazionexml.h"
#include "support/test_files.h"
#include "support/test_support.h"
#include "support/user_actions.h"

using namespace kv;

namespace {

const QString kSection = QStringLiteral("Numerazione Fatture");
const QString kKey = QStringLiteral("Inizio");

class NumerazioneXMLTest : public kvtest::UiTest {
protected:
    void TearDown() override {
        setSaveFileFault(nullptr);
        UiTest::TearDown();
    }
    QString ini() const { return file(QStringLiteral("Dorvessa.ini")); }
    void store(const QString& value) const { IniFile(ini()).writeString(kSection, kKey, value); }
    QString stored() const { return IniFile(ini()).readString(kSection, kKey, QStringLiteral("<assente>")).value(); }
    std::unique_ptr<TfrmNumerazioneXML> shown(const QString& token = QStringLiteral("fatture")) {
        auto d = std::make_unique<TfrmNumerazioneXML>(&owner);
        d->lblMemory->setText(token);
        d->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(d.get()));
        return d;
    }
    QWidget owner;
};

}  // namespace

TEST_F(NumerazioneXMLTest, ShowsTheStoredStartAsItIsAndStoresItNormalised) {
    const struct {
        const char* stored;
        const char* left;
    } cases[] = {
        {"00037", "37"},    {"12,5", "13"},  {"12,4", "12"},   {"abc", "1"}, {"0", "0"},
        {"99999", "99999"}, {"100000", "1"}, {"99999,5", "1"}, {"-3", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        store(QString::fromLatin1(c.stored));
        auto d = shown();
        EXPECT_EQ(d->windowTitle(), QStringLiteral(" Impostazione inizio numerazione fatture"));
        EXPECT_EQ(d->txtInizio->text(), QString::fromLatin1(c.stored));
        EXPECT_TRUE(kvtest::focused(d->txtInizio));
        QTest::keyClick(d->txtInizio, Qt::Key_Return);  // to "Applica e chiudi", the field left
        EXPECT_TRUE(kvtest::focused(d->btnApplica));
        EXPECT_EQ(d->txtInizio->text(), QString::fromLatin1(c.left));
        EXPECT_EQ(stored(), QString::fromLatin1(c.stored));  // not stored yet
        QTest::keyClick(d->btnApplica, Qt::Key_Return);
        EXPECT_FALSE(d->isVisible());
        EXPECT_EQ(stored(), QString::fromLatin1(c.left));
    }
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(NumerazioneXMLTest, NoKeyShowsOneAndAnnullaWritesNothing) {
    auto d = shown();
    EXPECT_EQ(d->txtInizio->text(), QStringLiteral("1"));
    QTest::mouseClick(d->btnAnnulla, Qt::LeftButton);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(stored(), QStringLiteral("<assente>"));

    kvtest::answerDialog<TfrmNumerazioneXML>(modal, [](TfrmNumerazioneXML* e) {
        e->txtInizio->clear();
        QTest::mouseClick(e->btnApplica, Qt::LeftButton);
    });
    TfrmNumerazioneXML::open(&owner);
    EXPECT_EQ(stored(), QStringLiteral("1"));
}

TEST_F(NumerazioneXMLTest, OnlyDigitsUpToFiveAreTyped) {
    auto d = shown();
    d->txtInizio->clear();
    kvtest::typeText(d->txtInizio, QStringLiteral("1a,- 2345678"));
    EXPECT_EQ(d->txtInizio->text(), QStringLiteral("12345"));
    QTest::mouseClick(d->btnApplica, Qt::LeftButton);
    EXPECT_EQ(stored(), QStringLiteral("12345"));
}

TEST_F(NumerazioneXMLTest, AnotherTokenNeitherReadsNorWrites) {
    store(QStringLiteral("50"));
    auto d = shown(QStringLiteral("Fatture"));
    EXPECT_EQ(d->txtInizio->text(), QStringLiteral("1"));
    d->txtInizio->setText(QStringLiteral("70"));
    QTest::mouseClick(d->btnApplica, Qt::LeftButton);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(stored(), QStringLiteral("50"));
}

TEST_F(NumerazioneXMLTest, AFailedWriteIsReportedAndTheDialogStays) {
    store(QStringLiteral("50"));
    const QByteArray before = kvtest::readFile(ini());
    auto d = shown();
    d->txtInizio->setText(QStringLiteral("70"));
    setSaveFileFault([](const QString&) { return false; });
    QTest::mouseClick(d->btnApplica, Qt::LeftButton);
    EXPECT_EQ(messages.last(),
              saveFailedText(QString::fromUtf8("Attenzione: non \u00e8 stato possibile salvare l'inizio della "
                                               "numerazione delle fatture nel file \"Dorvessa.ini\"."),
                             ini()));
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(kvtest::readFile(ini()), before);
}
