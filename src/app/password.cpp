#include "app/password.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "app/avvio.h"
#include "app/cambiapassword.h"
#include "app/password_store.h"
#include "common/text.h"
#include "ui/escape_button.h"
#include "ui/field_helpers.h"
#include "ui/find_in_list.h"
#include "ui/forms.h"
#include "ui/messages.h"
#include "ui/window_placement.h"

namespace kv {

TfrmPassword::TfrmPassword(QWidget* parent) : GradientWindow(parent, fixedFrameFlags()) {
    setObjectName(QStringLiteral("frmPassword"));
    setWindowTitle(QStringLiteral(" Kavelto 9.0 - Autenticazione"));
    setFixedSize(420, 230);
    // Centred on the screen each time it is shown, as the login window comes back.
    centreOnEveryShow(this);

    auto* panContainer = new QWidget(this);
    panContainer->setObjectName(QStringLiteral("panContainer"));
    panContainer->setGeometry(0, 0, 420, 230);

    auto* shpTitolo = new QLabel(QStringLiteral("Kavelto 9.0"), panContainer);
    shpTitolo->setObjectName(QStringLiteral("shpTitolo"));
    shpTitolo->setGeometry(20, 14, 380, 36);
    shpTitolo->setStyleSheet(QStringLiteral("color: white; font-size: 20px; font-weight: bold;"));

    auto* lblRigo05 = new QLabel(QStringLiteral("Immetti la password e premi OK."), panContainer);
    lblRigo05->setObjectName(QStringLiteral("lblRigo05"));
    lblRigo05->setGeometry(30, 70, 360, 22);

    txtPassword = new QLineEdit(panContainer);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    txtPassword->setGeometry(30, 100, 360, 26);
    addFocusHighlight(txtPassword, QStringLiteral("effPassword"));

    cmdOK = new QPushButton(QStringLiteral("OK"), panContainer);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(30, 160, 100, 30);
    cmdOK->setEnabled(false);

    btnCambiaPassword = new QPushButton(QStringLiteral("Cambia password"), panContainer);
    btnCambiaPassword->setObjectName(QStringLiteral("btnCambiaPassword"));
    btnCambiaPassword->setGeometry(150, 160, 130, 30);

    cmdEsci = new QPushButton(QStringLiteral("Esci"), panContainer);
    cmdEsci->setObjectName(QStringLiteral("cmdEsci"));
    cmdEsci->setGeometry(290, 160, 100, 30);

    lblMemory = new QLabel(this);
    lblMemory->setObjectName(QStringLiteral("lblMemory"));
    lblMemory->hide();

    setTabOrder(txtPassword, cmdOK);
    setTabOrder(cmdOK, btnCambiaPassword);
    setTabOrder(btnCambiaPassword, cmdEsci);

    connect(txtPassword, &QLineEdit::textChanged, this, &TfrmPassword::txtPasswordChange);
    enterRuns(txtPassword, [this] {
        if (!trimmed(txtPassword->text()).isEmpty()) cmdOKClick();
    });
    // Enter on a focused button presses it.
    for (QPushButton* b : {cmdOK, btnCambiaPassword, cmdEsci}) enterClicks(b);
    connect(cmdOK, &QPushButton::clicked, this, &TfrmPassword::cmdOKClick);
    connect(cmdEsci, &QPushButton::clicked, this, &TfrmPassword::cmdEsciClick);
    escapePresses(this, cmdEsci);
    connect(btnCambiaPassword, &QPushButton::clicked, this, &TfrmPassword::btnCambiaPasswordClick);
}

void TfrmPassword::showEvent(QShowEvent* e) {
    GradientWindow::showEvent(e);
    txtPassword->setFocus(Qt::OtherFocusReason);
}

void TfrmPassword::txtPasswordChange() { cmdOK->setEnabled(!trimmed(txtPassword->text()).isEmpty()); }

void TfrmPassword::cmdOKClick() {
    switch (PasswordStore::check(txtPassword->text())) {
    case PasswordStore::Result::Match:
        lblMemory->clear();
        Forms::get<TfrmAvvio>()->show();
        hide();
        break;
    case PasswordStore::Result::Mismatch:
        Messages::plain(QStringLiteral("Attenzione: password errata."), this);
        txtPassword->clear();
        txtPassword->setFocus(Qt::OtherFocusReason);
        break;
    case PasswordStore::Result::FileUnreadable:
        // No password was compared: the typed one may well be right.
        Messages::plain(PasswordStore::unreadableText(), this);
        break;
    default:
        Messages::plain(QString::fromUtf8("Attenzione: si \u00e8 verificato un errore durante la procedura di "
                                          "lettura della password. Si consiglia di reinstallare il software."),
                        this);
        break;
    }
}

void TfrmPassword::cmdEsciClick() { close(); }

void TfrmPassword::btnCambiaPasswordClick() {
    Forms::get<TfrmCambiaPassword>()->show();
    hide();
}

void TfrmPassword::closeEvent(QCloseEvent* e) {
    // Closing the login window (its "Esci") ends the program.
    e->accept();
    Forms::quitApplication();
}

}  // namespace kv
