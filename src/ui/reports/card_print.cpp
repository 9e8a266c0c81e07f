#include "ui/reports/card_print.h"

#include "common/clock.h"
#include "reports/print_footer.h"
#include "ui/messages.h"

namespace kv {

Report CardPrint::report(const QString& title, const QVector<CardRow>& rows) {
    Report r = reportTemplate(QStringLiteral("scheda.json"));
    r.setOrientation(QPageLayout::Portrait);
    r.setText(QStringLiteral("txtTitolo"), title);
    for (int n = 1; n <= kRows; ++n) {
        const QString nn = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
        const CardRow row = n <= rows.size() ? rows.at(n - 1) : CardRow();
        r.setText(QStringLiteral("titCampo") + nn, row.caption);
        r.setText(QStringLiteral("txtCampo") + nn, row.value);
    }
    r.setText(QStringLiteral("txtCalce"), printFooter(Clock::now()));
    return r;
}

PageModel CardPrint::pages(const QString& title, const QVector<CardRow>& rows, const QString& printName) {
    PageModel model = report(title, rows).layout();
    model.fileName = printName;
    return model;
}

void CardPrint::print(const QString& title, const QVector<CardRow>& rows, const QString& printName, QWidget* parent) {
    ReportOutput::print(pages(title, rows, printName), parent);
}

void CardPrint::preview(const QString& title, const QVector<CardRow>& rows, const QString& printName, QWidget* parent) {
    ReportOutput::preview(pages(title, rows, printName), parent);
}

ReportOutput::PdfExport CardPrint::exportPdf(const QString& title, const QVector<CardRow>& rows,
                                             const QString& fileName, QWidget* parent) {
    return ReportOutput::exportPdf(report(title, rows).layout(), fileName,
                                   {QStringLiteral("Scheda informativa"), QStringLiteral("Scheda informativa")},
                                   parent);
}

}  // namespace kv
