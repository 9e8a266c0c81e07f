#include "dialogs/numerazionexml.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include "common/text.h"
#include "dialogs/settings_files.h"
#include "einvoice/fattura_record.h"
#include "einvoice/fattura_settings.h"
#include "ui/field_helpers.h"
#include "ui/messages.h"
#include "ui/modal.h"
#include "ui/text_rules.h"

namespace kv {

TfrmNumerazioneXML::TfrmNumerazioneXML(QWidget* parent) : SmallDialog(parent, QColor(0x46, 0x82, 0xB4)) {
    setObjectName(QStringLiteral("frmNumerazioneXML"));
    setWindowTitle(QStringLiteral(" Impostazione inizio numerazione fatture"));
    setFixedSize(500, 250);
    QWidget* b = this;

    grpNumerazione = new QGroupBox(QStringLiteral(" Inizia numerazione da: "), b);
    grpNumerazione->setObjectName(QStringLiteral("grpNumerazione"));
    grpNumerazione->setGeometry(20, 16, 200, 80);
    txtInizio = new QLineEdit(QStringLiteral("1"), grpNumerazione);
    txtInizio->setObjectName(QStringLiteral("txtInizio"));
    txtInizio->setGeometry(30, 32, 140, 30);
    txtInizio->setAlignment(Qt::AlignCenter);
    QFont f(QStringLiteral("Verdana"));
    f.setBold(true);
    f.setPointSize(12);
    txtInizio->setFont(f);
    limitTypedLength(txtInizio, 5);
    effInizio = addFocusHighlight(txtInizio, QStringLiteral("effInizio"));
    addKeyFilter(txtInizio, KeyRule::Digits);

    auto* icoIstruzioni01 = new QLabel(QStringLiteral("Questa funzione permette di avviare la numerazione automatica "
                                                      "delle fatture da un numero superiore a 1."),
                                       b);
    icoIstruzioni01->setObjectName(QStringLiteral("icoIstruzioni01"));
    icoIstruzioni01->setWordWrap(true);
    icoIstruzioni01->setGeometry(240, 16, 240, 80);
    auto* icoIstruzioni02 = new QLabel(QStringLiteral("Attenzione: la numerazione automatica ha effetto solo se il "
                                                      "pulsante \"Nuovo\" viene premuto prima di compilare la fattura."),
                                       b);
    icoIstruzioni02->setObjectName(QStringLiteral("icoIstruzioni02"));
    icoIstruzioni02->setWordWrap(true);
    icoIstruzioni02->setStyleSheet(QStringLiteral("color: #C00000;"));
    icoIstruzioni02->setGeometry(20, 110, 460, 60);

    btnApplica = new QPushButton(QStringLiteral("Applica e chiudi"), b);
    btnApplica->setObjectName(QStringLiteral("btnApplica"));
    btnApplica->setGeometry(190, 190, 140, 32);
    btnAnnulla = new QPushButton(QStringLiteral("Annulla"), b);
    btnAnnulla->setObjectName(QStringLiteral("btnAnnulla"));
    btnAnnulla->setGeometry(340, 190, 140, 32);

    lblMemory = new QLabel(b);
    lblMemory->setObjectName(QStringLiteral("lblMemory"));
    lblMemory->hide();

    enterMovesTo(txtInizio, btnApplica);
    onFocusOut(txtInizio, [this] { txtInizioExit(); });
    connect(btnApplica, &QPushButton::clicked, this, &TfrmNumerazioneXML::btnApplicaClick);
    connect(btnAnnulla, &QPushButton::clicked, this, &TfrmNumerazioneXML::btnAnnullaClick);
    setTabOrder(txtInizio, btnApplica);
    setTabOrder(btnApplica, btnAnnulla);
}

QString TfrmNumerazioneXML::token() { return QStringLiteral("fatture"); }

void TfrmNumerazioneXML::showEvent(QShowEvent* e) {
    SmallDialog::showEvent(e);
    if (e->spontaneous()) return;
    if (trimmed(lblMemory->text()) == token()) txtInizio->setText(NumerazioneFatture::read());
    if (trimmed(txtInizio->text()).isEmpty()) txtInizio->setText(QStringLiteral("1"));
    txtInizio->setFocus(Qt::OtherFocusReason);
}

void TfrmNumerazioneXML::txtInizioExit() {
    txtInizio->setText(NumerazioneDoc::normalizza(txtInizio->text(), kMaxFatturaNumber));
}

void TfrmNumerazioneXML::btnApplicaClick() {
    txtInizioExit();  // the value as it leaves the field, also when Enter was never pressed
    if (trimmed(lblMemory->text()) == token() && !NumerazioneFatture::write(trimmed(txtInizio->text()))) {
        Messages::warning(QString::fromUtf8("Attenzione: non \u00e8 stato possibile salvare l'inizio della "
                                            "numerazione delle fatture nel file \"Dorvessa.ini\".\n\r\n\rAccertarsi "
                                            "di possedere i privilegi di scrittura nella cartella di installazione "
                                            "del programma."),
                          this);
        return;
    }
    accept();
}

void TfrmNumerazioneXML::btnAnnullaClick() { reject(); }

void TfrmNumerazioneXML::open(QWidget* owner, const QString& token) {
    runDialog<TfrmNumerazioneXML>(owner, [&](TfrmNumerazioneXML* d) { d->lblMemory->setText(token); });
}

}  // namespace kv
