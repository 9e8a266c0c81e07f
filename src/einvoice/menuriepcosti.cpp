#include "einvoice/menuriepcosti.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <exception>

#include "common/clock.h"
#include "common/fixed_field.h"
#include "einvoice/fattura_lists.h"
#include "einvoice/riepcosti.h"
#include "ui/centred_panel.h"
#include "ui/field_helpers.h"
#include "ui/messages.h"
#include "ui/modal.h"
#include "ui/period_picker.h"
#include "ui/text_rules.h"

namespace kv {

TfrmMenuRiepCosti::TfrmMenuRiepCosti(QWidget* parent) : PeriodForm(parent) {
    setObjectName(QStringLiteral("frmMenuRiepCosti"));
    setWindowTitle(QStringLiteral(" Kavelto 9.0 - Riepilogo incassi percepiti"));
    setGradient(QColor(0x42, 0x7A, 0xA8), Qt::white);
    resize(1016, 713);
    setWindowState(Qt::WindowMaximized);

    QFrame* panel = centredPanel(this, QSize(940, 640));
    auto* root = new QVBoxLayout(panel);
    root->setContentsMargins(30, 24, 30, 24);
    auto info = [panel](const QString& text) {
        auto* l = new QLabel(text, panel);
        l->setWordWrap(true);
        return l;
    };
    root->addWidget(
        info(QStringLiteral("Indicare l'anno solare di interesse, il codice fiscale del cliente e la "
                            "descrizione del bene o servizio riportato nella linea 1.")));
    root->addWidget(
        info(QStringLiteral("Per ottenere il riepilogo di tutte le fatture emesse nell'intervallo di "
                            "tempo, lasciare in bianco i campi di testo.")));

    auto* fields = new QGridLayout;
    createYear(panel);
    txtCodFiscCliente = new QLineEdit(panel);
    txtCodFiscCliente->setObjectName(QStringLiteral("txtCodFiscCliente"));
    txtCodFiscCliente->setMaximumWidth(240);
    limitTypedLength(txtCodFiscCliente, 16);
    addKeyFilter(txtCodFiscCliente, KeyRule::LettersDigits);
    upperTrimWhileTyping(txtCodFiscCliente);
    txtDescBene01 = new QLineEdit(panel);
    txtDescBene01->setObjectName(QStringLiteral("txtDescBene01"));
    limitTypedLength(txtDescBene01, 250);
    fields->addWidget(new QLabel(QStringLiteral("Anno:"), panel), 0, 0);
    fields->addWidget(txtAnno, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("Codice fiscale cliente:"), panel), 1, 0);
    fields->addWidget(txtCodFiscCliente, 1, 1);
    fields->addWidget(new QLabel(QStringLiteral("Descrizione bene o servizio (linea 1):"), panel), 2, 0);
    fields->addWidget(txtDescBene01, 2, 1);
    fields->setColumnStretch(1, 1);
    root->addLayout(fields);

    root->addWidget(
        info(QStringLiteral("Indicare l'intervallo di tempo relativo al periodo da riepilogare in base "
                            "alla data di emissione delle fatture.")));
    addPeriod(panel, root);

    enterChain({txtAnno, txtCodFiscCliente, txtDescBene01, txtGiornoInizio, txtMeseInizio, txtGiornoFine, txtMeseFine,
                btnVisualizza});
    setTabOrder(txtAnno, txtCodFiscCliente);
    setTabOrder(txtCodFiscCliente, txtGiornoInizio);
    setTabOrder(txtGiornoInizio, txtMeseInizio);
    setTabOrder(txtMeseInizio, txtGiornoFine);
    setTabOrder(txtGiornoFine, txtMeseFine);
    setTabOrder(txtMeseFine, btnVisualizza);
    setTabOrder(btnVisualizza, btnEsci);
    setTabOrder(btnEsci, txtDescBene01);

    connect(btnVisualizza, &QPushButton::clicked, this, &TfrmMenuRiepCosti::btnVisualizzaClick);
}

void TfrmMenuRiepCosti::showEvent(QShowEvent* e) {
    PeriodForm::showEvent(e);
    if (e->spontaneous()) return;
    txtCodFiscCliente->clear();
    txtDescBene01->clear();
    txtAnno->setText(Clock::today().toString(QStringLiteral("yyyy")));
    clearPeriod();
    txtCodFiscCliente->setFocus();
}

void TfrmMenuRiepCosti::btnVisualizzaClick() {
    lblDataInizio->clear();
    lblDataFine->clear();
    const PeriodCheck p = incomePeriod(txtAnno->text(), txtGiornoInizio->currentText(), txtMeseInizio->currentText(),
                                       txtGiornoFine->currentText(), txtMeseFine->currentText());
    lblDataInizio->setText(p.fromText);
    lblDataFine->setText(p.toText);
    if (!p.ok) return refuse(p.message, p.warning, p.focus.isEmpty() ? nullptr : findChild<QWidget*>(p.focus));
    // Drawn at once: the summary reads its archive before its window opens.
    lblAttendere->show();
    lblAttendere->repaint();
    try {
        runDialog<TfrmRiepCosti>(this);
    } catch (const std::exception&) {
        refuse(QStringLiteral("Attenzione: il file di archivio non risulta accessibile."), false, nullptr);
    }
    lblAttendere->hide();
}

void TfrmMenuRiepCosti::btnEsciClick() { close(); }

}  // namespace kv
