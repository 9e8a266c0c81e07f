#include "registries/riepilogo.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <utility>

#include "common/fixed_field.h"
#include "common/record_list.h"
#include "dialogs/guida.h"
#include "registries/magazzino_record.h"
#include "registries/magazzino_views.h"
#include "registries/menuriepilogo.h"
#include "ui/field_helpers.h"
#include "ui/find_in_list.h"
#include "ui/messages.h"
#include "ui/summary_list.h"
#include "ui/reports/list_print.h"

namespace kv {

TfrmRiepilogo::TfrmRiepilogo(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmRiepilogo"));
    setWindowTitle(QStringLiteral(" Kavelto 9.0 - Inventario Merce"));
    // The controls on one panel that grows with the window.
    QFrame* panel = listWindowPanel(this, QSize(1100, 680));
    setWindowState(Qt::WindowMaximized);

    auto* root = new QVBoxLayout(panel);
    root->addLayout(captionedValueRow(panel, QStringLiteral("Tipologia selezionata:"), &titTipologia, "titTipologia",
                                      QStringLiteral("Tutti gli articoli in magazzino.")));
    addFindRow(panel, root,
               QString::fromUtf8("Immettere una o pi\u00f9 parole consecutive presenti nella scheda in elenco da "
                                 "cercare e premere il pulsante Trova."),
               &txtTrova, &btnTrova);
    lstRecords = addRecordList(panel, root);
    root->addLayout(
        captionedValueRow(panel, QStringLiteral("Valore totale:"), &lblTotale, "lblTotale", QStringLiteral("0,00")));
    panInfo = new QLabel(inventarioCountText(0), panel);
    panInfo->setObjectName(QStringLiteral("panInfo"));
    root->addWidget(panInfo);
    addExitHelpPrintRow(panel, root, QStringLiteral("Stampa inventario"), &btnEsci, &imgGuida, &btnStampa);

    enterMovesTo(txtTrova, btnTrova);
    connect(btnTrova, &QPushButton::clicked, this, &TfrmRiepilogo::btnTrovaClick);
    connect(btnStampa, &QPushButton::clicked, this, &TfrmRiepilogo::btnStampaClick);
    connect(btnEsci, &QPushButton::clicked, this, &TfrmRiepilogo::btnEsciClick);
    connect(imgGuida, &QPushButton::clicked, this, &TfrmRiepilogo::imgGuidaClick);
}

void TfrmRiepilogo::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (e->spontaneous()) return;
    resultWindowShown(this);
    txtTrova->setFocus(Qt::OtherFocusReason);
}

bool TfrmRiepilogo::readResult() {
    lastKey_.clear();
    txtTrova->clear();
    const InventarioMerce inv = inventarioMerce(magazzinoArchivePath(), tipologia_);
    const QString notDone = QString::fromUtf8("L'inventario non \u00e8 stato compilato.");
    if (!inv.list.scan.complete()) {
        reportScan(inv.list.scan, reportOver(this), notDone);
        return false;
    }
    // An article whose value or stock cannot be read would make the total and the
    // print look complete without it: nothing is shown.
    if (!inv.list.skipped.empty()) {
        Messages::refusal(
            unreadableValuesText(inv.list, notDone + QString::fromUtf8(" Correggere i valori nelle schede e riaprire "
                                                                       "l'inventario.")),
            reportOver(this));
        return false;
    }
    std::vector<ListEntry> entries;
    entries.reserve(inv.list.entries.size());
    for (const ListedRecord& e : inv.list.entries) entries.push_back({e.line, e.position});
    fillRecordList(lstRecords, std::move(entries));
    titTipologia->setText(inv.titolo);
    lblTotale->setText(inv.totale);
    panInfo->setText(inventarioCountText(lstRecords->count()));
    return true;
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
