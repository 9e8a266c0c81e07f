#include "dialogs/logo.h"

#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>

#include "common/save_file.h"
#include "dialogs/logo_image.h"
#include "ui/artwork.h"
#include "ui/file_dialogs.h"
#include "ui/messages.h"
#include "ui/modal.h"

namespace kv {
namespace {
const QSize kLogoBox(280, 210);

QIcon clearIcon() { return QIcon(artwork::clearCross(24, 5, 4)); }
}  // namespace

TfrmLogo::TfrmLogo(QWidget* parent) : SmallDialog(parent) {
    setObjectName(QStringLiteral("frmLogo"));
    setWindowTitle(QStringLiteral(" Impostazione logo"));
    setFixedSize(480, 330);
    QWidget* b = this;

    auto* shpTesto = new QLabel(QStringLiteral("Logo della Ditta stampato sui documenti:"), b);
    shpTesto->setObjectName(QStringLiteral("shpTesto"));
    shpTesto->setGeometry(20, 14, 440, 22);

    imgLogo = new QLabel(b);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setGeometry(20, 44, kLogoBox.width(), kLogoBox.height());
    imgLogo->setAlignment(Qt::AlignCenter);
    imgLogo->setFrameShape(QFrame::Box);
    imgLogo->setAutoFillBackground(true);
    QPalette pal = imgLogo->palette();
    pal.setColor(QPalette::Window, Qt::white);
    imgLogo->setPalette(pal);

    btnSfoglia = new QPushButton(QStringLiteral("Sfoglia..."), b);
    btnSfoglia->setObjectName(QStringLiteral("btnSfoglia"));
    btnSfoglia->setGeometry(320, 44, 140, 32);

    btnCancLogo = new QToolButton(b);
    btnCancLogo->setObjectName(QStringLiteral("btnCancLogo"));
    btnCancLogo->setIcon(clearIcon());
    btnCancLogo->setIconSize(QSize(24, 24));
    btnCancLogo->setToolTip(QStringLiteral("Nessun logo"));
    btnCancLogo->setGeometry(320, 90, 40, 40);

    imgEuro = new QToolButton(b);
    imgEuro->setObjectName(QStringLiteral("imgEuro"));
    imgEuro->setIcon(QIcon(QPixmap::fromImage(defaultLogo())));
    imgEuro->setIconSize(QSize(28, 28));
    imgEuro->setToolTip(QStringLiteral("Logo predefinito"));
    imgEuro->setGeometry(370, 90, 40, 40);

    auto* shpIstruzioni = new QLabel(
        QStringLiteral("Premere \"Applica e chiudi\" per confermare il logo\no \"Annulla\" per uscire senza salvare."),
        b);
    shpIstruzioni->setObjectName(QStringLiteral("shpIstruzioni"));
    shpIstruzioni->setGeometry(20, 262, 300, 44);

    btnApplica = new QPushButton(QStringLiteral("Applica e chiudi"), b);
    btnApplica->setObjectName(QStringLiteral("btnApplica"));
    btnApplica->setGeometry(320, 230, 140, 32);
    btnAnnulla = new QPushButton(QStringLiteral("Annulla"), b);
    btnAnnulla->setObjectName(QStringLiteral("btnAnnulla"));
    btnAnnulla->setGeometry(320, 272, 140, 32);

    connect(btnSfoglia, &QPushButton::clicked, this, &TfrmLogo::btnSfogliaClick);
    connect(btnCancLogo, &QToolButton::clicked, this, &TfrmLogo::btnCancLogoClick);
    connect(imgEuro, &QToolButton::clicked, this, &TfrmLogo::imgEuroClick);
    connect(btnApplica, &QPushButton::clicked, this, &TfrmLogo::btnApplicaClick);
    connect(btnAnnulla, &QPushButton::clicked, this, &TfrmLogo::btnAnnullaClick);

    setLogo(defaultLogo());
}

void TfrmLogo::showEvent(QShowEvent* e) {
    SmallDialog::showEvent(e);
    if (!e->spontaneous()) setLogo(workshopLogo());
}

void TfrmLogo::setLogo(const QImage& image) {
    logo_ = image;
    imgLogo->setPixmap(
        QPixmap::fromImage(image.scaled(kLogoBox - QSize(8, 8), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void TfrmLogo::btnSfogliaClick() {
    const QString path =
        FileDialogs::openFile(this, QStringLiteral("Selezionare il logo della Ditta in formato Jpeg o Bitmap."),
                              QString(), QStringLiteral("Immagine JPEG (*.jpg *.jpeg);;Immagine Bitmap (*.bmp)"));
    if (path.isEmpty()) return;
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    const QImage img = reader.read();
    setLogo(img.isNull() ? defaultLogo() : img);
}

void TfrmLogo::btnCancLogoClick() { setLogo(blankLogo()); }

void TfrmLogo::imgEuroClick() { setLogo(defaultLogo()); }

void TfrmLogo::btnApplicaClick() {
    if (!saveWorkshopLogo(logo_)) {
        Messages::warning(notSavedText(QStringLiteral("il logo"), logoFile()), this);
        return;
    }
    accept();
}

void TfrmLogo::btnAnnullaClick() { reject(); }

void TfrmLogo::open(QWidget* owner) { runDialog<TfrmLogo>(owner); }

}  // namespace kv
