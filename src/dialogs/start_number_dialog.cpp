#include "dialogs/start_number_dialog.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include "common/text.h"
#include "ui/field_helpers.h"
#include "ui/messages.h"
#include "ui/text_rules.h"

namespace kv {

StartNumberDialog::StartNumberDialog(QWidget* parent, const Texts& texts) : SmallDialog(parent, texts.color) {
    setObjectName(texts.objectName);
    setWindowTitle(texts.title);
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

    auto* note = new QLabel(texts.note, b);
    note->setObjectName(texts.noteName);
    note->setWordWrap(true);
    note->setGeometry(240, 16, 240, 80);
    auto* warning = new QLabel(texts.warning, b);
    warning->setObjectName(texts.warningName);
    warning->setWordWrap(true);
    warning->setStyleSheet(QStringLiteral("color: #C00000;"));
    warning->setGeometry(20, 110, 460, 60);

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
    connect(btnApplica, &QPushButton::clicked, this, &StartNumberDialog::btnApplicaClick);
    connect(btnAnnulla, &QPushButton::clicked, this, &StartNumberDialog::btnAnnullaClick);
    setTabOrder(txtInizio, btnApplica);
    setTabOrder(btnApplica, btnAnnulla);
}

void StartNumberDialog::showEvent(QShowEvent* e) {
    SmallDialog::showEvent(e);
    if (e->spontaneous()) return;
    resultWindowShown(this);
    txtInizio->setFocus(Qt::OtherFocusReason);
}

bool StartNumberDialog::readResult() {
    QString start = txtInizio->text();
    QString failure;
    if (!readStart(lblMemory->text(), &start, &failure)) {
        Messages::refusal(failure, reportOver(this));
        return false;
    }
    txtInizio->setText(start);
    if (trimmed(txtInizio->text()).isEmpty()) txtInizio->setText(QStringLiteral("1"));
    return true;
}

void StartNumberDialog::txtInizioExit() { txtInizio->setText(normalised(txtInizio->text())); }

void StartNumberDialog::btnApplicaClick() {
    // A start that was never read is not stored.
    if (!resultReady()) return;
    txtInizioExit();  // the value as it leaves the field, also when Enter was never pressed
    QString failure;
    if (!writeStart(lblMemory->text(), trimmed(txtInizio->text()), &failure)) {
        Messages::warning(failure, this);
        return;
    }
    accept();
}

void StartNumberDialog::btnAnnullaClick() { reject(); }

}  // namespace kv
