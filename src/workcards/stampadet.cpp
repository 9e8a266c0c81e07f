#include "workcards/stampadet.h"

#include "ui/reports/report_output.h"

namespace kv {

TfrmStampaDet::TfrmStampaDet(QWidget* owner)
    : LavoroPrintDialog(
          owner, {QStringLiteral(" Stampa Scheda di Lavoro"), QSize(364, 287),
                  QStringLiteral("Stampa Scheda di Lavoro"), QStringLiteral("Stampa"), ModelloLavoro::Dettaglio}) {
    setObjectName(QStringLiteral("frmStampaDet"));
}

void TfrmStampaDet::btnStampaClick() {
    ReportOutput::print(pages(), this);
    accept();
}

}  // namespace kv
