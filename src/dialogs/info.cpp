#include "dialogs/info.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/misc.h"
#include "dialogs/product.h"
#include "ui/artwork.h"
#include "ui/link_label.h"
#include "ui/picture_button.h"
#include "ui/shell.h"

namespace kv {

TfrmInfo::TfrmInfo(QWidget* owner) : LinkDialog(owner, Qt::black, Qt::white) {
    setObjectName(QStringLiteral("frmInfo"));
    setWindowTitle(QStringLiteral(" Informazioni su Kavelto 9.0"));
    setFixedSize(440, 250);

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(20, 16, 20, 16);
    lay->setSpacing(12);

    auto* card = new QWidget(this);
    card->setAutoFillBackground(true);
    QPalette white = card->palette();
    white.setColor(QPalette::Window, Qt::white);
    card->setPalette(white);
    auto* cardLay = new QVBoxLayout(card);
    cardLay->setContentsMargins(16, 12, 16, 12);
    imgLogo = new Picture(artwork::title(product::name(), QSize(300, 60)), card);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    cardLay->addWidget(imgLogo, 0, Qt::AlignHCenter);

    auto* intro = new QLabel(QStringLiteral("Per informazioni e assistenza sul software:"), card);
    cardLay->addWidget(intro, 0, Qt::AlignHCenter);

    auto* mail = new QHBoxLayout;
    imgEmail = new PictureButton(artwork::icon(artwork::Icon::Email, 28), card);
    imgEmail->setObjectName(QStringLiteral("imgEmail"));
    lnkWeb = new LinkLabel(product::supportEmail(), card);
    lnkWeb->setObjectName(QStringLiteral("lnkWeb"));
    mail->addStretch();
    mail->addWidget(imgEmail);
    mail->addWidget(lnkWeb);
    mail->addStretch();
    cardLay->addLayout(mail);
    lay->addWidget(card, 1);

    btnChiudi = new QPushButton(QStringLiteral("Chiudi"), this);
    btnChiudi->setObjectName(QStringLiteral("btnChiudi"));
    lay->addWidget(btnChiudi, 0, Qt::AlignHCenter);

    connectLink(imgEmail);
}

QUrl TfrmInfo::supportMail() {
    return Shell::mailto(product::supportEmail(), QStringLiteral("Software Kavelto 9.0"),
                         QStringLiteral("Salve, desidererei avere le seguenti informazioni sul software in oggetto:"));
}

void TfrmInfo::openLink() { TMisc::Open(supportMail()); }

}  // namespace kv
