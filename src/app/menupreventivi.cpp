#include "app/menupreventivi.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "app/avvio.h"
#include "app/help_texts.h"
#include "dialogs/guida.h"
#include "documents/ddt.h"
#include "documents/preventivi.h"
#include "shortdocs/breve_form.h"
#include "ui/artwork.h"
#include "ui/centred_panel.h"
#include "ui/escape_button.h"
#include "ui/forms.h"
#include "ui/messages.h"
#include "ui/picture_button.h"

namespace kv {
namespace {

// The menu's large picture: a pile of documents with a delivery van.
QPixmap documentsPicture() {
    QPixmap pm(200, 170);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.drawPixmap(0, 0, artwork::icon(artwork::Icon::Preventivi, 150));
    p.drawPixmap(104, 80, artwork::icon(artwork::Icon::Fornitori, 90));
    return pm;
}

}  // namespace

TfrmMenuPreventivi::TfrmMenuPreventivi(QWidget* parent)
    : MenuForm(
          {
              // Next-form tokens and the form each one shows when the menu closes, in
              // the order they are tried.
              {"avvio", &SectionForm::showMainMenu},
              {"preventivi", [] { Forms::get<TfrmPreventivi>()->show(); }},
              {"ddt", [] { Forms::get<TfrmDDT>()->show(); }},
              {"preventivi_pb", [] { Forms::get<TfrmPreventiviBrevi>()->show(); }},
              {"ddt_pb", [] { Forms::get<TfrmDDTBrevi>()->show(); }},
          },
          parent) {
    const Frame frame =
        buildFrame(QStringLiteral("frmMenuPreventivi"), QStringLiteral(" Kavelto 9.0 - Preventivi e DDT"));
    QWidget* body = frame.body;
    QWidget* bkgTitle = frame.titleBand;
    rectangle(body, "bkgSelezione", QColor(0xF4, 0xF8, 0xFC), QRect(250, 100, 484, 392));
    rectangle(body, "sfoVendita", QColor(0xE8, 0xF0, 0xF8), QRect(270, 160, 444, 150));
    rectangle(body, "sfoAffitto", QColor(0xFD, 0xF1, 0xE4), QRect(270, 324, 444, 150));

    icoLogo01 = new Picture(artwork::icon(artwork::Icon::Preventivi, 56), bkgTitle);
    icoLogo01->setObjectName(QStringLiteral("icoLogo01"));
    icoLogo01->move(16, 12);
    icoTitolo = new Picture(artwork::title(QStringLiteral("PREVENTIVI E DDT"), QSize(520, 64)), bkgTitle);
    icoTitolo->setObjectName(QStringLiteral("icoTitolo"));
    icoTitolo->move(116, 10);
    icoLogo02 = new Picture(artwork::icon(artwork::Icon::Fornitori, 56), bkgTitle);
    icoLogo02->setObjectName(QStringLiteral("icoLogo02"));
    icoLogo02->move(752 - 72, 12);

    icoCasa = new Picture(documentsPicture(), body);
    icoCasa->setObjectName(QStringLiteral("icoCasa"));
    icoCasa->move(24, 150);

    lblIstruzioni = new QLabel(QStringLiteral("Premi il pulsante relativo al tipo di documenti da gestire."), body);
    lblIstruzioni->setObjectName(QStringLiteral("lblIstruzioni"));
    QFont bold = lblIstruzioni->font();
    bold.setBold(true);
    bold.setPointSize(10);
    lblIstruzioni->setFont(bold);
    lblIstruzioni->setWordWrap(true);
    lblIstruzioni->setAlignment(Qt::AlignCenter);
    lblIstruzioni->setGeometry(270, 108, 444, 44);

    auto makeButton = [&](const char* name, const QString& text, int x, int y) {
        auto* b = new QPushButton(text, body);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(x, y, 404, 52);
        QFont f = b->font();
        f.setBold(true);
        f.setPointSize(11);
        b->setFont(f);
        b->setCursor(Qt::PointingHandCursor);
        return b;
    };
    btnPreventivi =
        makeButton("btnPreventivi", QStringLiteral("Preventivi 50 voci (esportabili in fattura)"), 290, 180);
    btnPreventiviBrevi = makeButton("btnPreventiviBrevi", QStringLiteral("Preventivi 30 voci"), 290, 244);
    btnDDT = makeButton("btnDDT", QStringLiteral("DDT 50 voci (esportabili in fattura)"), 290, 344);
    btnDDTBrevi = makeButton("btnDDTBrevi", QStringLiteral("DDT 30 voci"), 290, 408);
    QWidget::setTabOrder(btnPreventivi, btnPreventiviBrevi);
    QWidget::setTabOrder(btnPreventiviBrevi, btnDDT);
    QWidget::setTabOrder(btnDDT, btnDDTBrevi);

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

    connect(btnPreventivi, &QPushButton::clicked, this, &TfrmMenuPreventivi::btnPreventiviClick);
    connect(btnPreventiviBrevi, &QPushButton::clicked, this, &TfrmMenuPreventivi::btnPreventiviBreviClick);
    connect(btnDDT, &QPushButton::clicked, this, &TfrmMenuPreventivi::btnDDTClick);
    connect(btnDDTBrevi, &QPushButton::clicked, this, &TfrmMenuPreventivi::btnDDTBreviClick);
    connect(imgGuida, &PictureButton::clicked, this, &TfrmMenuPreventivi::imgGuidaClick);
    connect(imgEsci, &PictureButton::clicked, this, &TfrmMenuPreventivi::imgEsciClick);
    // Escape leaves the menu as its "Esci" does.
    escapePresses(this, imgEsci);
}

void TfrmMenuPreventivi::btnPreventiviClick() { choose("preventivi"); }
void TfrmMenuPreventivi::btnDDTClick() { choose("ddt"); }
void TfrmMenuPreventivi::btnPreventiviBreviClick() { choose("preventivi_pb"); }
void TfrmMenuPreventivi::btnDDTBreviClick() { choose("ddt_pb"); }

void TfrmMenuPreventivi::imgEsciClick() { close(); }

void TfrmMenuPreventivi::imgGuidaClick() {
    showHelp(this, QStringLiteral("Emissione di preventivi e DDT."), documentsHelpText());
}

}  // namespace kv
