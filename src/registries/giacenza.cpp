#include "registries/giacenza.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/fixed_field.h"
#include "ui/amount_field.h"
#include "ui/field_helpers.h"
#include "ui/find_in_list.h"
#include "ui/messages.h"
#include "ui/text_rules.h"

namespace kv {

TfrmGiacenza::TfrmGiacenza(QWidget* owner, StockChange change) : SmallDialog(owner), change_(change) {
    setObjectName(QStringLiteral("frmGiacenza"));
    setWindowTitle(QStringLiteral(" Aggiornamento giacenza"));
    setFixedSize(364, 339);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(24, 24, 24, 24);
    QFont bold = font();
    bold.setBold(true);
    auto edit = [&](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setAlignment(Qt::AlignRight);
        e->setFont(bold);
        return e;
    };
    txtGiacenza = edit("txtGiacenza");
    txtAggiunta = edit("txtAggiunta");
    txtTotale = edit("txtTotale");
    txtTotale->setReadOnly(true);
    QPalette crimson = txtTotale->palette();
    crimson.setColor(QPalette::Text, QColor(0xDC, 0x14, 0x3C));
    txtTotale->setPalette(crimson);
    lblAggiunta = new QLabel(stockChangeLabel(change), this);
    lblAggiunta->setObjectName(QStringLiteral("lblAggiunta"));
    btnTotale = new QPushButton(QStringLiteral("Calcola totale"), this);
    btnTotale->setObjectName(QStringLiteral("btnTotale"));
    btnAggiorna = new QPushButton(QStringLiteral("Applica e chiudi"), this);
    btnAggiorna->setObjectName(QStringLiteral("btnAggiorna"));
    btnChiudi = new QPushButton(QStringLiteral("Annulla"), this);
    btnChiudi->setObjectName(QStringLiteral("btnChiudi"));

    grid->addWidget(new QLabel(QStringLiteral("Giacenza attuale:"), this), 0, 0);
    grid->addWidget(txtGiacenza, 0, 1);
    grid->addWidget(lblAggiunta, 1, 0);
    grid->addWidget(txtAggiunta, 1, 1);
    grid->addWidget(btnTotale, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Nuova giacenza:"), this), 3, 0);
    grid->addWidget(txtTotale, 3, 1);
    grid->addWidget(btnChiudi, 4, 0);
    grid->addWidget(btnAggiorna, 4, 1);

    // Quantities (installQuantityField) of at most the characters of the stock
    // field: a character more is refused, never the field emptied. Leaving a field
    // makes its number whole, as the card's stock field does; a text that is not
    // a number (or holds a sign the user typed) stays, named, for correction, and
    // the total refuses it.
    const std::pair<QLineEdit*, QString> quantities[] = {{txtGiacenza, QStringLiteral("Giacenza attuale")},
                                                         {txtAggiunta, stockChangeLabel(change).chopped(1)}};
    for (const auto& [e, caption] : quantities) {
        AmountRule rule;
        rule.caption = caption;
        rule.capacity = kStockDialogLength;
        rule.emptyAsZero = true;
        rule.zero = QStringLiteral("0");
        rule.normalise = leaveStockField;
        installQuantityField(e, rule);
        limitTypedLength(e, kStockDialogLength);
    }
    enterMovesTo(txtGiacenza, txtAggiunta);
    enterMovesTo(txtAggiunta, btnTotale);
    for (QPushButton* b : {btnTotale, btnAggiorna, btnChiudi}) enterClicks(b);
    connect(btnTotale, &QPushButton::clicked, this, &TfrmGiacenza::btnTotaleClick);
    connect(btnAggiorna, &QPushButton::clicked, this, &TfrmGiacenza::btnAggiornaClick);
    connect(btnChiudi, &QPushButton::clicked, this, &TfrmGiacenza::btnChiudiClick);
}

void TfrmGiacenza::setStock(const QString& stock) {
    txtGiacenza->setText(trimBlanks(stock));
    txtAggiunta->setText(QStringLiteral("0"));
    txtTotale->setText(trimBlanks(stock));
}

bool TfrmGiacenza::btnTotaleClick() {
    if (!amountFieldsReady(this)) return false;
    const StockTotal t = stockTotal(change_, txtGiacenza->text(), txtAggiunta->text(), txtTotale->text());
    if (!t.ok()) {
        Messages::warning(stockTotalWarning(change_, t), this);
        if (t.control == QLatin1String("txtGiacenza")) txtGiacenza->setFocus(Qt::OtherFocusReason);
        if (t.control == QLatin1String("txtAggiunta") || t.control == QLatin1String("txtTotale"))
            txtAggiunta->setFocus(Qt::OtherFocusReason);
        return false;
    }
    txtGiacenza->setText(t.giacenza);
    txtAggiunta->setText(t.aggiunta);
    txtTotale->setText(t.totale);
    return true;
}

void TfrmGiacenza::btnAggiornaClick() {
    if (!btnTotaleClick()) return;
    result_ = trimBlanks(txtTotale->text());
    accept();
}

void TfrmGiacenza::btnChiudiClick() { reject(); }

}  // namespace kv
