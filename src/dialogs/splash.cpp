#include "dialogs/splash.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/misc.h"
#include "dialogs/product.h"
#include "ui/artwork.h"
#include "ui/link_label.h"
#include "ui/picture_button.h"

namespace kv {
namespace {

// The credits picture: title, mechanic, what the program is for and the notice.
QPixmap creditsPicture() {
    QPixmap pm(480, 220);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x42, 0x7A, 0xA8), 2));
    p.drawRect(QRectF(1, 1, 478, 218));
    p.drawPixmap(20, 24, artwork::icon(artwork::Icon::Tecnico, 120));
    p.drawPixmap(160, 24, artwork::title(product::name(), QSize(300, 64)));
    p.drawPixmap(160, 100,
                 artwork::textLine(QStringLiteral("Il software per l'autofficina"), QSize(300, 24),
                                   QColor(0x33, 0x3B, 0x45), 16, true, Qt::AlignLeft));
    p.drawPixmap(160, 128,
                 artwork::textLine(QStringLiteral("Riparazioni, magazzino ricambi, scadenzario"), QSize(300, 22),
                                   QColor(0x5A, 0x64, 0x6E), 13, false, Qt::AlignLeft));
    p.drawPixmap(20, 178,
                 artwork::textLine(QStringLiteral("Kavelto 9.0 - ") + product::notice(), QSize(440, 24),
                                   QColor(0x5A, 0x64, 0x6E), 12, false));
    p.drawPixmap(400, 150, artwork::starBadge(QStringLiteral("9.0"), 56));
    return pm;
}

}  // namespace

TfrmSplash::TfrmSplash(QWidget* owner) : LinkDialog(owner, QColor(0x20, 0x2A, 0x36), Qt::white) {
    setObjectName(QStringLiteral("frmSplash"));
    setWindowTitle(QStringLiteral(" Kavelto 9.0 - ") + product::notice());
    setFixedSize(520, 330);

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(20, 16, 20, 16);
    lay->setSpacing(10);
    imgLogo = new Picture(creditsPicture(), this);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    lay->addWidget(imgLogo, 0, Qt::AlignHCenter);

    auto* web = new QHBoxLayout;
    imgWeb = new PictureButton(artwork::icon(artwork::Icon::Web, 26), this);
    imgWeb->setObjectName(QStringLiteral("imgWeb"));
    lnkWeb = new LinkLabel(product::webSite(), this);
    lnkWeb->setObjectName(QStringLiteral("lnkWeb"));
    btnChiudi = new QPushButton(QStringLiteral("Chiudi"), this);
    btnChiudi->setObjectName(QStringLiteral("btnChiudi"));
    web->addWidget(imgWeb);
    web->addWidget(lnkWeb);
    web->addStretch();
    web->addWidget(btnChiudi);
    lay->addLayout(web);

    connectLink(imgWeb);
}

void TfrmSplash::openLink() { TMisc::Open(product::webSite()); }

}  // namespace kv
