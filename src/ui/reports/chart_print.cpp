#include "ui/reports/chart_print.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "ui/reports/report_output.h"

namespace kv {

PageModel ChartPrint::pages(const QString& title, const ChartLook& look, ChartKind kind,
                            const std::vector<ChartPoint>& points, int copies) {
    PageModel model;
    model.title = title;
    model.pageSize = QPageSize(QPageSize::A4);
    model.orientation = QPageLayout::Landscape;
    model.copies = std::max(1, copies);
    const QSizeF paper = model.paperSize();
    const QRectF box(kMargin, kMargin, paper.width() - 2 * kMargin, paper.height() - 2 * kMargin);
    QImage image(int(std::lround(box.width() * kDotsPerMm)), int(std::lround(box.height() * kDotsPerMm)),
                 QImage::Format_RGB32);
    image.fill(look.background);
    {
        QPainter p(&image);
        paintChart(p, QRectF(QPointF(0, 0), QSizeF(image.size())), look, kind, points);
    }
    Page page;
    page.images.push_back({QStringLiteral("ChartStats"), box, box, image});
    model.pages.push_back(page);
    return model;
}

bool ChartPrint::print(const QString& title, const ChartLook& look, ChartKind kind,
                       const std::vector<ChartPoint>& points, int copies, QWidget* parent) {
    return ReportOutput::print(pages(title, look, kind, points, copies), parent) == ReportOutput::Result::Printed;
}

}  // namespace kv
