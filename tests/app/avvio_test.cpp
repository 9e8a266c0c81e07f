#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QUrlQuery>

#include "app/avvio.h"
#include "app/help_texts.h"
#include "app/menupreventivi.h"
#include "dialogs/guida.h"
#include "dialogs/info.h"
#include "dialogs/splash.h"
#include "support/test_support.h"
#include "support/user_actions.h"
#include "ui/forms.h"
#include "ui/link_label.h"
#include "ui/picture_button.h"
#include "ui/section_form.h"

using namespace kv;
using kvtest::UiTest;

namespace {

// A section form standing in for one that a tile shows.
class AvvioTestSection : public SectionForm {
    Q_OBJECT
public:
    AvvioTestSection() { setObjectName(QStringLiteral("frmTestSection")); }
};

struct TileRow {
    const char* tile;
    const char* button;
    const char* shows;  // the form shown, or nullptr for a section not available yet
};
const TileRow kTiles[TfrmAvvio::kSections] = {
    {"imgClienti", "btnClienti", "frmClienti"},
    {"imgAutomezzi", "btnAutomezzi", "frmFlotta"},
    {"imgLavoro", "btnLavoro", "frmMenuLavoro"},
    {"imgFornitori", "btnFornitori", "frmFornitori"},
    {"imgAutoricambi", "btnAutoricambi", "frmMagazzino"},
    {"imgAttrezzature", "btnAttrezzature", "frmAttrezzature"},
    {"imgInventario", "btnInventario", "frmMenuRiepilogo"},
    {"imgScadenzario", "btnScadenzario", "frmScadenzario"},
    {"imgFatture", "btnFatture", "frmMenuFattureXML"},
    {"imgPreventivi", "btnPreventivi", "frmMenuPreventivi"},
};

class AvvioTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        menu = Forms::get<TfrmAvvio>();
        menu->show();
    }
    // What a click left on screen: the message shown, or the form that took the
    // menu's place.
    QString outcome() {
        kvtest::settle();
        if (!messages.shown.empty()) {
            EXPECT_TRUE(menu->isVisible());
            EXPECT_EQ(messages.shown.back().kind, Messages::Kind::Information);
            const QString text = messages.last();
            messages.clear();
            return text;
        }
        EXPECT_FALSE(menu->isVisible());
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w != menu) return w->objectName();
        return QString();
    }
    void backToMenu() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w != menu) w->close();
        ASSERT_TRUE(menu->isVisible());
    }
    TfrmAvvio* menu = nullptr;
};

}  // namespace

TEST_F(AvvioTest, EveryTileAndItsButtonPictureRunTheSameCommand) {
    for (int i = 0; i < TfrmAvvio::kSections; ++i) {
        SCOPED_TRACE(kTiles[i].tile);
        PictureButton* tile = menu->tiles[i];
        PictureButton* button = menu->buttons[i];
        EXPECT_EQ(tile->objectName(), QLatin1String(kTiles[i].tile));
        EXPECT_EQ(button->objectName(), QLatin1String(kTiles[i].button));
        EXPECT_EQ(tile->size(), QSize(176, 160));
        EXPECT_EQ(button->size(), QSize(180, 36));

        QTest::mouseClick(tile, Qt::LeftButton);
        const QString byTile = outcome();
        backToMenu();
        QTest::mouseClick(button, Qt::LeftButton);
        const QString byButton = outcome();
        backToMenu();
        EXPECT_EQ(byTile, byButton);
        // The sections of this version show their form; the others say they are not available yet.
        EXPECT_EQ(byTile, kTiles[i].shows ? QLatin1String(kTiles[i].shows) : TfrmAvvio::notAvailableText());
    }
    EXPECT_EQ(quitRequests, 0);
    EXPECT_EQ(modal.unexpected, 0);
}

TEST_F(AvvioTest, SectionNotAvailableKeepsTheMenu) {
    // Every tile opens its section today; a tile without one says so.
    menu->setSectionTarget(QStringLiteral("imgScadenzario"), nullptr);
    QTest::mouseClick(menu->findChild<PictureButton*>(QStringLiteral("imgScadenzario")), Qt::LeftButton);
    EXPECT_EQ(messages.texts(),
              QStringList{QString::fromUtf8(
                  "La sezione richiesta non \u00e8 ancora disponibile in questa versione di Kavelto.")});
    EXPECT_TRUE(menu->isVisible());
}

