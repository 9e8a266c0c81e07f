#include "dialogs/numerazionedoc.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include "common/ini_file.h"
#include "common/text.h"
#include "dialogs/settings_files.h"
#include "ui/field_helpers.h"
#include "ui/text_rules.h"
#include "ui/messages.h"
#include "ui/modal.h"

namespace kv {

TfrmNumerazioneDoc::TfrmNumerazioneDoc(QWidget* parent) : SmallDialog(parent, QColor(0x42, 0x7A, 0xA8)) {
    setObjectName(QStringLiteral("frmNumerazioneDoc"));
    setWindowTitle(QStringLiteral(" Impostazione inizio numerazione"));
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

    auto* shpSezione01 = new QLabel(QStringLiteral("Questa funzione permette di avviare la numerazione automatica "
                                                   "dei documenti da un numero superiore a 1."),
                                    b);
    shpSezione01->setObjectName(QStringLiteral("shpSezione01"));
    shpSezione01->setWordWrap(true);
    shpSezione01->setGeometry(240, 16, 240, 80);
    auto* shpSezione02 = new QLabel(QStringLiteral("Attenzione: la numerazione automatica richiede che il pulsante "
                                                   "\"Nuovo\" sia premuto prima di compilare il documento."),
                                    b);
    shpSezione02->setObjectName(QStringLiteral("shpSezione02"));
    shpSezione02->setWordWrap(true);
    shpSezione02->setStyleSheet(QStringLiteral("color: #C00000;"));
    shpSezione02->setGeometry(20, 110, 460, 60);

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
    connect(btnApplica, &QPushButton::clicked, this, &TfrmNumerazioneDoc::btnApplicaClick);
    connect(btnAnnulla, &QPushButton::clicked, this, &TfrmNumerazioneDoc::btnAnnullaClick);
    setTabOrder(txtInizio, btnApplica);
    setTabOrder(btnApplica, btnAnnulla);
}

void TfrmNumerazioneDoc::showEvent(QShowEvent* e) {
    SmallDialog::showEvent(e);
    if (e->spontaneous()) return;
    if (const NumerazioneKind* k = NumerazioneDoc::find(lblMemory->text()))
        txtInizio->setText(IniFile(NumerazioneDoc::file()).readString(k->section, NumerazioneDoc::key()));
    if (trimmed(txtInizio->text()).isEmpty()) txtInizio->setText(QStringLiteral("1"));
    txtInizio->setFocus(Qt::OtherFocusReason);
}

void TfrmNumerazioneDoc::txtInizioExit() { txtInizio->setText(NumerazioneDoc::normalizza(txtInizio->text())); }

void TfrmNumerazioneDoc::btnApplicaClick() {
    txtInizioExit();  // the value as it leaves the field, also when Enter was never pressed
    if (const NumerazioneKind* k = NumerazioneDoc::find(lblMemory->text())) {
        IniFile ini(NumerazioneDoc::file());
        if (!ini.writeString(k->section, NumerazioneDoc::key(), trimmed(txtInizio->text()))) {
            Messages::warning(QString::fromUtf8("Attenzione: non \u00e8 stato possibile salvare l'inizio della "
                                                "numerazione nel file \"Kavelto.ini\".\n\r\n\rAccertarsi di possedere "
                                                "i privilegi di scrittura nella cartella di installazione del "
                                                "programma."),
                              this);
            return;
        }
    }
    accept();
}

void TfrmNumerazioneDoc::btnAnnullaClick() { reject(); }

void TfrmNumerazioneDoc::open(QWidget* owner, const QString& token) {
    runDialog<TfrmNumerazioneDoc>(owner, [&](TfrmNumerazioneDoc* d) {
        d->lblMemory->setText(token);
        if (const NumerazioneKind* k = NumerazioneDoc::find(token)) d->setWindowTitle(k->caption);
    });
}

}  // namespace kv
