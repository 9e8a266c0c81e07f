#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "app/avvio.h"
#include "app/menufatturexml.h"
#include "einvoice/fatturexml.h"
#include "einvoice/menuriepcosti.h"
#include "einvoice/statistiche.h"
#include "dialogs/aliquoteiva.h"
#include "dialogs/fatture_help.h"
#include "dialogs/guida.h"
#include "support/test_support.h"
#include "support/user_actions.h"
#include "ui/forms.h"
#include "ui/link_label.h"
#include "ui/picture_button.h"
#include "ui/section_form.h"

using namespace kv;
using kvtest::UiTest;

namespace {

// A form standing in for one that the menu shows.
class MenuFattureTestForm : public SectionForm {
    Q_OBJECT
public:
    MenuFattureTestForm() { setObjectName(QStringLiteral("frmTestForm")); }
};

class MenuFattureXMLTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        avvio = Forms::get<TfrmAvvio>();
        avvio->show();
        QTest::mouseClick(avvio->findChild<PictureButton*>(QStringLiteral("imgFatture")), Qt::LeftButton);
        menu = Forms::existing<TfrmMenuFattureXML>();
        ASSERT_TRUE(menu && menu->isVisible());
        ASSERT_FALSE(avvio->isVisible());
    }
    // Every form token shows the test form and notes which one it was.
    void giveEveryTokenAForm() {
        for (const char* t : {"fatture", "riepilogo", "statistiche"}) {
            const QString token = QLatin1String(t);
            menu->setTarget(token, [this, token] {
                shownFor << token;
                Forms::get<MenuFattureTestForm>()->show();
            });
        }
    }
    void backToMenu() {
        Forms::existing<MenuFattureTestForm>()->close();
        ASSERT_TRUE(avvio->isVisible());  // the forms go back to the main menu
        ASSERT_FALSE(menu->isVisible());
        QTest::mouseClick(avvio->findChild<PictureButton*>(QStringLiteral("btnFatture")), Qt::LeftButton);
        ASSERT_TRUE(menu->isVisible());
    }
    TfrmAvvio* avvio = nullptr;
    TfrmMenuFattureXML* menu = nullptr;
    QStringList shownFor;
};

}  // namespace

TEST_F(MenuFattureXMLTest, TheMenuShowsItsCommands) {
    EXPECT_EQ(menu->windowTitle(), QStringLiteral(" Kavelto 9.0 - Gestione Fatture XML"));
    EXPECT_EQ(menu->lblMemory->text(), QStringLiteral("avvio"));
    EXPECT_FALSE(menu->lblMemory->isVisible());
    EXPECT_EQ(menu->btnFatture->text(), QStringLiteral("CREA / MODIFICA FATTURA ELETTRONICA"));
    EXPECT_EQ(menu->btnRiepilogo->text(), QStringLiteral("MOSTRA RIEPILOGO INCASSI PERCEPITI"));
    EXPECT_EQ(menu->lnkWeb->text(), QStringLiteral("Impostazione aliquote IVA"));
    EXPECT_EQ(menu->lnkStatistiche->text(), QStringLiteral("Grafici statistici fatturato"));
}

