#include "dialogs/print_dialog.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

#include "dialogs/logo_image.h"
#include "ui/reports/report_output.h"

namespace kv {

PrintDialog::PrintDialog(QWidget* owner, const QString& caption, const QString& heading, const QString& explanation,
                         bool withLogo)
    : GradientDialog(owner, QColor(0x42, 0x7A, 0xA8), Qt::white), withLogo_(withLogo) {
    setWindowTitle(caption);
    setFixedSize(364, 287);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("shpSfondo"));
    panel->setGeometry(18, 18, 326, 215);
    panel->setAutoFillBackground(true);
    QPalette white = panel->palette();
    white.setColor(QPalette::Window, Qt::white);
    panel->setPalette(white);
    auto* title = new QLabel(heading, panel);
    title->setObjectName(QStringLiteral("lblTitolo"));
    title->setTextFormat(Qt::PlainText);
    QFont hf = title->font();
    hf.setPointSize(12);
    hf.setBold(true);
    title->setFont(hf);
    title->setAlignment(Qt::AlignCenter);
    title->setGeometry(8, 10, panel->width() - 16, 30);
    auto* text = new QLabel(explanation, panel);
    text->setObjectName(QStringLiteral("lblIstruzioni"));
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    text->setGeometry(12, 48, panel->width() - 24, panel->height() - 60);

    const QFont verdana(QStringLiteral("Verdana"));
    btnAnnulla = new QPushButton(QStringLiteral("Annulla"), this);
    btnAnnulla->setObjectName(QStringLiteral("btnAnnulla"));
    btnAnnulla->setGeometry(18, 243, 137, 28);
    btnStampa = new QPushButton(QStringLiteral("Stampa"), this);
    btnStampa->setObjectName(QStringLiteral("btnStampa"));
    btnStampa->setGeometry(208, 243, 137, 28);
    for (QPushButton* b : {btnAnnulla, btnStampa}) {
        b->setFont(verdana);
        b->setCursor(Qt::PointingHandCursor);
    }
    imgLogo = new QLabel(this);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->hide();

    connect(btnAnnulla, &QPushButton::clicked, this, &PrintDialog::btnAnnullaClick);
    connect(btnStampa, &QPushButton::clicked, this, &PrintDialog::btnStampaClick);
}

QImage PrintDialog::logo() const { return logo_.isNull() ? workshopLogo() : logo_; }

void PrintDialog::showEvent(QShowEvent* e) {
    GradientDialog::showEvent(e);
    if (e->spontaneous() || !withLogo_) return;
    // "Logo.bmp" of the program folder, or the built-in logo; read anew each time.
    logo_ = workshopLogo();
    imgLogo->setPixmap(QPixmap::fromImage(logo_));
}

void PrintDialog::btnStampaClick() {
    if (!beforePrint()) {
        reject();
        return;
    }
    if (ReportOutput::print(pages(), this) == ReportOutput::Result::Failed) return;
    accept();
}

}  // namespace kv
