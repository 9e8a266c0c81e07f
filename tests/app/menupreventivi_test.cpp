#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "app/avvio.h"
#include "app/help_texts.h"
#include "app/menupreventivi.h"
#include "dialogs/guida.h"
#include "support/test_support.h"
#include "ui/forms.h"
#include "ui/picture_button.h"
#include "ui/section_form.h"

using namespace kv;
using kvtest::UiTest;

namespace {

// A document form standing in for one that the menu shows.
class MenuPreventiviTestDocument : public SectionForm {
    Q_OBJECT
public:
    MenuPreventiviTestDocument() { setObjectName(QStringLiteral("frmTestDocument")); }
};

struct ButtonRow {
    const char* button;
    const char* token;
    const char* caption;
};
const ButtonRow kButtons[] = {
    {"btnPreventivi", "preventivi", "Preventivi 50 voci (esportabili in fattura)"},
    {"btnPreventiviBrevi", "preventivi_pb", "Preventivi 30 voci"},
    {"btnDDT", "ddt", "DDT 50 voci (esportabili in fattura)"},
    {"btnDDTBrevi", "ddt_pb", "DDT 30 voci"},
};

class MenuPreventiviTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        avvio = Forms::get<TfrmAvvio>();
        avvio->show();
        QTest::mouseClick(avvio->findChild<PictureButton*>(QStringLiteral("imgPreventivi")), Qt::LeftButton);
        menu = Forms::existing<TfrmMenuPreventivi>();
        ASSERT_TRUE(menu && menu->isVisible());
        ASSERT_FALSE(avvio->isVisible());
    }
    QPushButton* button(const char* name) { return menu->findChild<QPushButton*>(QLatin1String(name)); }
    // Every document token shows the test document and notes which one it was.
    void giveEveryDocumentAForm() {
        for (const ButtonRow& b : kButtons) {
            const QString token = QLatin1String(b.token);
            menu->setTarget(token, [this, token] {
                shownFor << token;
                Forms::get<MenuPreventiviTestDocument>()->show();
            });
        }
    }
    TfrmAvvio* avvio = nullptr;
    TfrmMenuPreventivi* menu = nullptr;
    QStringList shownFor;
};

}  // namespace

TEST_F(MenuPreventiviTest, EveryDocumentButtonOpensItsForm) {
    EXPECT_EQ(menu->windowTitle(), QStringLiteral(" Kavelto 9.0 - Preventivi e DDT"));
    EXPECT_EQ(menu->lblMemory->text(), QStringLiteral("avvio"));
    EXPECT_FALSE(menu->lblMemory->isVisible());
    for (const ButtonRow& b : kButtons) {
        SCOPED_TRACE(b.button);
        ASSERT_TRUE(button(b.button));
        EXPECT_EQ(button(b.button)->text(), QLatin1String(b.caption));
    }
    // The 30-line documents have their forms (tests/shortdocs_form): no button says
    // "not available" any more.
    for (const char* name : {"btnPreventiviBrevi", "btnDDTBrevi"}) {
        SCOPED_TRACE(name);
        avvio->show();
        QTest::mouseClick(avvio->findChild<PictureButton*>(QStringLiteral("imgPreventivi")), Qt::LeftButton);
        ASSERT_TRUE(menu->isVisible());
        QTest::mouseClick(button(name), Qt::LeftButton);
        EXPECT_TRUE(messages.shown.empty());
        EXPECT_FALSE(menu->isVisible());
        QStringList shown;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) shown << w->objectName();
        EXPECT_TRUE(shown.contains(QString::fromLatin1(name).replace("btn", "frm"))) << shown.join(' ').toStdString();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w != avvio) w->close();
    }
}

