#include "einvoice/menuriepcosti.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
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
#include "ui/find_in_list.h"
#include "ui/messages.h"
#include "ui/modal.h"
#include "ui/period_picker.h"
#include "ui/text_rules.h"

namespace kv {

TfrmMenuRiepCosti::TfrmMenuRiepCosti(QWidget* parent) : SectionForm(parent) {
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
    txtAnno = new QLineEdit(panel);
    txtAnno->setObjectName(QStringLiteral("txtAnno"));
    txtAnno->setMaximumWidth(80);
    limitTypedLength(txtAnno, 4);
    addKeyFilter(txtAnno, KeyRule::Digits);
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
    auto* dates = new QHBoxLayout;
    PeriodEnd first, last;
    dates->addWidget(periodEndBox(panel, QStringLiteral(" Data inizio intervallo: "), "txtGiornoInizio",
                                  "txtMeseInizio", "lblAnnoInizio", &first));
    dates->addWidget(periodEndBox(panel, QStringLiteral(" Data fine intervallo: "), "txtGiornoFine", "txtMeseFine",
                                  "lblAnnoFine", &last));
    txtGiornoInizio = first.day;
    txtMeseInizio = first.month;
    lblAnnoInizio = first.year;
    txtGiornoFine = last.day;
    txtMeseFine = last.month;
    lblAnnoFine = last.year;
    root->addLayout(dates);

    lblAttendere = new QLabel(QStringLiteral("Caricamento riepilogo in corso. Attendere..."), panel);
    lblAttendere->setObjectName(QStringLiteral("lblAttendere"));
    lblAttendere->setAlignment(Qt::AlignCenter);
    lblAttendere->hide();
    root->addWidget(lblAttendere);
    root->addStretch();

    auto* buttons = new QHBoxLayout;
    btnEsci = new QPushButton(QStringLiteral("Esci"), panel);
    btnEsci->setObjectName(QStringLiteral("btnEsci"));
    btnVisualizza = new QPushButton(QStringLiteral("Visualizza riepilogo"), panel);
    btnVisualizza->setObjectName(QStringLiteral("btnVisualizza"));
    for (QPushButton* b : {btnEsci, btnVisualizza}) {
        enterClicks(b);
        b->setMinimumSize(180, 34);
    }
    buttons->addWidget(btnEsci);
    buttons->addStretch();
    buttons->addWidget(btnVisualizza);
    root->addLayout(buttons);

    lblDataInizio = new QLabel(panel);
    lblDataInizio->setObjectName(QStringLiteral("lblDataInizio"));
    lblDataFine = new QLabel(panel);
    lblDataFine->setObjectName(QStringLiteral("lblDataFine"));
    for (QLabel* l : {lblDataInizio, lblDataFine}) l->hide();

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

    // The year labels follow the year as it is typed.
    connect(txtAnno, &QLineEdit::textChanged, this, &TfrmMenuRiepCosti::copyYear);
    // The wait notice shows when the mouse presses the command, before it runs.
    connect(btnVisualizza, &QPushButton::pressed, lblAttendere, &QWidget::show);
    connect(btnVisualizza, &QPushButton::clicked, this, &TfrmMenuRiepCosti::btnVisualizzaClick);
    connect(btnEsci, &QPushButton::clicked, this, &TfrmMenuRiepCosti::btnEsciClick);
}

void TfrmMenuRiepCosti::copyYear() {
    const QString year = trimBlanks(txtAnno->text());
    lblAnnoInizio->setText(year);
    lblAnnoFine->setText(year);
}

void TfrmMenuRiepCosti::showEvent(QShowEvent* e) {
    SectionForm::showEvent(e);
    if (e->spontaneous()) return;
    txtCodFiscCliente->clear();
    txtDescBene01->clear();
    clearPeriodEnd({txtGiornoInizio, txtMeseInizio, lblAnnoInizio});
    clearPeriodEnd({txtGiornoFine, txtMeseFine, lblAnnoFine});
    txtAnno->setText(Clock::today().toString(QStringLiteral("yyyy")));
    copyYear();
    txtCodFiscCliente->setFocus();
}

void TfrmMenuRiepCosti::btnVisualizzaClick() {
    lblDataInizio->clear();
    lblDataFine->clear();
    const PeriodCheck p = incomePeriod(txtAnno->text(), txtGiornoInizio->currentText(), txtMeseInizio->currentText(),
                                       txtGiornoFine->currentText(), txtMeseFine->currentText());
    lblDataInizio->setText(p.fromText);
    lblDataFine->setText(p.toText);
    if (!p.ok) {
        lblAttendere->hide();
        if (p.warning)
            Messages::warning(p.message, this);
        else
            Messages::plain(p.message, this);
        if (QWidget* focus = p.focus.isEmpty() ? nullptr : findChild<QWidget*>(p.focus)) focus->setFocus();
        return;
    }
    lblAttendere->show();
    try {
        runDialog<TfrmRiepCosti>(this);
    } catch (const std::exception&) {
        lblAttendere->hide();
        Messages::plain(QStringLiteral("Attenzione: il file di archivio non risulta accessibile."), this);
    }
    lblAttendere->hide();
}

void TfrmMenuRiepCosti::btnEsciClick() { close(); }

}  // namespace kv
