#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "dialogs/carta.h"
#include "dialogs/codfisc.h"
#include "dialogs/iban.h"
#include "dialogs/partitaiva.h"
#include "support/test_support.h"

using namespace kv;
using kvtest::UiTest;

namespace {

class CheckDialogsTest : public UiTest {
protected:
    template <class T>
    std::unique_ptr<T> shown() {
        auto d = std::make_unique<T>(&owner);
        d->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(d.get()));
        return d;
    }
    QWidget owner;
};

}  // namespace

TEST_F(CheckDialogsTest, CodFiscTypingAndVerdicts) {
    auto d = shown<TfrmCodFisc>();
    EXPECT_EQ(d->windowTitle(), QStringLiteral(" Controllo codice fiscale"));
    EXPECT_EQ(d->lblTitolo->text(), QStringLiteral("Immettere il codice fiscale e premere il pulsante di controllo."));
    EXPECT_TRUE(kvtest::focused(d->txtCodFisc));

    // Lower case and blanks at both ends disappear while typing; blanks inside stay.
    QTest::keyClicks(d->txtCodFisc, QStringLiteral("  rssmra 80 "));
    EXPECT_EQ(d->txtCodFisc->text(), QStringLiteral("RSSMRA80"));
    d->txtCodFisc->setCursorPosition(6);
    QTest::keyClick(d->txtCodFisc, Qt::Key_Space);
    EXPECT_EQ(d->txtCodFisc->text(), QStringLiteral("RSSMRA 80"));

    // Wrong length: the warning, the focus back in the field, the dialog open.
    QTest::mouseClick(d->btnControlla, Qt::LeftButton);
    EXPECT_EQ(messages.last(), QStringLiteral("Attenzione: il codice fiscale deve essere composto da 16 caratteri "
                                              "alfanumerici."));
    EXPECT_EQ(messages.shown.back().kind, Messages::Kind::Warning);
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(kvtest::focused(d->txtCodFisc));

    // At most 16 characters can be typed.
    d->txtCodFisc->clear();
    QTest::keyClicks(d->txtCodFisc, QStringLiteral("rssmra80a01h501uXYZ"));
    EXPECT_EQ(d->txtCodFisc->text(), QStringLiteral("RSSMRA80A01H501U"));

    // Enter moves to "Controlla", a second Enter presses it.
    QTest::keyClick(d->txtCodFisc, Qt::Key_Return);
    EXPECT_TRUE(kvtest::focused(d->btnControlla));
    QTest::keyClick(d->btnControlla, Qt::Key_Return);
    EXPECT_EQ(messages.last(), QString::fromUtf8("Il codice fiscale digitato \u00e8 VALIDO."));
    EXPECT_EQ(messages.shown.back().kind, Messages::Kind::Information);
    EXPECT_FALSE(d->isVisible());
}

