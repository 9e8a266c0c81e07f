#include "registries/menuriepilogo.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <memory>

#include "dialogs/guida.h"
#include "registries/riepilogo.h"
#include "ui/escape_button.h"
#include "ui/field_helpers.h"
#include "ui/find_in_list.h"
#include "ui/modal.h"

namespace kv {

QString inventarioHelpTitle() { return QStringLiteral("Visualizzazione inventario merce."); }

QStringList inventarioHelpParagraphs() {
    return {
        QString::fromUtf8("Dal pulsante Inventario della schermata iniziale si ottiene l'inventario di tutti gli "
                          "articoli in magazzino oppure di quelli di una sola tipologia: basta indicare la tipologia, "
                          "o lasciare il campo in bianco per tutti gli articoli, e premere Visualizza."),
        QString::fromUtf8("L'inventario elenca per ogni articolo il codice, la marca e il modello, il costo, la "
                          "giacenza e il valore, cio\u00e8 il costo moltiplicato per la giacenza; in fondo all'elenco "
                          "\u00e8 riportato il valore totale della merce in magazzino."),
        QString::fromUtf8("La tipologia di un articolo \u00e8 il testo del campo Tipologia della sua scheda di "
                          "magazzino: per ottenere un inventario parziale occorre indicare lo stesso testo in tutte le "
                          "schede degli articoli della stessa categoria."),
        QString::fromUtf8("Il pulsante Stampa inventario stampa l'elenco visualizzato con il valore totale in fondo."),
    };
}

TfrmMenuRiepilogo::TfrmMenuRiepilogo(QWidget* parent) : SectionForm(parent) {
    setObjectName(QStringLiteral("frmMenuRiepilogo"));
    setWindowTitle(QStringLiteral(" Kavelto 9.0 - Inventario Merce"));
    setGradient(QColor(0x42, 0x7A, 0xA8), Qt::white);
    setWindowState(Qt::WindowMaximized);
    resize(900, 520);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(60, 40, 60, 40);
    auto info = [this](const QString& text) {
        auto* l = new QLabel(text, this);
        l->setWordWrap(true);
        return l;
    };
    root->addStretch();
    root->addWidget(info(QStringLiteral("Indicare una tipologia di articoli e premere il pulsante Visualizza.")));
    root->addWidget(
        info(QStringLiteral("Per ottenere l'inventario di tutti gli articoli in magazzino, premere il "
                            "pulsante Visualizza senza indicare alcuna tipologia.")));
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Tipologia:"), this));
    txtTipologia = new QLineEdit(this);
    txtTipologia->setObjectName(QStringLiteral("txtTipologia"));
    row->addWidget(txtTipologia, 1);
    btnVisualizza = new QPushButton(QStringLiteral("Visualizza"), this);
    btnVisualizza->setObjectName(QStringLiteral("btnVisualizza"));
    row->addWidget(btnVisualizza);
    root->addLayout(row);
    lblAttendere = new QLabel(QStringLiteral("Caricamento inventario in corso. Attendere..."), this);
    lblAttendere->setObjectName(QStringLiteral("lblAttendere"));
    lblAttendere->hide();
    root->addWidget(lblAttendere);
    root->addStretch();
    auto* buttons = new QHBoxLayout;
    imgEsci = new QPushButton(QStringLiteral("Esci"), this);
    imgEsci->setObjectName(QStringLiteral("imgEsci"));
    imgGuida = new QPushButton(QStringLiteral("Guida"), this);
    imgGuida->setObjectName(QStringLiteral("imgGuida"));
    buttons->addWidget(imgEsci);
    buttons->addStretch();
    buttons->addWidget(imgGuida);
    root->addLayout(buttons);

    enterMovesTo(txtTipologia, btnVisualizza);
    for (QPushButton* b : {btnVisualizza, imgEsci, imgGuida}) enterClicks(b);
    connect(btnVisualizza, &QPushButton::clicked, this, &TfrmMenuRiepilogo::btnVisualizzaClick);
    connect(imgEsci, &QPushButton::clicked, this, &TfrmMenuRiepilogo::imgEsciClick);
    // Escape leaves the window as its "Esci" does, wherever the focus is.
    escapePresses(this, imgEsci);
    connect(imgGuida, &QPushButton::clicked, this, &TfrmMenuRiepilogo::imgGuidaClick);
}

void TfrmMenuRiepilogo::showEvent(QShowEvent* e) {
    SectionForm::showEvent(e);
    if (e->spontaneous()) return;
    txtTipologia->clear();
    lblAttendere->hide();
    txtTipologia->setFocus(Qt::OtherFocusReason);
}

void TfrmMenuRiepilogo::btnVisualizzaClick() {
    // Drawn at once: the summary reads its archive before its window opens.
    lblAttendere->show();
    lblAttendere->repaint();
    const std::unique_ptr<TfrmRiepilogo> list(new TfrmRiepilogo(this));
    list->setTipologia(txtTipologia->text());
    Modal::run(list.get());
    lblAttendere->hide();
}

void TfrmMenuRiepilogo::imgEsciClick() { close(); }

void TfrmMenuRiepilogo::imgGuidaClick() { showHelp(this, inventarioHelpTitle(), inventarioHelpParagraphs()); }

}  // namespace kv
