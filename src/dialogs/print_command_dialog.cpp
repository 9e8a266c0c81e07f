#include "dialogs/print_command_dialog.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

#include "dialogs/logo_image.h"

namespace kv {

PrintCommandDialog::PrintCommandDialog(QWidget* owner, const Design& design)
    : GradientDialog(owner, QColor(0x42, 0x7A, 0xA8), Qt::white), withLogo_(design.withLogo) {
    setWindowTitle(design.caption);
    setFixedSize(design.size);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("shpSfondo"));
    panel->setGeometry(design.panel);
    panel->setAutoFillBackground(true);
    QPalette white = panel->palette();
    white.setColor(QPalette::Window, Qt::white);
    panel->setPalette(white);
    panel->setFrameShape(QFrame::StyledPanel);
    auto* heading = new QLabel(design.heading, panel);
    heading->setObjectName(QStringLiteral("lblTitolo"));
    heading->setTextFormat(Qt::PlainText);
    QFont hf = heading->font();
    hf.setPointSize(12);
    hf.setBold(true);
    heading->setFont(hf);
    heading->setAlignment(Qt::AlignCenter);
    heading->setGeometry(8, 10, panel->width() - 16, 30);
    auto* text = new QLabel(design.explanation, panel);
    text->setObjectName(QStringLiteral("lblIstruzioni"));
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    text->setGeometry(12, 48, panel->width() - 24, panel->height() - 60);

    QFont verdana = font();
    verdana.setFamily(QStringLiteral("Verdana"));
    btnAnnulla = new QPushButton(QStringLiteral("Annulla"), this);
    btnAnnulla->setObjectName(QStringLiteral("btnAnnulla"));
    btnAnnulla->setGeometry(design.annulla);
    btnStampa = new QPushButton(design.command, this);
    btnStampa->setObjectName(QStringLiteral("btnStampa"));
    btnStampa->setGeometry(design.comando);
    btnStampa->setDefault(true);
    for (QPushButton* b : {btnAnnulla, btnStampa}) {
        b->setFont(verdana);
        b->setCursor(Qt::PointingHandCursor);
    }

    imgLogo = new QLabel(this);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->hide();
    imgTemp = new QLabel(this);
    imgTemp->setObjectName(QStringLiteral("imgTemp"));
    imgTemp->setPixmap(QPixmap::fromImage(defaultLogo()));
    imgTemp->hide();

    connect(btnAnnulla, &QPushButton::clicked, this, &PrintCommandDialog::btnAnnullaClick);
    connect(btnStampa, &QPushButton::clicked, this, &PrintCommandDialog::btnStampaClick);
}

void PrintCommandDialog::showEvent(QShowEvent* e) {
    GradientDialog::showEvent(e);
    if (e->spontaneous() || !withLogo_) return;
    // Read again at every showing, so that a logo changed in between is printed.
    logo_ = workshopLogo();
    imgLogo->setPixmap(QPixmap::fromImage(logo_));
}

QImage PrintCommandDialog::logo() const { return logo_.isNull() ? workshopLogo() : logo_; }

void PrintCommandDialog::btnAnnullaClick() { reject(); }

}  // namespace kv
