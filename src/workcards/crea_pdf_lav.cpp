#include "workcards/crea_pdf_lav.h"

#include "ui/reports/report_output.h"

namespace kv {

TfrmCrea_PDF_Lav::TfrmCrea_PDF_Lav(QWidget* owner)
    : LavoroPrintDialog(owner,
                        {QStringLiteral(" Esporta in PDF"), QSize(363, 299), QStringLiteral("Esportazione in PDF"),
                         QStringLiteral("Crea PDF"), ModelloLavoro::Scheda}) {
    setObjectName(QStringLiteral("frmCrea_PDF_Lav"));
}

void TfrmCrea_PDF_Lav::btnStampaClick() {
    const PdfInfo info{QStringLiteral("Fattura"), QStringLiteral("Scheda Lavoro")};
    if (ReportOutput::exportPdf(pages(), fileName(), info, this) == ReportOutput::PdfExport::Opened) accept();
}

}  // namespace kv
