#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/avvio.h"
#include "dialogs/guida.h"
#include "ui/picture_button.h"
#include "support/test_support.h"
#include "support/user_actions.h"
#include "ui/forms.h"
#include "workcards/lavoro.h"
#include "workcards/menulavoro.h"
#include "workcards/menurieplavoro.h"

using namespace kv;
using kvtest::UiTest;

namespace {

const QString kYearWarning = QStringLiteral("Attenzione: indicare l'anno solare utilizzando quattro cifre.");

class MenuLavoroTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        menu = Forms::get<TfrmMenuLavoro>();
        menu->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    }
    void retype(QLineEdit* e, const QString& text) {
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, text);
    }
    TfrmMenuLavoro* menu = nullptr;
};

}  // namespace

TEST_F(MenuLavoroTest, ShowsTheCurrentYearAndTheMainMenuToken) {
    EXPECT_EQ(menu->windowTitle(), QStringLiteral(" Kavelto 9.0 - Emissione Schede di Lavoro"));
    EXPECT_EQ(menu->txtAnnoLavoro->text(), QStringLiteral("2026"));
    EXPECT_EQ(menu->txtAnnoRiepLavoro->text(), QStringLiteral("2026"));
    EXPECT_EQ(menu->lblMemory->text(), QStringLiteral("avvio"));
    EXPECT_TRUE(kvtest::focused(menu->txtAnnoLavoro));
}

TEST_F(MenuLavoroTest, YearFieldsAcceptFourDigitsOnly) {
    retype(menu->txtAnnoLavoro, QStringLiteral("2a0-2.5 7"));
    EXPECT_EQ(menu->txtAnnoLavoro->text(), QStringLiteral("2025"));
    // Enter only moves to the command.
    QTest::keyClick(menu->txtAnnoLavoro, Qt::Key_Return);
    EXPECT_TRUE(kvtest::focused(menu->btnApriLavoro));
    EXPECT_TRUE(menu->isVisible());
    retype(menu->txtAnnoRiepLavoro, QStringLiteral("19"));
    QTest::keyClick(menu->txtAnnoRiepLavoro, Qt::Key_Return);
    EXPECT_TRUE(kvtest::focused(menu->btnApriRiepLavoro));
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(MenuLavoroTest, OpenRefusesAYearOfOtherThanFourDigits) {
    // Typed short, pasted with letters or blanks: the command itself checks.
    for (const char* year : {"202", "", "20a4", " 202", "202 "}) {
        SCOPED_TRACE(year);
        messages.clear();
        menu->txtAnnoLavoro->setText(QString::fromLatin1(year));
        menu->btnApriLavoro->setFocus();
        QTest::mouseClick(menu->btnApriLavoro, Qt::LeftButton);
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].kind, Messages::Kind::Warning);
        EXPECT_EQ(messages.shown[0].text, kYearWarning);
        EXPECT_TRUE(kvtest::focused(menu->txtAnnoLavoro));
        EXPECT_TRUE(menu->isVisible());
        EXPECT_EQ(menu->lblMemory->text(), QStringLiteral("avvio"));
    }
    EXPECT_EQ(Forms::existing<TfrmLavoro>(), nullptr);
    messages.clear();
    menu->txtAnnoRiepLavoro->setText(QStringLiteral("123"));
    QTest::mouseClick(menu->btnApriRiepLavoro, Qt::LeftButton);
    EXPECT_EQ(messages.texts(), QStringList{kYearWarning});
    EXPECT_TRUE(kvtest::focused(menu->txtAnnoRiepLavoro));
}

TEST_F(MenuLavoroTest, OpenWritesTheArchiveIntoTheWorkCardAndShowsIt) {
    // The two years are independent: only the archive year counts here.
    retype(menu->txtAnnoRiepLavoro, QStringLiteral("1"));
    retype(menu->txtAnnoLavoro, QStringLiteral("0000"));
    QTest::mouseClick(menu->btnApriLavoro, Qt::LeftButton);
    EXPECT_TRUE(messages.shown.empty());
    TfrmLavoro* card = Forms::existing<TfrmLavoro>();
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->isVisible());
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(menu->lblMemory->text(), QStringLiteral("lavoro"));
    EXPECT_EQ(card->lblFile->text(), file(QStringLiteral("0000.lav")));
    EXPECT_EQ(card->lblAnno->text(), QStringLiteral("0000"));
    EXPECT_EQ(card->windowTitle(), QStringLiteral(" Kavelto 9.0 - Archivio Schede di Lavoro anno 0000"));
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("0000.lav"))));  // the menu creates no archive

    // Back in the menu later, the current year is shown again.
    card->close();
    menu->show();
    EXPECT_EQ(menu->txtAnnoLavoro->text(), QStringLiteral("2026"));
    EXPECT_EQ(menu->txtAnnoRiepLavoro->text(), QStringLiteral("2026"));
    EXPECT_EQ(menu->lblMemory->text(), QStringLiteral("avvio"));
}