TEST_F(CheckDialogsTest, CodFiscOpenedByTheCaller) {
    // The caller's text, trimmed and pre-filled in lower case, is still checked in capitals.
    modal.scripts.push_back([](QDialog* dlg) {
        auto* d = qobject_cast<TfrmCodFisc*>(dlg);
        EXPECT_EQ(d->txtCodFisc->text(), QStringLiteral("rssmra80a01h501u"));
        d->btnControllaClick();
        return d->result();
    });
    TfrmCodFisc::open(&owner, QStringLiteral("  rssmra80a01h501u "));
    EXPECT_EQ(modal.opened, QStringList{QStringLiteral("kv::TfrmCodFisc")});
    EXPECT_EQ(messages.texts(), QStringList{QString::fromUtf8("Il codice fiscale digitato \u00e8 VALIDO.")});

    // A longer text set by the caller is not cut to 16 characters.
    modal.scripts.push_back([](QDialog* dlg) {
        auto* d = qobject_cast<TfrmCodFisc*>(dlg);
        EXPECT_EQ(d->txtCodFisc->text(), QStringLiteral("RSSMRA80A01H501UX"));
        d->btnControllaClick();
        return d->result();
    });
    TfrmCodFisc::open(&owner, QStringLiteral("RSSMRA80A01H501UX"));
    EXPECT_EQ(messages.last(), QStringLiteral("Attenzione: il codice fiscale deve essere composto da 16 caratteri "
                                              "alfanumerici."));

    // Chiudi closes without a box.
    auto d = shown<TfrmCodFisc>();
    messages.clear();
    QTest::mouseClick(d->btnChiudi, Qt::LeftButton);
    EXPECT_FALSE(d->isVisible());
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(CheckDialogsTest, PartitaIvaAcceptsDigitsOnly) {
    auto d = shown<TfrmPartitaIva>();
    EXPECT_EQ(d->windowTitle(), QStringLiteral(" Controllo partita IVA"));
    QTest::keyClicks(d->txtPartitaIva, QStringLiteral("1a2-3.4 5,678x903"));
    EXPECT_EQ(d->txtPartitaIva->text(), QStringLiteral("12345678903"));
    QTest::keyClick(d->txtPartitaIva, Qt::Key_Backspace);
    QTest::keyClick(d->txtPartitaIva, Qt::Key_Left);
    QTest::keyClick(d->txtPartitaIva, Qt::Key_Delete);
    EXPECT_EQ(d->txtPartitaIva->text(), QStringLiteral("123456789"));
    QTest::keyClicks(d->txtPartitaIva, QStringLiteral("01120"));  // at most 11
    EXPECT_EQ(d->txtPartitaIva->text(), QStringLiteral("12345678901"));

    d->txtPartitaIva->setText(QStringLiteral("1111111120"));
    QTest::mouseClick(d->btnControlla, Qt::LeftButton);
    EXPECT_EQ(messages.last(), QStringLiteral("Attenzione: la partita IVA deve essere composta da 11 caratteri "
                                              "numerici."));
    EXPECT_TRUE(d->isVisible());

    d->txtPartitaIva->setText(QStringLiteral("11111111206"));
    QTest::keyClick(d->txtPartitaIva, Qt::Key_Return);
    EXPECT_TRUE(kvtest::focused(d->btnControlla));
    QTest::mouseClick(d->btnControlla, Qt::LeftButton);
    EXPECT_EQ(messages.last(), QStringLiteral("Il numero di partita IVA digitato risulta VALIDO.\r\n\r\nE' stato "
                                              "rilasciato dall'Ufficio IVA del Comune di Bologna 2."));
    EXPECT_FALSE(d->isVisible());
}

TEST_F(CheckDialogsTest, CartaAndIban) {
    auto c = shown<TfrmCarta>();
    EXPECT_EQ(c->windowTitle(), QStringLiteral(" Controllo carta di credito"));
    QTest::mouseClick(c->btnControlla, Qt::LeftButton);
    EXPECT_EQ(messages.last(), QStringLiteral("Attenzione: immettere il numero di carta di credito prima di premere "
                                              "il pulsante di controllo."));
    EXPECT_TRUE(c->isVisible());
    EXPECT_TRUE(kvtest::focused(c->txtNumero));
    QTest::keyClicks(c->txtNumero, QStringLiteral("4111 1111-1111-1111"));
    EXPECT_EQ(c->txtNumero->text(), QStringLiteral("4111111111111111"));
    QTest::mouseClick(c->btnControlla, Qt::LeftButton);
    EXPECT_EQ(messages.last(), QString::fromUtf8("Il numero di carta di credito 4111111111111111 risulta valido."
                                                 "\r\n\r\nLa carta di credito \u00e8 del tipo Visa."));
    EXPECT_FALSE(c->isVisible());

    auto i = shown<TfrmIban>();
    EXPECT_EQ(i->windowTitle(), QStringLiteral(" Controllo IBAN"));
    QTest::keyClicks(i->txtIban, QStringLiteral(" it60x0542811101000000123456"));
    EXPECT_EQ(i->txtIban->text(), QStringLiteral("IT60X0542811101000000123456"));
    QTest::keyClicks(i->txtIban, QStringLiteral("7"));  // at most 27
    EXPECT_EQ(i->txtIban->text().size(), 27);
    QTest::keyClick(i->txtIban, Qt::Key_Return);
    QTest::keyClick(i->btnControlla, Qt::Key_Return);
    EXPECT_EQ(messages.last(), QString::fromUtf8("L'IBAN digitato \u00e8 VALIDO."));
    EXPECT_FALSE(i->isVisible());

    modal.scripts.push_back([](QDialog* dlg) {
        auto* d = qobject_cast<TfrmIban*>(dlg);
        d->btnControllaClick();
        return d->result();
    });
    TfrmIban::open(&owner, QStringLiteral("IT60X0542811101000000123457"));
    EXPECT_EQ(messages.last(), QString::fromUtf8("Attenzione: l'IBAN digitato \u00e8 ERRATO!"));
}
