#include "einvoice/istruzioni.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv {

TfrmIstruzioni::TfrmIstruzioni(QWidget* parent) : SmallDialog(parent, Qt::black) {
    setObjectName(QStringLiteral("frmIstruzioni"));
    setWindowTitle(QStringLiteral(" Informazioni sul Codice Destinatario"));
    setFixedSize(533, 588);
    auto* v = new QVBoxLayout(this);
    auto* corpo = new QWidget(this);
    corpo->setObjectName(QStringLiteral("shpCorpo"));
    corpo->setAutoFillBackground(true);
    corpo->setStyleSheet(QStringLiteral("#shpCorpo { background: white; }"));
    auto* inner = new QVBoxLayout(corpo);
    auto* title = new QLabel(QStringLiteral("CODICE DESTINATARIO"), corpo);
    title->setObjectName(QStringLiteral("icoTitolo"));
    title->setStyleSheet(QStringLiteral("color: #3030DD; font-weight: bold; font-size: 18px;"));
    title->setAlignment(Qt::AlignCenter);
    inner->addWidget(title);
    lblTesto = new QLabel(corpo);
    lblTesto->setObjectName(QStringLiteral("imgCorpo"));
    lblTesto->setTextFormat(Qt::PlainText);
    lblTesto->setWordWrap(true);
    lblTesto->setText(points().join(QStringLiteral("\n\n")));
    inner->addWidget(lblTesto, 1);
    v->addWidget(corpo, 1);
    btnChiudi = new QPushButton(QStringLiteral("Chiudi"), this);
    btnChiudi->setObjectName(QStringLiteral("btnChiudi"));
    v->addWidget(btnChiudi, 0, Qt::AlignRight);
    connect(btnChiudi, &QPushButton::clicked, this, &TfrmIstruzioni::btnChiudiClick);
}

QStringList TfrmIstruzioni::points() {
    return {QString::fromUtf8("Il Codice Destinatario identifica il canale telematico sul quale recapitare la fattura "
                              "elettronica ed \u00e8 costituito da un valore alfanumerico di 7 caratteri, ossia:"),
            QString::fromUtf8("- uno dei codici che il Sistema di Interscambio (SdI) attribuisce, su richiesta "
                              "attraverso il sito web del Sistema di Interscambio, ai soggetti dotati di un canale "
                              "di ricezione accreditato;"),
            QString::fromUtf8("- \"0000000\" per la fattura destinata a un soggetto che riceve tramite PEC, quando "
                              "tale indirizzo PEC \u00e8 indicato nel campo dell'indirizzo PEC del destinatario;"),
            QString::fromUtf8("- \"0000000\" per la fattura destinata a un soggetto di cui non si conosce il canale "
                              "telematico (PEC o altro);"),
            QString::fromUtf8("- \"XXXXXXX\" per la fattura destinata a un soggetto non residente, non stabilito e "
                              "non identificato in Italia, inviata al Sistema di Interscambio per trasmetterne i "
                              "dati.")};
}

void TfrmIstruzioni::btnChiudiClick() { close(); }

}  // namespace kv
