#include "dialogs/check_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include "ui/field_helpers.h"
#include "ui/text_rules.h"
#include "ui/messages.h"

namespace kv {

CheckDialog::CheckDialog(QWidget* parent, const Setup& setup) : SmallDialog(parent), check_(setup.check) {
    setWindowTitle(setup.caption);
    setFixedSize(480, 170);
    QWidget* b = this;

    lblTitolo = new QLabel(setup.title, b);
    lblTitolo->setObjectName(QStringLiteral("lblTitolo"));
    lblTitolo->setGeometry(20, 16, 440, 22);

    field_ = new QLineEdit(b);
    field_->setObjectName(setup.fieldName);
    field_->setGeometry(20, 50, 440, 30);
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::Monospace);
    f.setBold(true);
    f.setPointSize(12);
    field_->setFont(f);
    limitTypedLength(field_, setup.maxLength);
    if (setup.digitsOnly) addKeyFilter(field_, KeyRule::Digits);
    if (setup.upperTrim) upperTrimWhileTyping(field_);

    btnControlla = new QPushButton(QStringLiteral("Controlla"), b);
    btnControlla->setObjectName(QStringLiteral("btnControlla"));
    btnControlla->setGeometry(240, 110, 105, 32);
    btnChiudi = new QPushButton(QStringLiteral("Chiudi"), b);
    btnChiudi->setObjectName(QStringLiteral("btnChiudi"));
    btnChiudi->setGeometry(355, 110, 105, 32);

    enterMovesTo(field_, btnControlla);
    connect(btnControlla, &QPushButton::clicked, this, &CheckDialog::btnControllaClick);
    connect(btnChiudi, &QPushButton::clicked, this, &CheckDialog::btnChiudiClick);
    setTabOrder(field_, btnControlla);
    setTabOrder(btnControlla, btnChiudi);
}

void CheckDialog::showEvent(QShowEvent* e) {
    SmallDialog::showEvent(e);
    if (!e->spontaneous()) field_->setFocus(Qt::OtherFocusReason);
}

void CheckDialog::btnControllaClick() {
    const CheckVerdict v = check_(field_->text());
    if (v.kind == CheckVerdict::Kind::Information)
        Messages::information(v.text, this);
    else
        Messages::warning(v.text, this);
    if (v.keepOpen) {
        field_->setFocus(Qt::OtherFocusReason);
        return;
    }
    accept();
}

void CheckDialog::btnChiudiClick() { reject(); }

}  // namespace kv
