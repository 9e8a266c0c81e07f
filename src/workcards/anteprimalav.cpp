#include "workcards/anteprimalav.h"

#include "ui/reports/report_output.h"

namespace kv {

TfrmAnteprimaLav::TfrmAnteprimaLav(QWidget* owner)
    : LavoroPrintDialog(owner,
                        {QStringLiteral(" Anteprima di stampa"), QSize(364, 287), QStringLiteral("Anteprima di stampa"),
                         QStringLiteral("Mostra anteprima"), ModelloLavoro::Scheda}) {
    setObjectName(QStringLiteral("frmAnteprimaLav"));
}

PageModel TfrmAnteprimaLav::previewPages() const {
    PageModel p = pages();
    for (Page& page : p.pages)
        for (PageText& t : page.texts)
            if (t.name.compare(QLatin1String("txtNumScheda"), Qt::CaseInsensitive) == 0) t.font.bold = false;
    return p;
}

void TfrmAnteprimaLav::btnStampaClick() {
    ReportOutput::preview(previewPages(), this);
    accept();
}

}  // namespace kv