TEST_F(MenuPreventiviTest, EachButtonSetsItsTokenAndHandsOver) {
    giveEveryDocumentAForm();
    for (const ButtonRow& b : kButtons) {
        SCOPED_TRACE(b.button);
        shownFor.clear();
        QTest::mouseClick(button(b.button), Qt::LeftButton);
        EXPECT_EQ(menu->lblMemory->text(), QLatin1String(b.token));
        EXPECT_EQ(shownFor, QStringList{QLatin1String(b.token)});
        EXPECT_FALSE(menu->isVisible());
        EXPECT_FALSE(avvio->isVisible());
        // A document form opened from here goes back to the main menu, not to this menu.
        Forms::existing<MenuPreventiviTestDocument>()->close();
        EXPECT_TRUE(avvio->isVisible());
        EXPECT_FALSE(menu->isVisible());
        menu->show();
        avvio->hide();
    }
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(MenuPreventiviTest, ExitPictureAndWindowCloseReturnToTheMainMenu) {
    QTest::mouseClick(menu->imgEsci, Qt::LeftButton);
    EXPECT_TRUE(avvio->isVisible());
    EXPECT_FALSE(menu->isVisible());

    QTest::mouseClick(avvio->findChild<PictureButton*>(QStringLiteral("btnPreventivi")), Qt::LeftButton);
    ASSERT_TRUE(menu->isVisible());
    menu->close();
    EXPECT_TRUE(avvio->isVisible());
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(quitRequests, 0);
}

TEST_F(MenuPreventiviTest, EveryShowingResetsTheToken) {
    giveEveryDocumentAForm();
    QTest::mouseClick(button("btnDDTBrevi"), Qt::LeftButton);
    EXPECT_EQ(shownFor, QStringList{QStringLiteral("ddt_pb")});
    Forms::existing<MenuPreventiviTestDocument>()->close();
    ASSERT_TRUE(avvio->isVisible());

    QTest::mouseClick(avvio->findChild<PictureButton*>(QStringLiteral("imgPreventivi")), Qt::LeftButton);
    EXPECT_EQ(menu->lblMemory->text(), QStringLiteral("avvio"));
    QTest::mouseClick(menu->imgEsci, Qt::LeftButton);
    EXPECT_TRUE(avvio->isVisible());
    EXPECT_FALSE(Forms::existing<MenuPreventiviTestDocument>()->isVisible());
    EXPECT_EQ(shownFor, QStringList{QStringLiteral("ddt_pb")});
}

TEST_F(MenuPreventiviTest, ButtonsInTabOrder) {
    EXPECT_EQ(button("btnPreventivi")->nextInFocusChain(), button("btnPreventiviBrevi"));
    EXPECT_EQ(button("btnPreventiviBrevi")->nextInFocusChain(), button("btnDDT"));
    EXPECT_EQ(button("btnDDT")->nextInFocusChain(), button("btnDDTBrevi"));
}

TEST_F(MenuPreventiviTest, HelpShowsTheDocumentsParagraphs) {
    QString title, raw;
    modal.scripts.push_back([&](QDialog* d) {
        auto* viewer = qobject_cast<TfrmGuida*>(d);
        EXPECT_TRUE(viewer);
        if (!viewer) return 0;
        EXPECT_EQ(viewer->parentWidget(), menu);
        title = viewer->lblTitolo->text();
        raw = viewer->text();
        return 1;
    });
    QTest::mouseClick(menu->imgGuida, Qt::LeftButton);
    EXPECT_EQ(title, QStringLiteral("Emissione di preventivi e DDT."));
    const QStringList paragraphs = raw.split(QLatin1String("\r\n\r\n"));
    ASSERT_EQ(paragraphs.size(), 19);
    EXPECT_EQ(
        paragraphs.first(),
        QString::fromUtf8(
            "Kavelto 9.0 mette a disposizione due applicazioni, ossia l'Archivio Preventivi e l'Archivio DDT, per "
            "la compilazione e la stampa di preventivi e di documenti di trasporto (DDT). Tali documenti sono "
            "disponibili in due diversi formati: il primo consente di inserire fino a cinquanta voci su due pagine "
            "di un foglio A4, mentre il secondo occupa una sola pagina ma pu\u00f2 contenere fino a trenta voci. La "
            "compilazione dei documenti \u00e8 facilitata dalla possibilit\u00e0 di importare gli articoli presenti "
            "nel magazzino dei ricambi auto effettuando, se si desidera, l'aggiornamento della giacenza. Le "
            "informazioni riguardanti la propria Ditta sono salvate in automatico alla chiusura della schermata di "
            "lavoro."));
    EXPECT_EQ(paragraphs.last(), QStringLiteral("Gli estremi dei DDT possono essere esportati in un file di Excel."));
    EXPECT_EQ(paragraphs, generalHelpParagraphs().mid(79, 19));
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->lblMemory->text(), QStringLiteral("avvio"));
}

#include "menupreventivi_test.moc"
