#include "dialogs/aliquoteiva.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include "common/ini_file.h"
#include "common/numbers.h"
#include "common/save_file.h"
#include "common/text.h"
#include "dialogs/settings_files.h"
#include "ui/amount_field.h"
#include "ui/field_helpers.h"
#include "ui/text_rules.h"
#include "ui/messages.h"
#include "ui/modal.h"

namespace kv {

TfrmAliquoteIva::TfrmAliquoteIva(QWidget* parent) : SmallDialog(parent) {
    setObjectName(QStringLiteral("frmAliquoteIva"));
    setWindowTitle(QStringLiteral(" Impostazione aliquote IVA"));
    setFixedSize(420, 290);
    QWidget* b = this;

    auto* imgTitolo = new QLabel(QStringLiteral("Aliquote IVA"), b);
    imgTitolo->setObjectName(QStringLiteral("imgTitolo"));
    QFont tf = imgTitolo->font();
    tf.setBold(true);
    tf.setPointSize(14);
    imgTitolo->setFont(tf);
    imgTitolo->setGeometry(20, 12, 380, 30);

    QFont f(QStringLiteral("Verdana"));
    f.setBold(true);
    f.setPointSize(12);
    for (int i = 0; i < 3; ++i) {
        const QString nn = QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0'));
        const int y = 56 + i * 44;
        lblNumIva[i] = new QLabel(QStringLiteral("%1.").arg(i + 1), b);
        lblNumIva[i]->setObjectName(QStringLiteral("lblNumIva") + nn);
        lblNumIva[i]->setGeometry(110, y + 5, 30, 22);
        txtIva[i] = new QLineEdit(AliquoteIva::defaultRate(i + 1), b);
        txtIva[i]->setObjectName(QStringLiteral("txtIva") + nn);
        txtIva[i]->setGeometry(140, y, 120, 32);
        txtIva[i]->setAlignment(Qt::AlignCenter);
        txtIva[i]->setFont(f);
        limitTypedLength(txtIva[i], 5);
        // A rate: empty gives 0,00, a number its text with two decimals; a text
        // that is not a number stays for correction and is not stored.
        AmountRule rate;
        rate.caption = QStringLiteral("Aliquota IVA n. %1").arg(i + 1);
        rate.decimals = 2;
        rate.emptyAsZero = true;
        installAmountField(txtIva[i], rate);
        lblPercIva[i] = new QLabel(QStringLiteral("%"), b);
        lblPercIva[i]->setObjectName(QStringLiteral("lblPercIva") + nn);
        lblPercIva[i]->setGeometry(268, y + 5, 30, 22);
    }
    enterChain({txtIva[0], txtIva[1], txtIva[2]}, true);

    auto* icoNote = new QLabel(QStringLiteral("Premere \"Applica e chiudi\" per confermare le impostazioni "
                                              "o \"Annulla\" per uscire senza salvare."),
                               b);
    icoNote->setObjectName(QStringLiteral("icoNote"));
    icoNote->setWordWrap(true);
    icoNote->setGeometry(20, 190, 380, 40);

    btnApplica = new QPushButton(QStringLiteral("Applica e chiudi"), b);
    btnApplica->setObjectName(QStringLiteral("btnApplica"));
    btnApplica->setGeometry(110, 240, 140, 32);
    btnAnnulla = new QPushButton(QStringLiteral("Annulla"), b);
    btnAnnulla->setObjectName(QStringLiteral("btnAnnulla"));
    btnAnnulla->setGeometry(260, 240, 140, 32);
    connect(btnApplica, &QPushButton::clicked, this, &TfrmAliquoteIva::btnApplicaClick);
    connect(btnAnnulla, &QPushButton::clicked, this, &TfrmAliquoteIva::btnAnnullaClick);
    setTabOrder(txtIva[0], txtIva[1]);
    setTabOrder(txtIva[1], txtIva[2]);
    setTabOrder(txtIva[2], btnApplica);
    setTabOrder(btnApplica, btnAnnulla);
}

void TfrmAliquoteIva::showEvent(QShowEvent* e) {
    SmallDialog::showEvent(e);
    if (e->spontaneous()) return;
    resultWindowShown(this);
}

bool TfrmAliquoteIva::readResult() {
    const std::optional<QStringList> rates = AliquoteIva::read();
    if (!rates) {
        Messages::refusal(notReadText(QStringLiteral("le aliquote IVA"), AliquoteIva::file()), reportOver(this));
        return false;
    }
    for (int i = 0; i < 3; ++i) txtIva[i]->setText(rates->value(i));
    return true;
}

void TfrmAliquoteIva::btnApplicaClick() {
    // Rates that were never read are not stored.
    if (!resultReady()) return;
    // The rate being edited is read as leaving it gives it; every rate must be a number.
    if (!amountFieldsReady(this)) return;
    QStringList rates;
    for (QLineEdit* e : txtIva) rates << trimmed(e->text());
    if (rates[0] == rates[1] || rates[0] == rates[2] || rates[1] == rates[2]) {
        rates.clear();
        for (int i = 0; i < 3; ++i) {
            rates << AliquoteIva::defaultRate(i + 1);
            txtIva[i]->setText(rates.last());
        }
        Messages::warning(QString::fromUtf8("Attenzione: due delle aliquote IVA indicate sono uguali.\n\r\n\r"
                                            "Sono state ripristinate le aliquote predefinite: 22,00%, 10,00% e 5,00%."),
                          this);
    }
    QList<QPair<QString, QString>> values;
    for (int i = 0; i < 3; ++i) values.append({AliquoteIva::key(i + 1), rates[i]});
    if (!writeIniValues(AliquoteIva::file(), AliquoteIva::section(), values)) {
        Messages::warning(settingsNotSavedText(QStringLiteral("le aliquote IVA"), AliquoteIva::file()), this);
        return;
    }
    accept();
}

void TfrmAliquoteIva::btnAnnullaClick() { reject(); }

void TfrmAliquoteIva::open(QWidget* owner) { runDialog<TfrmAliquoteIva>(owner); }

}  // namespace kv