TEST_F(MenuLavoroTest, EnterOnTheCommandReachedByEnterRunsIt) {
    retype(menu->txtAnnoLavoro, QStringLiteral("2025"));
    QTest::keyClick(menu->txtAnnoLavoro, Qt::Key_Return);
    ASSERT_TRUE(kvtest::focused(menu->btnApriLavoro));
    QTest::keyClick(menu->btnApriLavoro, Qt::Key_Return);
    TfrmLavoro* card = Forms::existing<TfrmLavoro>();
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->isVisible());
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(card->lblFile->text(), file(QStringLiteral("2025.lav")));
}

TEST_F(MenuLavoroTest, LeavingWithoutChoosingShowsTheMainMenu) {
    QTest::mouseClick(menu->imgEsci, Qt::LeftButton);
    EXPECT_FALSE(menu->isVisible());
    ASSERT_NE(Forms::existing<TfrmAvvio>(), nullptr);
    EXPECT_TRUE(Forms::existing<TfrmAvvio>()->isVisible());
    EXPECT_EQ(Forms::existing<TfrmLavoro>(), nullptr);
    EXPECT_EQ(quitRequests, 0);
}

TEST_F(MenuLavoroTest, HelpShowsTheWorkCardGuide) {
    QString title, text;
    modal.scripts.push_back(kvtest::readHelp(title, text));
    QTest::mouseClick(menu->imgGuida, Qt::LeftButton);
    EXPECT_EQ(modal.opened, QStringList{QStringLiteral("kv::TfrmGuida")});
    EXPECT_EQ(title, QStringLiteral("Emissione Schede di Lavoro."));
    EXPECT_TRUE(menu->isVisible());
}

TEST_F(MenuLavoroTest, SummaryChecksItsOwnYear) {
    retype(menu->txtAnnoLavoro, QStringLiteral("1"));
    retype(menu->txtAnnoRiepLavoro, QStringLiteral("2025"));
    QTest::mouseClick(menu->btnApriRiepLavoro, Qt::LeftButton);
    // The summary menu of that year takes the menu's place.
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_FALSE(menu->isVisible());
    ASSERT_NE(Forms::existing<TfrmMenuRiepLavoro>(), nullptr);
    EXPECT_TRUE(Forms::existing<TfrmMenuRiepLavoro>()->isVisible());
    EXPECT_EQ(Forms::existing<TfrmMenuRiepLavoro>()->lblFile->text(), file(QStringLiteral("2025.lav")));
    EXPECT_EQ(Forms::existing<TfrmLavoro>(), nullptr);
}

TEST_F(MenuLavoroTest, LaidOutAsTheOtherMenusAPanelCentredOnTheWindow) {
    EXPECT_TRUE(menu->windowState() & Qt::WindowMaximized);
    menu->setWindowState(Qt::WindowNoState);
    menu->resize(1366, 740);
    kvtest::settle();
    auto* panel = menu->findChild<QWidget*>(QStringLiteral("panContainer"));
    ASSERT_NE(panel, nullptr);
    EXPECT_LE((panel->geometry().center() - menu->rect().center()).manhattanLength(), 2);
    // Every command on the panel, each year beside its "Apri", nothing outside.
    for (QWidget* w : std::initializer_list<QWidget*>{menu->txtAnnoLavoro, menu->btnApriLavoro, menu->txtAnnoRiepLavoro,
                                                      menu->btnApriRiepLavoro, menu->imgGuida, menu->imgEsci}) {
        SCOPED_TRACE(w->objectName().toStdString());
        EXPECT_TRUE(panel->isAncestorOf(w));
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(panel->rect().contains(QRect(w->mapTo(panel, QPoint(0, 0)), w->size())));
    }
    EXPECT_EQ(menu->txtAnnoLavoro->mapTo(panel, QPoint(0, 0)).y() + menu->txtAnnoLavoro->height() / 2,
              menu->btnApriLavoro->mapTo(panel, QPoint(0, 0)).y() + menu->btnApriLavoro->height() / 2);
    // The year shows whole in a field sized for it.
    EXPECT_GE(menu->txtAnnoLavoro->width(),
              menu->txtAnnoLavoro->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 10);
}
