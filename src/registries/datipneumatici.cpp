#include "registries/datipneumatici.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include "common/fixed_field.h"
#include "registries/magazzino_record.h"
#include "ui/field_helpers.h"
#include "ui/find_in_list.h"
#include "ui/text_rules.h"

namespace kv {
namespace {

int capacityOf(const char* field) {
    const RecordLayout& l = magazzinoLayout();
    return l.at(l.require(QLatin1String(field))).capacity;
}

QLineEdit* editOf(QWidget* w) {
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->lineEdit();
    return qobject_cast<QLineEdit*>(w);
}

QString textOf(const QWidget* w) {
    if (auto* c = qobject_cast<const QComboBox*>(w)) return trimBlanks(c->currentText());
    return trimBlanks(static_cast<const QLineEdit*>(w)->text());
}

void setTextOf(QWidget* w, const QString& text) {
    if (auto* c = qobject_cast<QComboBox*>(w))
        c->setEditText(trimBlanks(text));
    else
        static_cast<QLineEdit*>(w)->setText(trimBlanks(text));
}

}  // namespace

TfrmDatiPneumatici::TfrmDatiPneumatici(QWidget* owner) : SmallDialog(owner) {
    setObjectName(QStringLiteral("frmDatiPneumatici"));
    setWindowTitle(QStringLiteral(" Dati pneumatici"));
    setFixedSize(654, 405);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(24, 20, 24, 20);
    auto* info =
        new QLabel(QStringLiteral("Inserire i dati, fare clic su Applica e chiudi e poi sul pulsante Salva per "
                                  "salvare le modifiche."),
                   this);
    info->setWordWrap(true);
    grid->addWidget(info, 0, 0, 1, 3);
    const QStringList classes = {"A", "B", "C", "D", "E", "F", "G"};
    auto lineEdit = [this](QLineEdit*& member, const char* name) {
        member = new QLineEdit(this);
        member->setObjectName(QLatin1String(name));
        return member;
    };
    auto combo = [this](QComboBox*& member, const char* name, const QStringList& items) {
        member = new QComboBox(this);
        member->setObjectName(QLatin1String(name));
        makeFreeTextCombo(member);
        member->addItems(items);
        member->setCurrentIndex(-1);
        return member;
    };
    struct Row {
        const char* caption;
        QWidget* field;
        const char* record;
        const char* after;
    };
    const Row rows[] = {
        {"Marca:", lineEdit(txtMarca, "txtMarca"), "Marca", nullptr},
        {"Modello:", lineEdit(txtModello, "txtModello"), "Modello", nullptr},
        {"Consumo:", combo(txtConsumo, "txtConsumo", classes), "Consumo", nullptr},
        {"Aderenza:", combo(txtAderenza, "txtAderenza", classes), "Aderenza", nullptr},
        {"Rumorosit\u00e0:", lineEdit(txtRumore, "txtRumore"), "Rumore", "dB"},
        {"Onde nere:", combo(txtOnde, "txtOnde", {"1", "2", "3"}), "Onde", nullptr},
    };
    std::vector<QWidget*> chain;
    int r = 1;
    for (const Row& row : rows) {
        grid->addWidget(new QLabel(QString::fromUtf8(row.caption), this), r, 0);
        grid->addWidget(row.field, r, 1);
        if (row.after) grid->addWidget(new QLabel(QLatin1String(row.after), this), r, 2);
        ++r;
        QLineEdit* e = editOf(row.field);
        limitTypedLength(e, capacityOf(row.record));
        refuseOutsideCp1252(row.field);
        QString name = row.field->objectName().mid(3);
        addFocusHighlight(row.field, QStringLiteral("eff") + name);
        if (auto* c = qobject_cast<QComboBox*>(row.field)) clearSelectionOnFocus(c);
        chain.push_back(row.field);
    }
    enterChain(chain, true);
    btnAnnulla = new QPushButton(QStringLiteral("Annulla"), this);
    btnAnnulla->setObjectName(QStringLiteral("btnAnnulla"));
    btnApplica = new QPushButton(QStringLiteral("Applica e chiudi"), this);
    btnApplica->setObjectName(QStringLiteral("btnApplica"));
    grid->addWidget(btnAnnulla, r, 0);
    grid->addWidget(btnApplica, r, 1);
    for (QPushButton* b : {btnApplica, btnAnnulla}) enterClicks(b);
    connect(btnApplica, &QPushButton::clicked, this, &TfrmDatiPneumatici::btnApplicaClick);
    connect(btnAnnulla, &QPushButton::clicked, this, &TfrmDatiPneumatici::btnAnnullaClick);
}

void TfrmDatiPneumatici::setData(const TyreData& d) {
    setTextOf(txtMarca, d.marca);
    setTextOf(txtModello, d.modello);
    setTextOf(txtConsumo, d.consumo);
    setTextOf(txtAderenza, d.aderenza);
    setTextOf(txtRumore, d.rumore);
    setTextOf(txtOnde, d.onde);
}

TyreData TfrmDatiPneumatici::data() const {
    return {textOf(txtMarca),    textOf(txtModello), textOf(txtConsumo),
            textOf(txtAderenza), textOf(txtRumore),  textOf(txtOnde)};
}

void TfrmDatiPneumatici::showEvent(QShowEvent* e) {
    SmallDialog::showEvent(e);
    txtMarca->setFocus(Qt::OtherFocusReason);
}

void TfrmDatiPneumatici::btnApplicaClick() { accept(); }
void TfrmDatiPneumatici::btnAnnullaClick() { reject(); }

}  // namespace kv
