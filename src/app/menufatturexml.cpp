#include "app/menufatturexml.h"

#include <QCloseEvent>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "app/avvio.h"
#include "dialogs/aliquoteiva.h"
#include "dialogs/fatture_help.h"
#include "einvoice/fatturexml.h"
#include "einvoice/menuriepcosti.h"
#include "einvoice/statistiche.h"
#include "ui/forms.h"
#include "dialogs/guida.h"
#include "ui/artwork.h"
#include "ui/centred_panel.h"
#include "ui/escape_button.h"
#include "ui/link_label.h"
#include "ui/messages.h"
#include "ui/picture_button.h"

namespace kv {
namespace {

// The small picture of the VAT-rate link: "IVA" on a rounded badge.
QPixmap vatPicture() {
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0x2F, 0x6D, 0xA3));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(1, 5, 30, 22), 5, 5);
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(12);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(1, 5, 30, 22), Qt::AlignCenter, QStringLiteral("IVA"));
    return pm;
}

// The small picture of the statistics link: a pie chart.
QPixmap piePicture() {
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(3, 3, 26, 26);
    const QColor colors[] = {QColor(0x2F, 0x6D, 0xA3), QColor(0xF0, 0x8A, 0x1C), QColor(0x4C, 0xA6, 0x4C)};
    const int spans[] = {170, 110, 80};
    int start = 90;
    p.setPen(QPen(Qt::white, 1));
    for (int i = 0; i < 3; ++i) {
        p.setBrush(colors[i]);
        p.drawPie(r, start * 16, spans[i] * 16);
        start += spans[i];
    }
    return pm;
}

// The menu's large picture: an invoice beside a folder marked .xml.
QPixmap invoicePicture() {
    QPixmap pm(200, 170);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.drawPixmap(0, 0, artwork::icon(artwork::Icon::Fatture, 150));
    return pm;
}

QPixmap xmlFolderPicture() {
    QPixmap pm(56, 56);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0xF0, 0xB4, 0x3C));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(2, 8, 24, 10), 3, 3);
    p.drawRoundedRect(QRectF(2, 14, 52, 36), 4, 4);
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(14);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(2, 14, 52, 36), Qt::AlignCenter, QStringLiteral(".xml"));
    return pm;
}

}  // namespace

