#include "app/cambiapassword.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/password.h"
#include "app/password_store.h"
#include "common/save_file.h"
#include "common/text.h"
#include "ui/escape_button.h"
#include "ui/field_helpers.h"
#include "ui/find_in_list.h"
#include "ui/forms.h"
#include "ui/messages.h"
#include "ui/window_placement.h"

namespace kv {
namespace {
QLineEdit* passwordEdit(QWidget* parent, const QString& name, const QString& labelName, const QString& caption, int y) {
    auto* l = new QLabel(caption, parent);
    l->setObjectName(labelName);
    l->setGeometry(30, y, 360, 20);
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setEchoMode(QLineEdit::Password);
    e->setGeometry(30, y + 22, 360, 26);
    return e;
}

const QString kChangeError = QString::fromUtf8(
    "Attenzione: si \u00e8 verificato un errore durante la procedura di modifica della password. "
    "Si consiglia di reinstallare il software.");
}  // namespace

TfrmCambiaPassword::TfrmCambiaPassword(QWidget* parent) : GradientWindow(parent, fixedFrameFlags()) {
    setObjectName(QStringLiteral("frmCambiaPassword"));
    setWindowTitle(QStringLiteral(" Cambia password"));
    setFixedSize(420, 290);
    // Centred on the screen each time it is shown.
    centreOnEveryShow(this);

    auto* panContainer = new QWidget(this);
    panContainer->setObjectName(QStringLiteral("panContainer"));
    panContainer->setGeometry(0, 0, 420, 290);

    txtPasswordOld = passwordEdit(panContainer, QStringLiteral("txtPasswordOld"), QStringLiteral("lblRigo05"),
                                  QStringLiteral("Vecchia password:"), 20);
    txtPasswordNew = passwordEdit(panContainer, QStringLiteral("txtPasswordNew"), QStringLiteral("lblRigo06"),
                                  QStringLiteral("Nuova password:"), 80);
    txtConferma = passwordEdit(panContainer, QStringLiteral("txtConferma"), QStringLiteral("lblRigo07"),
                               QStringLiteral("Conferma nuova password:"), 140);
    addFocusHighlight(txtPasswordOld, QStringLiteral("effPasswordOld"));
    addFocusHighlight(txtPasswordNew, QStringLiteral("effPasswordNew"));
    addFocusHighlight(txtConferma, QStringLiteral("effConferma"));

    cmdOK = new QPushButton(QStringLiteral("OK"), panContainer);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(30, 230, 100, 30);
    cmdOK->setEnabled(false);
    cmdEsci = new QPushButton(QStringLiteral("Chiudi"), panContainer);
    cmdEsci->setObjectName(QStringLiteral("cmdEsci"));
    cmdEsci->setGeometry(290, 230, 100, 30);

    lblMemory = new QLabel(this);
    lblMemory->setObjectName(QStringLiteral("lblMemory"));
    lblMemory->hide();

    setTabOrder(txtPasswordOld, txtPasswordNew);
    setTabOrder(txtPasswordNew, txtConferma);
    setTabOrder(txtConferma, cmdOK);
    setTabOrder(cmdOK, cmdEsci);

    for (QLineEdit* e : {txtPasswordOld, txtPasswordNew, txtConferma})
        connect(e, &QLineEdit::textChanged, this, &TfrmCambiaPassword::fieldsChange);
    // Enter moves round the three fields and never runs the change.
    enterChain({txtPasswordOld, txtPasswordNew, txtConferma}, true);
    // Enter on a focused button presses it.
    for (QPushButton* b : {cmdOK, cmdEsci}) enterClicks(b);
    connect(cmdOK, &QPushButton::clicked, this, &TfrmCambiaPassword::cmdOKClick);
    connect(cmdEsci, &QPushButton::clicked, this, &TfrmCambiaPassword::cmdEsciClick);
    escapePresses(this, cmdEsci);
}

void TfrmCambiaPassword::showEvent(QShowEvent* e) {
    GradientWindow::showEvent(e);
    txtPasswordOld->clear();
    txtPasswordNew->clear();
    txtConferma->clear();
    lblMemory->clear();
    fieldsChange();
    txtPasswordOld->setFocus(Qt::OtherFocusReason);
}

void TfrmCambiaPassword::fieldsChange() {
    cmdOK->setEnabled(!trimmed(txtPasswordOld->text()).isEmpty() && !trimmed(txtPasswordNew->text()).isEmpty() &&
                      !trimmed(txtConferma->text()).isEmpty());
}

void TfrmCambiaPassword::cmdOKClick() {
    switch (PasswordStore::check(txtPasswordOld->text())) {
    case PasswordStore::Result::Match:
        break;
    case PasswordStore::Result::Mismatch:
        Messages::plain(QStringLiteral("Attenzione: vecchia password errata."), this);
        txtPasswordOld->clear();
        txtPasswordOld->setFocus(Qt::OtherFocusReason);
        return;
    case PasswordStore::Result::FileUnreadable:
        Messages::plain(PasswordStore::unreadableText(), this);
        return;
    default:
        Messages::plain(kChangeError, this);
        return;
    }
    if (trimmed(txtPasswordNew->text()) != trimmed(txtConferma->text())) {
        Messages::plain(QString::fromUtf8("Attenzione: la nuova password non \u00e8 stata confermata correttamente. "
                                          "E' necessario reinserire entrambi i valori."),
                        this);
        txtPasswordNew->clear();
        txtConferma->clear();
        txtPasswordNew->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (PasswordStore::store(txtPasswordNew->text()) != PasswordStore::Result::Match) {
        // The stored password stays; the message says which file was not written.
        Messages::plain(saveFailedText(kChangeError, PasswordStore::filePath()), this);
        return;
    }
    Messages::plain(QStringLiteral("Modifica della password completata con successo."), this);
    close();
}

void TfrmCambiaPassword::cmdEsciClick() { close(); }

void TfrmCambiaPassword::closeEvent(QCloseEvent* e) {
    e->accept();
    auto* login = Forms::get<TfrmPassword>();
    login->txtPassword->clear();
    login->lblMemory->clear();
    login->show();
    login->txtPassword->setFocus(Qt::OtherFocusReason);
}

}  // namespace kv