TEST_F(AvvioTest, TileWithATargetHidesTheMenuAndShowsTheForm) {
    menu->setSectionTarget(QStringLiteral("imgLavoro"), [] { Forms::get<AvvioTestSection>()->show(); });
    for (const char* name : {"imgLavoro", "btnLavoro"}) {
        SCOPED_TRACE(name);
        QTest::mouseClick(menu->findChild<PictureButton*>(QLatin1String(name)), Qt::LeftButton);
        auto* section = Forms::existing<AvvioTestSection>();
        ASSERT_TRUE(section);
        EXPECT_TRUE(section->isVisible());
        EXPECT_FALSE(menu->isVisible());
        // Closing the section brings the main menu back.
        section->close();
        EXPECT_FALSE(section->isVisible());
        EXPECT_TRUE(menu->isVisible());
    }
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(AvvioTest, TheMenuHasNoHints) {
    // Pictures only: no tooltip on any tile, button picture or icon.
    for (QWidget* w : menu->findChildren<QWidget*>())
        EXPECT_TRUE(w->toolTip().isEmpty()) << w->objectName().toStdString();
}

TEST_F(AvvioTest, ClosingTheMenuOrTheExitPictureEndsTheProgramWithoutAsking) {
    menu->close();
    EXPECT_EQ(quitRequests, 1);
    menu->show();
    QTest::mouseClick(menu->imgEsci, Qt::LeftButton);
    EXPECT_EQ(quitRequests, 2);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(AvvioTest, GeneralHelpShowsTheManualFromTheTop) {
    QPointer<TfrmGuida> viewer;
    QString title, raw, shown;
    int cursor = -1, scroll = -1;
    kvtest::answerDialog<TfrmGuida>(modal, [&](TfrmGuida* d) {
        viewer = d;
        EXPECT_EQ(viewer->parentWidget(), menu);
        kvtest::settle();
        title = viewer->lblTitolo->text();
        raw = viewer->text();
        shown = viewer->txtGuida->toPlainText();
        cursor = viewer->txtGuida->textCursor().position();
        scroll = viewer->txtGuida->verticalScrollBar()->value();
        EXPECT_TRUE(viewer->txtGuida->isReadOnly());
        QTest::mouseClick(viewer->btnChiudi, Qt::LeftButton);
    });
    QTest::mouseClick(menu->imgGuida, Qt::LeftButton);
    kvtest::settle();
    EXPECT_FALSE(viewer);  // freed when it closed
    EXPECT_TRUE(menu->isVisible());

    EXPECT_EQ(title, QStringLiteral("Uno sguardo a Kavelto 9.0."));
    const QStringList paragraphs = generalHelpParagraphs();
    ASSERT_EQ(paragraphs.size(), 140);
    EXPECT_EQ(raw, paragraphs.join(QLatin1String("\r\n\r\n")));
    EXPECT_FALSE(raw.endsWith(QLatin1Char('\n')));
    // On screen: the first paragraph at the top, exactly one empty line between two.
    EXPECT_EQ(cursor, 0);
    EXPECT_EQ(scroll, 0);
    EXPECT_TRUE(shown.startsWith(paragraphs[0] + QLatin1String("\n\n")));
    EXPECT_EQ(shown.split(QLatin1String("\n\n")), paragraphs);
    EXPECT_FALSE(shown.contains(QLatin1String("\n\n\n")));
    for (const QString& p : paragraphs) EXPECT_FALSE(p.isEmpty() || p.contains(QLatin1Char('\n')));

    EXPECT_EQ(
        paragraphs[137],
        QString::fromUtf8("L'accesso al software \u00e8 protetto da una password aggiornabile dall'utente che pu\u00f2 "
                          "essere cambiata tutte le volte che si desidera. Per il primo accesso al programma, "
                          "bisogna utilizzare la parola chiave \"lucernapolvere\" (scritta senza le virgolette)."));
    // Paragraphs 80 to 98 are the documents' help, word for word.
    EXPECT_EQ(paragraphs.mid(79, 19), documentsHelpParagraphs());
}

TEST_F(AvvioTest, AboutBoxLinkStartsAMessageToSupport) {
    kvtest::answerDialog<TfrmInfo>(modal, [](TfrmInfo* box) {
        EXPECT_EQ(box->windowTitle(), QStringLiteral(" Informazioni su Kavelto 9.0"));
        QTest::mousePress(box->lnkWeb, Qt::LeftButton);
        EXPECT_EQ(box->lnkWeb->color(), QColor(0xFF, 0xA5, 0x00));
        QTest::mouseRelease(box->lnkWeb, Qt::LeftButton);
        EXPECT_EQ(box->lnkWeb->color(), QColor(0x00, 0x00, 0x8B));
        QTest::mouseClick(box->imgEmail, Qt::LeftButton);  // the envelope does the same
        QTest::mouseClick(box->btnChiudi, Qt::LeftButton);
    });
    QTest::mouseClick(menu->imgInfo, Qt::LeftButton);
    EXPECT_EQ(modal.opened, QStringList{QStringLiteral("kv::TfrmInfo")});
    ASSERT_EQ(shell.opened.size(), 2u);
    EXPECT_EQ(shell.opened[0], shell.opened[1]);
    const QUrl& mail = shell.opened[0];
    EXPECT_EQ(mail.scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(mail.path(), QStringLiteral("assistenza@kavelto.example"));
    const QUrlQuery query(mail);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
              QStringLiteral("Software Kavelto 9.0"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded),
              QStringLiteral("Salve, desidererei avere le seguenti informazioni sul software in oggetto:"));
    EXPECT_TRUE(menu->isVisible());
}

TEST_F(AvvioTest, CreditsBoxAndBannerOpenTheWebSite) {
    kvtest::answerDialog<TfrmSplash>(modal, [](TfrmSplash* box) {
        EXPECT_TRUE(box->windowTitle().startsWith(QStringLiteral(" Kavelto 9.0")));
        QTest::mouseClick(box->lnkWeb, Qt::LeftButton);
        QTest::mouseClick(box->btnChiudi, Qt::LeftButton);
    });
    QTest::mouseClick(menu->imgCrediti, Qt::LeftButton);
    QTest::mouseClick(menu->imgSito, Qt::LeftButton);
    EXPECT_EQ(modal.opened, QStringList{QStringLiteral("kv::TfrmSplash")});
    const QUrl site(QStringLiteral("https://www.kavelto.example"));
    EXPECT_EQ(shell.opened, (std::vector<QUrl>{site, site}));
}

#include "avvio_test.moc"