TfrmMenuFattureXML::TfrmMenuFattureXML(QWidget* parent)
    : MenuForm(
          {
              // Next-form tokens and the form each one shows when the menu closes, in
              // the order they are tried.
              {"avvio", &SectionForm::showMainMenu},
              {"fatture", [] { Forms::get<TfrmFattureXML>()->show(); }},
              {"riepilogo", [] { Forms::get<TfrmMenuRiepCosti>()->show(); }},
              {"statistiche", [] { Forms::get<TfrmStatistiche>()->show(); }},
          },
          parent) {
    const Frame frame =
        buildFrame(QStringLiteral("frmMenuFattureXML"), QStringLiteral(" Kavelto 9.0 - Gestione Fatture XML"));
    QWidget* body = frame.body;
    QWidget* bkgTitle = frame.titleBand;
    QWidget* bkgSelezione = rectangle(body, "bkgSelezione", QColor(0x2F, 0x6D, 0xA3), QRect(250, 100, 484, 392));

    icoIcona = new Picture(xmlFolderPicture(), bkgTitle);
    icoIcona->setObjectName(QStringLiteral("icoIcona"));
    icoIcona->move(16, 12);
    icoTitolo = new Picture(artwork::title(QStringLiteral("GESTIONE FATTURE XML"), QSize(560, 64)), bkgTitle);
    icoTitolo->setObjectName(QStringLiteral("icoTitolo"));
    icoTitolo->move(96, 10);

    icoFattura = new Picture(invoicePicture(), body);
    icoFattura->setObjectName(QStringLiteral("icoFattura"));
    icoFattura->move(24, 150);

    lblIstruzioni = new QLabel(QStringLiteral("Premi il pulsante per emettere le fatture elettroniche o per "
                                              "visualizzare il riepilogo degli incassi percepiti."),
                               bkgSelezione);
    lblIstruzioni->setObjectName(QStringLiteral("lblIstruzioni"));
    QFont bold = lblIstruzioni->font();
    bold.setBold(true);
    bold.setPointSize(10);
    lblIstruzioni->setFont(bold);
    lblIstruzioni->setWordWrap(true);
    lblIstruzioni->setAlignment(Qt::AlignCenter);
    QPalette white = lblIstruzioni->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    lblIstruzioni->setPalette(white);
    lblIstruzioni->setGeometry(20, 12, 444, 48);

    auto makeButton = [&](const char* name, const QString& text, int y) {
        auto* b = new QPushButton(text, bkgSelezione);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(40, y, 404, 52);
        QFont f = b->font();
        f.setBold(true);
        f.setPointSize(11);
        b->setFont(f);
        b->setCursor(Qt::PointingHandCursor);
        return b;
    };
    btnFatture = makeButton("btnFatture", QStringLiteral("CREA / MODIFICA FATTURA ELETTRONICA"), 80);
    btnRiepilogo = makeButton("btnRiepilogo", QStringLiteral("MOSTRA RIEPILOGO INCASSI PERCEPITI"), 148);
    QWidget::setTabOrder(btnFatture, btnRiepilogo);

    QWidget* links = rectangle(bkgSelezione, "bkgCollegamenti", Qt::white, QRect(40, 228, 404, 136));
    imgEmail = new PictureButton(vatPicture(), links);
    imgEmail->setObjectName(QStringLiteral("imgEmail"));
    imgEmail->setToolTip(QStringLiteral("Impostazione aliquote IVA"));
    imgEmail->move(24, 24);
    lnkWeb = new LinkLabel(QStringLiteral("Impostazione aliquote IVA"), links);
    lnkWeb->setObjectName(QStringLiteral("lnkWeb"));
    lnkWeb->move(68, 30);
    lnkWeb->adjustSize();
    imgStatistiche = new PictureButton(piePicture(), links);
    imgStatistiche->setObjectName(QStringLiteral("imgStatistiche"));
    imgStatistiche->setToolTip(QStringLiteral("Grafici statistici fatturato"));
    imgStatistiche->move(24, 80);
    lnkStatistiche = new LinkLabel(QStringLiteral("Grafici statistici fatturato"), links);
    lnkStatistiche->setObjectName(QStringLiteral("lnkStatistiche"));
    lnkStatistiche->move(68, 86);
    lnkStatistiche->adjustSize();

    imgGuida = new PictureButton(artwork::icon(artwork::Icon::Guida, 44), body);
    imgGuida->setObjectName(QStringLiteral("imgGuida"));
    imgGuida->setToolTip(QStringLiteral("Guida"));
    imgGuida->move(24, 440);
    imgEsci = new PictureButton(artwork::icon(artwork::Icon::Esci, 44), body);
    imgEsci->setObjectName(QStringLiteral("imgEsci"));
    imgEsci->setToolTip(QStringLiteral("Esci"));
    imgEsci->move(80, 440);

    lblMemory = new QLabel(mainMenuToken(), body);
    lblMemory->setObjectName(QStringLiteral("lblMemory"));
    lblMemory->hide();

    connect(btnFatture, &QPushButton::clicked, this, &TfrmMenuFattureXML::btnFattureClick);
    connect(btnRiepilogo, &QPushButton::clicked, this, &TfrmMenuFattureXML::btnRiepilogoClick);
    connect(lnkWeb, &LinkLabel::clicked, this, &TfrmMenuFattureXML::lnkWebClick);
    connect(imgEmail, &PictureButton::clicked, this, &TfrmMenuFattureXML::lnkWebClick);
    connect(lnkStatistiche, &LinkLabel::clicked, this, &TfrmMenuFattureXML::lnkStatisticheClick);
    connect(imgStatistiche, &PictureButton::clicked, this, &TfrmMenuFattureXML::imgStatisticheClick);
    // The pictures colour their link text while the mouse button is held on them,
    // wherever it is released.
    imgEmail->installEventFilter(this);
    imgStatistiche->installEventFilter(this);
    connect(imgGuida, &PictureButton::clicked, this, &TfrmMenuFattureXML::imgGuidaClick);
    connect(imgEsci, &PictureButton::clicked, this, &TfrmMenuFattureXML::imgEsciClick);
    // Escape leaves the menu as its "Esci" does.
    escapePresses(this, imgEsci);
}

bool TfrmMenuFattureXML::eventFilter(QObject* watched, QEvent* e) {
    LinkLabel* link = watched == imgEmail ? lnkWeb : watched == imgStatistiche ? lnkStatistiche : nullptr;
    if (link && e->type() == QEvent::MouseButtonPress) link->setColor(LinkLabel::pressedColor());
    if (link && e->type() == QEvent::MouseButtonRelease) link->setColor(LinkLabel::normalColor());
    return SectionForm::eventFilter(watched, e);
}

void TfrmMenuFattureXML::btnFattureClick() { choose("fatture"); }
void TfrmMenuFattureXML::btnRiepilogoClick() { choose("riepilogo"); }

void TfrmMenuFattureXML::lnkStatisticheClick() {
    lnkStatistiche->setColor(LinkLabel::normalColor());
    choose("statistiche");
}

void TfrmMenuFattureXML::imgStatisticheClick() { lnkStatisticheClick(); }

void TfrmMenuFattureXML::lnkWebClick() {
    lnkWeb->setColor(LinkLabel::normalColor());
    TfrmAliquoteIva::open(this);
}

void TfrmMenuFattureXML::imgEsciClick() { close(); }

void TfrmMenuFattureXML::imgGuidaClick() { showHelp(this, fattureHelpTitle(), fattureHelpText()); }

}  // namespace kv
