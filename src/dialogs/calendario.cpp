#include "dialogs/calendario.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QPushButton>

#include "common/clock.h"
#include "common/text.h"
#include "ui/modal.h"

namespace kv {
TfrmCalendario::TfrmCalendario(QWidget* parent) : SmallDialog(parent) {
    setObjectName(QStringLiteral("frmCalendario"));
    setWindowTitle(QStringLiteral(" Importazione data"));
    setFixedSize(360, 330);
    QWidget* b = this;

    lblCampo001 = new QLabel(QStringLiteral("Importare una data:"), b);
    lblCampo001->setObjectName(QStringLiteral("lblCampo001"));
    lblCampo001->setGeometry(20, 12, 320, 22);

    calAppuntamenti = new QCalendarWidget(b);
    calAppuntamenti->setObjectName(QStringLiteral("calAppuntamenti"));
    calAppuntamenti->setGeometry(20, 40, 320, 220);
    calAppuntamenti->setLocale(QLocale(QLocale::Italian, QLocale::Italy));
    calAppuntamenti->setFirstDayOfWeek(Qt::Monday);
    calAppuntamenti->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calAppuntamenti->setSelectedDate(Clock::today());

    btnImportaData = new QPushButton(QStringLiteral("Importa"), b);
    btnImportaData->setObjectName(QStringLiteral("btnImportaData"));
    btnImportaData->setGeometry(90, 280, 120, 32);
    btnAnnulla = new QPushButton(QStringLiteral("Annulla"), b);
    btnAnnulla->setObjectName(QStringLiteral("btnAnnulla"));
    btnAnnulla->setGeometry(220, 280, 120, 32);

    lblMemory = new QLabel(b);
    lblMemory->setObjectName(QStringLiteral("lblMemory"));
    lblMemory->hide();

    connect(btnImportaData, &QPushButton::clicked, this, &TfrmCalendario::btnImportaDataClick);
    connect(btnAnnulla, &QPushButton::clicked, this, &TfrmCalendario::btnAnnullaClick);
}

void TfrmCalendario::btnImportaDataClick() {
    if (targets().write(lblMemory->text(), dateText(calAppuntamenti->selectedDate()))) accept();
}

void TfrmCalendario::btnAnnullaClick() { reject(); }

void TfrmCalendario::open(QWidget* owner, const QString& token) {
    runDialog<TfrmCalendario>(owner, [&](TfrmCalendario* d) { d->lblMemory->setText(token); });
}

PickTargets<const QString&>& TfrmCalendario::targets() {
    static PickTargets<const QString&> table;
    return table;
}

}  // namespace kv