TEST_F(MenuFattureXMLTest, TheSummaryAndStatisticsCommandsOpenTheirForms) {
    const struct {
        QWidget* control;
        std::function<QWidget*()> form;
    } cases[] = {
        {menu->btnRiepilogo, [] { return Forms::existing<TfrmMenuRiepCosti>(); }},
        {menu->lnkStatistiche, [] { return Forms::existing<TfrmStatistiche>(); }},
        {menu->imgStatistiche, [] { return Forms::existing<TfrmStatistiche>(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control->objectName().toStdString());
        QTest::mouseClick(c.control, Qt::LeftButton);
        QWidget* form = c.form();
        ASSERT_NE(form, nullptr);
        EXPECT_TRUE(form->isVisible());
        EXPECT_FALSE(menu->isVisible());
        // The form goes back to the main menu, not to this menu.
        form->close();
        EXPECT_TRUE(avvio->isVisible());
        EXPECT_FALSE(menu->isVisible());
        QTest::mouseClick(avvio->findChild<PictureButton*>(QStringLiteral("btnFatture")), Qt::LeftButton);
        ASSERT_TRUE(menu->isVisible());
    }
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(MenuFattureXMLTest, TheInvoiceCommandOpensTheInvoiceForm) {
    QTest::mouseClick(menu->btnFatture, Qt::LeftButton);
    auto* invoice = Forms::existing<TfrmFattureXML>();
    ASSERT_NE(invoice, nullptr);
    EXPECT_TRUE(invoice->isVisible());
    EXPECT_FALSE(menu->isVisible());
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(MenuFattureXMLTest, EachCommandSetsItsTokenAndHandsOver) {
    giveEveryTokenAForm();
    const struct {
        QWidget* control;
        const char* token;
    } cases[] = {
        {menu->btnFatture, "fatture"},
        {menu->btnRiepilogo, "riepilogo"},
        {menu->lnkStatistiche, "statistiche"},
        {menu->imgStatistiche, "statistiche"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control->objectName().toStdString());
        shownFor.clear();
        QTest::mouseClick(c.control, Qt::LeftButton);
        EXPECT_EQ(menu->lblMemory->text(), QLatin1String(c.token));
        EXPECT_EQ(shownFor, QStringList{QLatin1String(c.token)});
        EXPECT_FALSE(menu->isVisible());
        EXPECT_FALSE(avvio->isVisible());
        backToMenu();
        EXPECT_EQ(menu->lblMemory->text(), QStringLiteral("avvio"));  // every showing resets it
    }
    EXPECT_EQ(menu->lnkStatistiche->color(), LinkLabel::normalColor());
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(MenuFattureXMLTest, ExitPictureAndWindowCloseReturnToTheMainMenu) {
    giveEveryTokenAForm();
    QTest::mouseClick(menu->imgEsci, Qt::LeftButton);
    EXPECT_TRUE(avvio->isVisible());
    EXPECT_FALSE(menu->isVisible());

    QTest::mouseClick(avvio->findChild<PictureButton*>(QStringLiteral("imgFatture")), Qt::LeftButton);
    ASSERT_TRUE(menu->isVisible());
    menu->close();
    EXPECT_TRUE(avvio->isVisible());
    EXPECT_FALSE(menu->isVisible());
    EXPECT_TRUE(shownFor.isEmpty());
    EXPECT_EQ(quitRequests, 0);
}

TEST_F(MenuFattureXMLTest, TheVatLinkAndItsPictureOpenTheRatesAndKeepTheMenu) {
    for (QWidget* w : {static_cast<QWidget*>(menu->lnkWeb), static_cast<QWidget*>(menu->imgEmail)}) {
        SCOPED_TRACE(w->objectName().toStdString());
        kvtest::answerDialog<TfrmAliquoteIva>(modal, [this](TfrmAliquoteIva* d) {
            EXPECT_EQ(d->parentWidget(), menu);
            d->reject();
        });
        QTest::mouseClick(w, Qt::LeftButton);
        EXPECT_TRUE(modal.scripts.empty());
        EXPECT_TRUE(menu->isVisible());
        EXPECT_EQ(menu->lblMemory->text(), QStringLiteral("avvio"));
        EXPECT_EQ(menu->lnkWeb->color(), LinkLabel::normalColor());
    }
    QTest::mouseClick(menu->imgEsci, Qt::LeftButton);
    EXPECT_TRUE(avvio->isVisible());
    EXPECT_EQ(modal.unexpected, 0);
}

TEST_F(MenuFattureXMLTest, PressingAPictureColoursItsLinkUntilReleased) {
    const struct {
        PictureButton* picture;
        LinkLabel* link;
        LinkLabel* other;
    } cases[] = {{menu->imgEmail, menu->lnkWeb, menu->lnkStatistiche},
                 {menu->imgStatistiche, menu->lnkStatistiche, menu->lnkWeb}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture->objectName().toStdString());
        QTest::mousePress(c.picture, Qt::LeftButton);
        EXPECT_EQ(c.link->color(), LinkLabel::pressedColor());
        EXPECT_EQ(c.other->color(), LinkLabel::normalColor());
        // Released away from the picture: no command, the link turns dark blue again.
        QTest::mouseRelease(c.picture, Qt::LeftButton, {}, QPoint(-5, -5));
        EXPECT_EQ(c.link->color(), LinkLabel::normalColor());
    }
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(modal.unexpected, 0);
}

TEST_F(MenuFattureXMLTest, HelpShowsTheSectionsText) {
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
    EXPECT_EQ(title, QStringLiteral("Applicazione Gestione Fatture XML."));
    const QStringList paragraphs = raw.split(QLatin1String("\r\n\r\n"));
    EXPECT_EQ(paragraphs.size(), 37);
    EXPECT_EQ(paragraphs, fattureHelpParagraphs());
    EXPECT_FALSE(raw.startsWith(QLatin1String("\r\n")));
    EXPECT_FALSE(raw.endsWith(QLatin1String("\r\n")));
    // The rules the text quotes, word for word.
    const char* const rules[] = {
        "Ciascuna aliquota deve essere espressa inserendo due decimali dopo la virgola (ad esempio, 22,00).",
        "L'utente pu\u00f2 inserire fino a 50 voci in ciascuna fattura.",
        "Il nome del file \u00e8 generato in automatico e non deve essere modificato.",
        "I campi riservati alla sede del cliente (indirizzo e numero civico, Comune, CAP e sigla provincia) sono a "
        "compilazione obbligatoria.",
        "al codice IBAN, composto da 27 caratteri, va compilato solo se il pagamento \u00e8 eseguito mediante "
        "bonifico bancario.",
        "Per la compilazione dei dettagli del pagamento \u00e8 obbligatorio inserire i dati riguardanti le "
        "condizioni, le modalit\u00e0 e l'importo.",
        "il Progressivo invio composto da cinque caratteri",
        "fino a tre file a ciascuna fattura",
        "costituito da 2 pagine",
        "arrotondando i totali all'euro",
        "ricevuta di recapito",
        "Crea/Modifica Fattura Elettronica",
        "Impostazione aliquote IVA",
        "Partita IVA italiana/ID fiscale estero",
        "Controlla dati inseriti",
        "Trasmetti Fattura Elettronica",
        "Riepilogo incassi percepiti",
        "Mostra riepilogo incassi percepiti",
        "Visualizza riepilogo",
        "Stampa riepilogo",
        "Grafici statistici fatturato",
        "Stampa grafico",
    };
    for (const char* rule : rules) EXPECT_TRUE(raw.contains(QString::fromUtf8(rule))) << rule;
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->lblMemory->text(), QStringLiteral("avvio"));
}

#include "menufatturexml_test.moc"
