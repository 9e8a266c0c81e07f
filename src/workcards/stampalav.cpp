#include "workcards/stampalav.h"

#include "ui/reports/report_output.h"

namespace kv {

TfrmStampaLav::TfrmStampaLav(QWidget* owner)
    : LavoroPrintDialog(owner,
                        {QStringLiteral(" Stampa Scheda di Lavoro"), QSize(364, 287),
                         QStringLiteral("Stampa Scheda di Lavoro"), QStringLiteral("Stampa"), ModelloLavoro::Scheda}) {
    setObjectName(QStringLiteral("frmStampaLav"));
}

void TfrmStampaLav::btnStampaClick() {
    ReportOutput::print(pages(), this);
    accept();
}

}  // namespace kv
