#include "dialogs/guida.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "common/program_folder.h"
#include "dialogs/misc.h"
#include "ui/artwork.h"
#include "ui/link_label.h"
#include "ui/messages.h"
#include "ui/modal.h"
#include "ui/picture_button.h"

namespace kv {
namespace {
const char* const kManual = "Guida.pdf";
}

TfrmGuida::TfrmGuida(QWidget* owner) : LinkDialog(owner, QColor(0xBF, 0xD8, 0xEF), Qt::white) {
    setObjectName(QStringLiteral("frmGuida"));
    setWindowTitle(QStringLiteral(" Guida all'utilizzo del software"));
    setFixedSize(670, 572);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(12, 12, 12, 12);
    panContainer = new QWidget(this);
    panContainer->setObjectName(QStringLiteral("panContainer"));
    outer->addWidget(panContainer);

    auto* panLayout = new QVBoxLayout(panContainer);
    panLayout->setContentsMargins(0, 0, 0, 0);
    shpSfondo = new QWidget(panContainer);
    shpSfondo->setObjectName(QStringLiteral("shpSfondo"));
    shpSfondo->setAutoFillBackground(true);
    QPalette white = shpSfondo->palette();
    white.setColor(QPalette::Window, Qt::white);
    shpSfondo->setPalette(white);
    panLayout->addWidget(shpSfondo);

    auto* lay = new QVBoxLayout(shpSfondo);
    lay->setContentsMargins(16, 12, 16, 12);
    lay->setSpacing(8);

    imgLogo = new Picture(artwork::title(QStringLiteral("Kavelto 9.0"), QSize(260, 50)), shpSfondo);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    lay->addWidget(imgLogo, 0, Qt::AlignHCenter);

    lblTitolo = new QLabel(QStringLiteral("Argomento della guida."), shpSfondo);
    lblTitolo->setObjectName(QStringLiteral("lblTitolo"));
    QFont titleFont(QStringLiteral("Arial"));
    titleFont.setBold(true);
    titleFont.setPointSize(12);
    lblTitolo->setFont(titleFont);
    QPalette crimson = lblTitolo->palette();
    crimson.setColor(QPalette::WindowText, QColor(0xDC, 0x14, 0x3C));
    lblTitolo->setPalette(crimson);
    lblTitolo->setWordWrap(true);
    lay->addWidget(lblTitolo);

    txtGuida = new QPlainTextEdit(shpSfondo);
    txtGuida->setObjectName(QStringLiteral("txtGuida"));
    txtGuida->setReadOnly(true);
    txtGuida->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QFont textFont(QStringLiteral("Verdana"));
    textFont.setBold(true);
    textFont.setPointSize(9);
    txtGuida->setFont(textFont);
    lay->addWidget(txtGuida, 1);

    auto* bottom = new QHBoxLayout;
    imgPDF = new PictureButton(artwork::icon(artwork::Icon::Pdf, 28), shpSfondo);
    imgPDF->setObjectName(QStringLiteral("imgPDF"));
    lnkWeb = new LinkLabel(QStringLiteral("Visualizza guida in formato PDF"), shpSfondo);
    lnkWeb->setObjectName(QStringLiteral("lnkWeb"));
    btnChiudi = new QPushButton(QStringLiteral("Chiudi"), shpSfondo);
    btnChiudi->setObjectName(QStringLiteral("btnChiudi"));
    bottom->addWidget(imgPDF);
    bottom->addWidget(lnkWeb);
    bottom->addStretch();
    bottom->addWidget(btnChiudi);
    lay->addLayout(bottom);

    connectLink(imgPDF);
}

void TfrmGuida::setHelpText(const QString& text) {
    // Paragraph breaks arrive as CR LF pairs (some callers write LF CR); the memo
    // shows each break as one line feed, so two of them make one empty line.
    text_ = text;
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.remove(QLatin1Char('\r'));
    txtGuida->setPlainText(shown);
    txtGuida->moveCursor(QTextCursor::Start);
    txtGuida->verticalScrollBar()->setValue(0);
}

void TfrmGuida::openLink() {
    const QString path = ProgramFolder::file(QString::fromLatin1(kManual));
    if (!QFile::exists(path)) {
        Messages::warning(
            QString::fromUtf8("Attenzione: la guida in formato PDF (\"Guida.pdf\") non \u00e8 presente "
                              "nella cartella del programma.\n\r\n\r"
                              "Copiare il file \"Guida.pdf\" nella cartella di installazione di Kavelto."),
            this);
        return;
    }
    TMisc::Open(QUrl::fromLocalFile(path), this);
}

void showHelp(QWidget* owner, const QString& title, const QString& text) {
    runDialog<TfrmGuida>(owner, [&](TfrmGuida* viewer) {
        viewer->lblTitolo->setText(title);
        viewer->setHelpText(text);
    });
}

}  // namespace kv
