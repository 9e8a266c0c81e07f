#include "window_inputs.h"

#include <QCalendarWidget>
#include <QLabel>

#include "einvoice/menuriepcosti.h"
#include "schedule/scadenza_record.h"
#include "schedule/scadenzario.h"
#include "ui/forms.h"
#include "workcards/lavoro.h"
#include "workcards/lavoro_record.h"
#include "workcards/menurieplavoro.h"

namespace kvtest {

using kv::Forms;

void openWorkCardYear() {
    Forms::get<kv::TfrmLavoro>()->lblFile->setText(kv::lavoroArchivePath(QStringLiteral("2026")));
}

void openScheduleYear() {
    auto* form = Forms::get<kv::TfrmScadenzario>();
    form->lblFile->setText(kv::scadenzaArchivePath(QStringLiteral("2026")));
    form->calAppuntamenti->setSelectedDate(QDate(2026, 12, 12));
}

void workCardPeriod() {
    auto* menu = Forms::get<kv::TfrmMenuRiepLavoro>();
    menu->lblFile->setText(kv::lavoroArchivePath(QStringLiteral("2026")));
    menu->lblDataInizio->setText(QStringLiteral("01/01/2026"));
    menu->lblDataFine->setText(QStringLiteral("31/12/2026"));
}

void incomePeriod() {
    auto* menu = Forms::get<kv::TfrmMenuRiepCosti>();
    menu->lblDataInizio->setText(QStringLiteral("01/01/2026"));
    menu->lblDataFine->setText(QStringLiteral("31/12/2026"));
}

}  // namespace kvtest
