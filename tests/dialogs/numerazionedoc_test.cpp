#include <gtest/gtest.h>

#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "common/ini_file.h"
#include "common/save_file.h"
#include "dialogs/numerazionedoc.h"
#include "dialogs/settings_files.h"
#include "support/test_files.h"
#include "support/test_support.h"
#include "support/user_actions.h"

using namespace kv;

namespace {

const QString kLavoro = QStringLiteral("Numerazione Schede Lavoro");
const QString kPreventivi = QStringLiteral("Numerazione Preventivi");
const QString kDdt = QStringLiteral("Numerazione Documenti di Trasporto");

class NumerazioneDocTest : public kvtest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        IniFile ini(file(QStringLiteral("Kavelto.ini")));
        ini.writeString(kLavoro, QStringLiteral("Inizio"), QStringLiteral("10"));
        ini.writeString(kPreventivi, QStringLiteral("Inizio"), QStringLiteral("20"));
        ini.writeString(kDdt, QStringLiteral("Inizio"), QStringLiteral("30"));
    }
    void TearDown() override {
        setSaveFileFault(nullptr);
        UiTest::TearDown();
    }
    std::unique_ptr<TfrmNumerazioneDoc> shown(const QString& token) {
        auto d = std::make_unique<TfrmNumerazioneDoc>(&owner);
        d->lblMemory->setText(token);
        d->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(d.get()));
        return d;
    }
    QString inizio(const QString& section) const {
        return IniFile(file(QStringLiteral("Kavelto.ini")))
            .readString(section, QStringLiteral("Inizio"), QStringLiteral("<assente>"))
            .value();
    }
    QByteArray bytes() const { return kvtest::readFile(file(QStringLiteral("Kavelto.ini"))); }
    QWidget owner;
};

}  // namespace

