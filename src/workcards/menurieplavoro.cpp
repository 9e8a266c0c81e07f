#include "workcards/menurieplavoro.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <exception>

#include "common/fixed_field.h"
#include "common/period_check.h"
#include "common/text.h"
#include "registries/trovaclienti.h"
#include "ui/field_helpers.h"
#include "ui/messages.h"
#include "ui/modal.h"
#include "ui/period_picker.h"
#include "ui/text_rules.h"
#include "workcards/lavoro_record.h"
#include "workcards/menulavoro.h"
#include "workcards/rieplavoro.h"

namespace kv {
TfrmMenuRiepLavoro::TfrmMenuRiepLavoro(QWidget* parent) : PeriodForm(parent) {
    setObjectName(QStringLiteral("frmMenuRiepLavoro"));
    setWindowTitle(QStringLiteral(" Kavelto 9.0 - Riepilogo Schede di Lavoro"));
    setGradient(QColor(0x42, 0x7A, 0xA8), Qt::white);
    resize(900, 620);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(40, 30, 40, 30);
    auto info = [this](const QString& text) {
        auto* l = new QLabel(text, this);
        l->setWordWrap(true);
        return l;
    };
    root->addWidget(
        info(QStringLiteral("Indicare l'anno solare di interesse, il cognome e nome del cliente e la targa "
                            "del suo automezzo.")));
    root->addWidget(
        info(QStringLiteral("Per ottenere il riepilogo di tutte le Schede di Lavoro, lasciare in bianco i "
                            "campi di testo.")));

    auto* fields = new QGridLayout;
    createYear(this);
    txtCliente = new QLineEdit(this);
    txtCliente->setObjectName(QStringLiteral("txtCliente"));
    limitTypedLength(txtCliente, 50);
    impCodTariffa = new QPushButton(QString::fromUtf8("\u2026"), this);
    impCodTariffa->setObjectName(QStringLiteral("impCodTariffa"));
    impCodTariffa->setToolTip(QStringLiteral("Importa il cliente dall'archivio anagrafico dei clienti."));
    impCodTariffa->setFocusPolicy(Qt::NoFocus);
    impCodTariffa->setAutoDefault(false);
    txtTarga = new QLineEdit(this);
    txtTarga->setObjectName(QStringLiteral("txtTarga"));
    limitTypedLength(txtTarga, 30);
    upperOnKeyRelease(txtTarga);
    fields->addWidget(new QLabel(QStringLiteral("Anno:"), this), 0, 0);
    fields->addWidget(txtAnno, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("Cognome e nome cliente:"), this), 1, 0);
    fields->addWidget(txtCliente, 1, 1);
    fields->addWidget(impCodTariffa, 1, 2);
    fields->addWidget(new QLabel(QStringLiteral("Targa automezzo:"), this), 2, 0);
    fields->addWidget(txtTarga, 2, 1);
    fields->setColumnStretch(1, 1);
    root->addLayout(fields);

    root->addWidget(
        info(QString::fromUtf8("Indicare l'intervallo di tempo relativo al periodo da riepilogare in base "
                               "alla data di emissione delle Schede di Lavoro.")));
    addPeriod(this, root);
    lblFile = new QLabel(QStringLiteral("FilePath"), this);
    lblFile->setObjectName(QStringLiteral("lblFile"));
    lblFile->hide();

    enterChain(
        {txtAnno, txtCliente, txtTarga, txtGiornoInizio, txtMeseInizio, txtGiornoFine, txtMeseFine, btnVisualizza});
    setTabOrder(txtAnno, txtCliente);
    setTabOrder(txtCliente, txtTarga);
    setTabOrder(txtTarga, txtGiornoInizio);
    setTabOrder(txtGiornoInizio, txtMeseInizio);
    setTabOrder(txtMeseInizio, txtGiornoFine);
    setTabOrder(txtGiornoFine, txtMeseFine);
    setTabOrder(txtMeseFine, btnVisualizza);
    setTabOrder(btnVisualizza, btnEsci);

    connect(impCodTariffa, &QPushButton::clicked, this, &TfrmMenuRiepLavoro::impCodTariffaClick);
    connect(btnVisualizza, &QPushButton::clicked, this, &TfrmMenuRiepLavoro::btnVisualizzaClick);
}

void TfrmMenuRiepLavoro::showEvent(QShowEvent* e) {
    PeriodForm::showEvent(e);
    if (e->spontaneous()) return;
    txtCliente->clear();
    txtTarga->clear();
    clearPeriod();
    txtCliente->setFocus();
}

void TfrmMenuRiepLavoro::impCodTariffaClick() {
    runDialog<TfrmTrovaClienti>(this, [&](TfrmTrovaClienti* d) { d->lblMemory->setText(QStringLiteral("riepilogo")); });
}

void TfrmMenuRiepLavoro::stop(const QString& text, QWidget* focus, bool plain) { refuse(text, !plain, focus); }

void TfrmMenuRiepLavoro::btnVisualizzaClick() {
    lblDataInizio->clear();
    lblDataFine->clear();
    // Checked here, not only by the key filter: a pasted year must not slip through.
    const PeriodCheck p = pickedPeriod(txtAnno->text(), txtGiornoInizio->currentText(), txtMeseInizio->currentText(),
                                       txtGiornoFine->currentText(), txtMeseFine->currentText(), true);
    lblDataInizio->setText(p.fromText);
    lblDataFine->setText(p.toText);
    if (!p.ok) return refuse(p.message, p.warning, p.focus.isEmpty() ? nullptr : findChild<QWidget*>(p.focus));

    lblFile->setText(lavoroArchivePath(trimBlanks(txtAnno->text())));
    // Drawn at once: the summary reads its archive before its window opens.
    lblAttendere->show();
    lblAttendere->repaint();
    try {
        runDialog<TfrmRiepLavoro>(this);
    } catch (const std::exception&) {
        stop(QStringLiteral("Attenzione: il file di archivio non risulta accessibile."), nullptr, true);
    }
    lblAttendere->hide();
}

void TfrmMenuRiepLavoro::btnEsciClick() { close(); }

void TfrmMenuRiepLavoro::setCustomerCriteria(const QString& name, const QString& plate) {
    txtCliente->setText(name);
    txtTarga->setText(plate);
}

}  // namespace kv
