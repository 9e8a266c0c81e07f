#pragma once
// The print of a chart: one landscape A4 page with the chart as it is drawn on
// screen (ui/chart_painter.h), painted by the same function.
#include <vector>

#include "ui/chart_painter.h"
#include "ui/reports/page_model.h"

class QWidget;

namespace kv {

class ChartPrint {
public:
    // The page; `copies` is what the print dialog proposes (at least 1).
    static PageModel pages(const QString& title, const ChartLook& look, ChartKind kind,
                           const std::vector<ChartPoint>& points, int copies = 1);
    // Shows the print dialog with `copies` proposed and prints the page once: the
    // printer makes the copies the dialog ends with. True when it was printed.
    static bool print(const QString& title, const ChartLook& look, ChartKind kind,
                      const std::vector<ChartPoint>& points, int copies, QWidget* parent);

    static constexpr double kMargin = 10.0;           // millimetres around the chart
    static constexpr double kDotsPerMm = 200 / 25.4;  // the resolution the chart is drawn at
};

}  // namespace kv