TEST_F(NumerazioneDocTest, EachTokenReadsAndWritesOnlyItsOwnSection) {
    const struct {
        const char* token;
        const char* caption;
        QString section;
        const char* shown;
    } cases[] = {
        {"lavoro", " Impostazione inizio numerazione Schede di Lavoro", kLavoro, "10"},
        {"preventivi", " Impostazione inizio numerazione preventivi", kPreventivi, "20"},
        {"ddt", " Impostazione inizio numerazione DDT", kDdt, "30"},
    };
    for (const auto& c : cases) {
        const QString before[3] = {inizio(kLavoro), inizio(kPreventivi), inizio(kDdt)};
        kvtest::answerDialog<TfrmNumerazioneDoc>(modal, [&](TfrmNumerazioneDoc* d) {
            EXPECT_EQ(d->windowTitle(), QString::fromLatin1(c.caption));
            EXPECT_EQ(d->txtInizio->text(), QString::fromLatin1(c.shown));
            d->txtInizio->setText(QStringLiteral("77"));
            d->btnApplicaClick();
        });
        TfrmNumerazioneDoc::open(&owner, QString::fromLatin1(c.token));
        EXPECT_EQ(inizio(c.section), QStringLiteral("77")) << c.token;
        const QString after[3] = {inizio(kLavoro), inizio(kPreventivi), inizio(kDdt)};
        int changed = 0;
        for (int i = 0; i < 3; ++i) changed += before[i] != after[i];
        EXPECT_EQ(changed, 1) << c.token;
    }
    EXPECT_EQ(modal.unexpected, 0);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(NumerazioneDocTest, TokensAreTrimmedAndCaseSensitive) {
    auto d = shown(QStringLiteral("  ddt "));
    EXPECT_EQ(d->txtInizio->text(), QStringLiteral("30"));
    d->close();

    const QByteArray before = bytes();
    auto u = shown(QStringLiteral("DDT"));
    EXPECT_EQ(u->txtInizio->text(), QStringLiteral("1"));  // the design text
    u->txtInizio->setText(QStringLiteral("5"));
    QTest::mouseClick(u->btnApplica, Qt::LeftButton);
    EXPECT_FALSE(u->isVisible());  // closes, writing nothing
    EXPECT_EQ(bytes(), before);
}

TEST_F(NumerazioneDocTest, MissingFileOrKeyShowsOne) {
    QFile::remove(file(QStringLiteral("Kavelto.ini")));
    EXPECT_EQ(shown(QStringLiteral("lavoro"))->txtInizio->text(), QStringLiteral("1"));
    IniFile(file(QStringLiteral("Kavelto.ini"))).writeString(kLavoro, QStringLiteral("Inizio"), QStringLiteral("  "));
    EXPECT_EQ(shown(QStringLiteral("lavoro"))->txtInizio->text(), QStringLiteral("1"));
    EXPECT_FALSE(shown(QStringLiteral("preventivi"))->txtInizio->text().isEmpty());
}

TEST_F(NumerazioneDocTest, FieldEntry) {
    auto d = shown(QStringLiteral("lavoro"));
    EXPECT_TRUE(kvtest::focused(d->txtInizio));
    EXPECT_TRUE(d->effInizio->isVisible());
    // Digits only (no comma), at most five typed.
    d->txtInizio->selectAll();
    QTest::keyClicks(d->txtInizio, QStringLiteral("1,a2-3456789"));
    EXPECT_EQ(d->txtInizio->text(), QStringLiteral("12345"));

    const struct {
        const char* text;
        const char* left;
    } cases[] = {
        {"", "1"}, {"   ", "1"}, {"0", "0"}, {"007", "7"}, {"12,6", "13"}, {"abc", "1"},
    };
    for (const auto& c : cases) {
        d->txtInizio->setFocus();
        d->txtInizio->setText(QString::fromLatin1(c.text));  // as pasted
        QTest::keyClick(d->txtInizio, Qt::Key_Tab);
        EXPECT_EQ(d->txtInizio->text(), QString::fromLatin1(c.left)) << c.text;
        EXPECT_FALSE(d->effInizio->isVisible());
    }

    // Enter moves to "Applica e chiudi"; a second Enter presses it.
    d->txtInizio->setFocus();
    d->txtInizio->setText(QStringLiteral("0"));
    QTest::keyClick(d->txtInizio, Qt::Key_Return);
    EXPECT_TRUE(kvtest::focused(d->btnApplica));
    QTest::keyClick(d->btnApplica, Qt::Key_Return);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(inizio(kLavoro), QStringLiteral("0"));
}

TEST_F(NumerazioneDocTest, ALongerStoredValueIsNotCut) {
    IniFile(file(QStringLiteral("Kavelto.ini"))).writeString(kDdt, QStringLiteral("Inizio"), QStringLiteral("1234567"));
    auto d = shown(QStringLiteral("ddt"));
    EXPECT_EQ(d->txtInizio->text(), QStringLiteral("1234567"));
    d->txtInizio->end(false);
    QTest::keyClick(d->txtInizio, Qt::Key_8);  // cannot grow
    EXPECT_EQ(d->txtInizio->text(), QStringLiteral("1234567"));
    QTest::keyClick(d->txtInizio, Qt::Key_Backspace);  // can shrink
    EXPECT_EQ(d->txtInizio->text(), QStringLiteral("123456"));
}

TEST_F(NumerazioneDocTest, AnnullaAndWriteFailures) {
    const QByteArray before = bytes();
    auto d = shown(QStringLiteral("preventivi"));
    d->txtInizio->setText(QStringLiteral("99"));
    QTest::mouseClick(d->btnAnnulla, Qt::LeftButton);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(bytes(), before);

    auto f = shown(QStringLiteral("preventivi"));
    f->txtInizio->setText(QStringLiteral("99"));
    setSaveFileFault([](const QString&) { return false; });
    QTest::mouseClick(f->btnApplica, Qt::LeftButton);
    EXPECT_EQ(messages.last(), saveFailedText(QString::fromUtf8("Attenzione: non \u00e8 stato possibile salvare "
                                                                "l'inizio della numerazione nel file \"Kavelto.ini\"."),
                                              file(QStringLiteral("Kavelto.ini"))));
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(bytes(), before);
}

// Only a whole number from 0 to the largest start value leaves the field; any other
// pasted value becomes "1", and "Applica e chiudi" stores the value as it left.
TEST_F(NumerazioneDocTest, OnlyStartValuesFromZeroToTheLargestAreKept) {
    EXPECT_EQ(NumerazioneDoc::maxInizio(), 2147483647);
    const struct {
        const char* pasted;
        const char* left;
    } cases[] = {
        {"-5", "1"},         {"-1", "1"},          {"-0,4", "0"},         {"2147483647", "2147483647"},
        {"2147483648", "1"}, {"99999999999", "1"}, {"1e9", "1000000000"}, {"-1e20", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pasted);
        auto d = shown(QStringLiteral("lavoro"));
        d->txtInizio->setText(QString::fromLatin1(c.pasted));
        QTest::keyClick(d->txtInizio, Qt::Key_Tab);
        EXPECT_EQ(d->txtInizio->text(), QString::fromLatin1(c.left));
        d->txtInizio->setFocus();
        d->txtInizio->setText(QString::fromLatin1(c.pasted));
        QTest::mouseClick(d->btnApplica, Qt::LeftButton);
        EXPECT_EQ(inizio(kLavoro), QString::fromLatin1(c.left));
    }
    EXPECT_TRUE(messages.shown.empty());
}
