#include "registries/riepilogo.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "common/fixed_field.h"
#include "common/record_list.h"
#include "dialogs/guida.h"
#include "registries/magazzino_record.h"
#include "registries/magazzino_views.h"
#include "registries/menuriepilogo.h"
#include "ui/field_helpers.h"
#include "ui/centred_panel.h"
#include "ui/find_in_list.h"
#include "ui/messages.h"
#include "ui/reports/list_print.h"

namespace kv {

TfrmRiepilogo::TfrmRiepilogo(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmRiepilogo"));
    setWindowTitle(QStringLiteral(" Kavelto 9.0 - Inventario Merce"));
    setWindowState(Qt::WindowMaximized);

    // The controls on one centred panel.
    QFrame* panel = centredPanel(this, QSize(1100, 680));

    auto* root = new QVBoxLayout(panel);
    QFont bold = font();
    bold.setBold(true);
    auto pair = [&](const QString& caption, QLabel** value, const char* name, const QString& design) {
        auto* row = new QHBoxLayout;
        auto* c = new QLabel(caption, panel);
        c->setFont(bold);
        *value = new QLabel(design, panel);
        (*value)->setObjectName(QLatin1String(name));
        (*value)->setTextFormat(Qt::PlainText);
        row->addWidget(c);
        row->addWidget(*value, 1);
        return row;
    };
    root->addLayout(pair(QStringLiteral("Tipologia selezionata:"), &titTipologia, "titTipologia",
                         QStringLiteral("Tutti gli articoli in magazzino.")));
    root->addWidget(new QLabel(QString::fromUtf8("Immettere una o pi\u00f9 parole consecutive presenti nella scheda in "
                                                 "elenco da cercare e premere il pulsante Trova."),
                               panel));
    root->addWidget(new QLabel(QStringLiteral("Per spostarsi sulla voce successiva contenente la stessa chiave di "
                                              "ricerca, fare di nuovo clic su Trova."),
                               panel));
    auto* find = new QHBoxLayout;
    txtTrova = new QLineEdit(panel);
    txtTrova->setObjectName(QStringLiteral("txtTrova"));
    QFont tf(QStringLiteral("Verdana"));
    tf.setPointSize(12);
    tf.setBold(true);
    txtTrova->setFont(tf);
    btnTrova = new QPushButton(QStringLiteral("Trova"), panel);
    btnTrova->setObjectName(QStringLiteral("btnTrova"));
    find->addWidget(txtTrova, 1);
    find->addWidget(btnTrova);
    root->addLayout(find);

    lstRecords = new QListWidget(panel);
    lstRecords->setObjectName(QStringLiteral("lstRecords"));
    applyListLook(lstRecords);
    root->addWidget(lstRecords, 1);

    root->addLayout(pair(QStringLiteral("Valore totale:"), &lblTotale, "lblTotale", QStringLiteral("0,00")));
    panInfo = new QLabel(inventarioCountText(0), panel);
    panInfo->setObjectName(QStringLiteral("panInfo"));
    root->addWidget(panInfo);

    auto* buttons = new QHBoxLayout;
    btnEsci = new QPushButton(QStringLiteral("Esci"), panel);
    btnEsci->setObjectName(QStringLiteral("btnEsci"));
    imgGuida = new QPushButton(QStringLiteral("Guida"), panel);
    imgGuida->setObjectName(QStringLiteral("imgGuida"));
    btnStampa = new QPushButton(QStringLiteral("Stampa inventario"), panel);
    btnStampa->setObjectName(QStringLiteral("btnStampa"));
    for (QPushButton* b : {btnTrova, btnEsci, imgGuida, btnStampa}) enterClicks(b);
    buttons->addWidget(btnEsci);
    buttons->addWidget(imgGuida);
    buttons->addStretch();
    buttons->addWidget(btnStampa);
    root->addLayout(buttons);

    enterMovesTo(txtTrova, btnTrova);
    connect(btnTrova, &QPushButton::clicked, this, &TfrmRiepilogo::btnTrovaClick);
    connect(btnStampa, &QPushButton::clicked, this, &TfrmRiepilogo::btnStampaClick);
    connect(btnEsci, &QPushButton::clicked, this, &TfrmRiepilogo::btnEsciClick);
    connect(imgGuida, &QPushButton::clicked, this, &TfrmRiepilogo::imgGuidaClick);
}

void TfrmRiepilogo::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (e->spontaneous() || filled_) return;
    filled_ = true;
    fill();
}

void TfrmRiepilogo::fill() {
    lastKey_.clear();
    txtTrova->clear();
    const InventarioMerce inv = inventarioMerce(magazzinoArchivePath(), tipologia_);
    std::vector<ListEntry> entries;
    entries.reserve(inv.list.entries.size());
    for (const ListedRecord& e : inv.list.entries) entries.push_back({e.line, e.position});
    fillRecordList(lstRecords, std::move(entries));
    titTipologia->setText(inv.titolo);
    lblTotale->setText(inv.totale);
    panInfo->setText(inventarioCountText(lstRecords->count()));
    txtTrova->setFocus(Qt::OtherFocusReason);
    // An inventory that lacks records or values says so.
    reportScan(inv.list.scan, this,
               QString::fromUtf8("L'inventario e il valore totale non comprendono questa scheda n\u00e9 le eventuali "
                                 "successive."));
    if (!inv.list.skipped.empty())
        Messages::warning(unreadableValuesText(inv.list.skipped, totalLeavesOutText()), this);
}

void TfrmRiepilogo::btnTrovaClick() { findNextLine(this, lstRecords, txtTrova->text(), lastKey_); }

void TfrmRiepilogo::btnStampaClick() {
    ListPrint::print(inventarioPrintTitle(titTipologia->text()),
                     inventarioPrintLines(listLines(lstRecords), lblTotale->text()), this);
}

void TfrmRiepilogo::btnEsciClick() { reject(); }

void TfrmRiepilogo::imgGuidaClick() { showHelp(this, inventarioHelpTitle(), inventarioHelpParagraphs()); }

void TfrmRiepilogo::done(int result) {
    lstRecords->clear();
    QDialog::done(result);
}

}  // namespace kv
