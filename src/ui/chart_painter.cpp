#include "ui/chart_painter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QtMath>
#include <algorithm>
#include <cmath>

namespace kv {
namespace {

// The parts of the chart's area, worked out from its size alone so that the
// screen and the printed page look the same at any resolution.
struct Layout {
    double unit;  // one text line's height, the measure of everything else
    QRectF title, plot, legend, foot;
};

Layout layoutOf(const QRectF& area) {
    Layout l;
    l.unit = std::max(4.0, std::min(area.height() / 40.0, area.width() / 60.0));
    const double u = l.unit;
    l.title = QRectF(area.left(), area.top() + 0.5 * u, area.width(), 2.2 * u);
    l.foot = QRectF(area.left(), area.bottom() - 2.2 * u, area.width(), 1.8 * u);
    l.legend = QRectF(area.left() + 2 * u, l.foot.top() - 4.6 * u, area.width() - 4 * u, 4.4 * u);
    l.plot = QRectF(area.left() + 2 * u, l.title.bottom() + u, area.width() - 4 * u,
                    l.legend.top() - l.title.bottom() - 2 * u);
    return l;
}

QFont chartFont(double pixelSize, bool bold, const QString& family = QStringLiteral("Verdana")) {
    QFont f(family);
    f.setPixelSize(std::max(1, int(std::lround(pixelSize))));
    f.setBold(bold);
    return f;
}

// The value axis of the bars: from the lowest to the highest value, zero
// included, in round steps.
struct Scale {
    double lo = 0, hi = 5, step = 1;
};

double niceStep(double range) {
    const double raw = range / 5.0;
    const double mag = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (raw <= m * mag) return m * mag;
    return 10 * mag;
}

Scale scaleOf(const std::vector<ChartPoint>& points) {
    double lo = 0, hi = 0;
    for (const ChartPoint& p : points) {
        lo = std::min(lo, p.value);
        hi = std::max(hi, p.value);
    }
    Scale s;
    if (hi - lo <= 0) return s;  // nothing to show: 0 to 5
    s.step = niceStep(hi - lo);
    s.lo = std::floor(lo / s.step) * s.step;
    s.hi = std::ceil(hi / s.step) * s.step;
    if (s.hi == s.lo) s.hi = s.lo + s.step;
    return s;
}

// The bars' geometry inside the plot: the front plane and the depth of the view.
struct BarGeometry {
    QRectF front;  // the plane of the bars' front faces
    double depth;
    Scale scale;
    double slot;
    double y(double v) const { return front.bottom() - (v - scale.lo) / (scale.hi - scale.lo) * front.height(); }
};

BarGeometry barGeometry(const QRectF& plot, double unit, const std::vector<ChartPoint>& points) {
    BarGeometry g;
    g.scale = scaleOf(points);
    const int n = std::max<int>(1, int(points.size()));
    const double axis = 5 * unit;  // room for the values of the axis
    g.depth = std::min(plot.width() / (n * 3.0), plot.height() / 8.0);
    g.front = QRectF(plot.left() + axis, plot.top() + g.depth + 1.6 * unit, plot.width() - axis - g.depth,
                     plot.height() - g.depth - 1.6 * unit);
    g.slot = g.front.width() / n;
    return g;
}

QRectF barFront(const BarGeometry& g, int i, double value) {
    const double x = g.front.left() + i * g.slot + g.slot * 0.2;
    const double y0 = g.y(0), yv = g.y(value);
    return QRectF(x, std::min(y0, yv), g.slot * 0.6, std::abs(yv - y0));
}

void drawMark(QPainter& p, const QPointF& anchorBottomCentre, const QString& text, double unit) {
    p.setFont(chartFont(unit * 0.62, false, QStringLiteral("Tahoma")));
    const QFontMetricsF fm(p.font());
    const double w = fm.horizontalAdvance(text) + unit * 0.5, h = fm.height() + unit * 0.2;
    const QRectF box(anchorBottomCentre.x() - w / 2, anchorBottomCentre.y() - h, w, h);
    p.setPen(QPen(QColor(0x80, 0x80, 0x80), std::max(1.0, unit / 20)));
    p.setBrush(QColor(0xFF, 0xFF, 0xE1));
    p.drawRect(box);
    p.setPen(Qt::black);
    p.drawText(box, Qt::AlignCenter, text);
}

// The bars stand where chartBarFronts puts them (`fronts`, one a point).
void paintBars(QPainter& p, const Layout& l, const std::vector<ChartPoint>& points, const std::vector<QRectF>& fronts) {
    const BarGeometry g = barGeometry(l.plot, l.unit, points);
    const double d = g.depth;
    const QPointF back(d, -d);
    // The walls: the back wall with the value lines, the left wall and the floor.
    const QRectF wall = g.front.translated(back);
    p.setPen(QPen(QColor(0x90, 0x90, 0x90), std::max(1.0, l.unit / 16)));
    p.setBrush(QColor(0xFF, 0xFF, 0xFF));
    p.drawRect(wall);
    p.setBrush(QColor(0xE8, 0xE8, 0xE8));
    p.drawPolygon(QPolygonF({g.front.topLeft(), wall.topLeft(), wall.bottomLeft(), g.front.bottomLeft()}));
    p.drawPolygon(QPolygonF({g.front.bottomLeft(), wall.bottomLeft(), wall.bottomRight(), g.front.bottomRight()}));
    p.setFont(chartFont(l.unit * 0.6, false, QStringLiteral("Tahoma")));
    for (double v = g.scale.lo; v <= g.scale.hi + g.scale.step / 2; v += g.scale.step) {
        const double y = g.y(v);
        p.setPen(QPen(QColor(0xC0, 0xC0, 0xC0), std::max(1.0, l.unit / 20), Qt::DotLine));
        p.drawLine(QPointF(g.front.left(), y), QPointF(g.front.left() + d, y - d));
        p.drawLine(QPointF(wall.left(), y - d), QPointF(wall.right(), y - d));
        p.setPen(Qt::black);
        p.drawText(QRectF(l.plot.left(), y - l.unit / 2, g.front.left() - l.plot.left() - l.unit * 0.4, l.unit),
                   Qt::AlignRight | Qt::AlignVCenter, chartValueText(std::abs(v) < g.scale.step / 1e6 ? 0 : v));
    }
    // The bars, each a front face, a lit top and a shaded side.
    for (size_t i = 0; i < points.size(); ++i) {
        const ChartPoint& pt = points[i];
        const QRectF& f = fronts[i];
        const QPen edge(pt.color.darker(160), std::max(1.0, l.unit / 24));
        p.setPen(edge);
        p.setBrush(pt.color.darker(130));
        p.drawPolygon(QPolygonF({f.topRight(), f.topRight() + back, f.bottomRight() + back, f.bottomRight()}));
        p.setBrush(pt.color.lighter(115));
        p.drawPolygon(QPolygonF({f.topLeft(), f.topLeft() + back, f.topRight() + back, f.topRight()}));
        p.setBrush(pt.color);
        p.drawRect(f);
    }
    for (size_t i = 0; i < points.size(); ++i) {
        const QRectF& f = fronts[i];
        drawMark(p, QPointF(f.center().x() + d / 2, f.top() - d - l.unit * 0.2), points[i].label, l.unit);
    }
}

void paintPie(QPainter& p, const Layout& l, const std::vector<ChartPoint>& points) {
    double total = 0;
    for (const ChartPoint& pt : points) total += std::abs(pt.value);
    const double rx = std::min(l.plot.width() * 0.32, l.plot.height() * 0.75);
    const double ry = rx * 0.5;
    const double thick = ry * 0.22;
    const QPointF c(l.plot.center().x(), l.plot.center().y() - thick / 2);
    const QRectF top(c.x() - rx, c.y() - ry, 2 * rx, 2 * ry);
    if (total <= 0) {
        p.setPen(QPen(QColor(0x90, 0x90, 0x90), std::max(1.0, l.unit / 16)));
        p.setBrush(QColor(0xFF, 0xFF, 0xFF));
        p.drawEllipse(top.translated(0, thick));
        p.drawEllipse(top);
        return;
    }
    // The slices, clockwise from the top, each an angle and a span in degrees.
    struct Slice {
        double start, span;
        QColor color;
    };
    std::vector<Slice> slices;
    double at = 90;
    for (const ChartPoint& pt : points) {
        const double span = -std::abs(pt.value) / total * 360.0;
        slices.push_back({at, span, pt.color});
        at += span;
    }
    // The rim: the slices drawn in a darker shade from the bottom up.
    p.setPen(Qt::NoPen);
    const double stepY = std::max(0.5, thick / 48);
    for (double t = thick; t > 0; t -= stepY)
        for (const Slice& s : slices) {
            if (s.span == 0) continue;
            p.setBrush(s.color.darker(140));
            p.drawPie(top.translated(0, t), int(std::lround(s.start * 16)), int(std::lround(s.span * 16)));
        }
    for (const Slice& s : slices) {
        if (s.span == 0) continue;
        p.setPen(QPen(s.color.darker(160), std::max(1.0, l.unit / 24)));
        p.setBrush(s.color);
        p.drawPie(top, int(std::lround(s.start * 16)), int(std::lround(s.span * 16)));
    }
    // The marks, outside the rim at the middle of their slice.
    for (size_t i = 0; i < points.size(); ++i) {
        const Slice& s = slices[i];
        if (s.span == 0) continue;
        const double mid = qDegreesToRadians(s.start + s.span / 2);
        const QPointF edge(c.x() + rx * std::cos(mid), c.y() - ry * std::sin(mid));
        const QPointF out(c.x() + rx * 1.18 * std::cos(mid), c.y() - (ry * 1.18 + thick) * std::sin(mid));
        p.setPen(QPen(Qt::black, std::max(1.0, l.unit / 24)));
        p.drawLine(edge, out);
        drawMark(p, out + QPointF(0, std::sin(mid) < 0 ? l.unit * 1.2 : 0), points[i].label, l.unit);
    }
}

void paintLegend(QPainter& p, const Layout& l, const ChartLook& look, const std::vector<ChartPoint>& points) {
    const double u = l.unit;
    p.setPen(QPen(QColor(0x90, 0x90, 0x90), std::max(1.0, u / 16)));
    p.setBrush(Qt::white);
    p.drawRect(l.legend);
    p.setPen(Qt::black);
    p.setFont(chartFont(u * 0.7, true, QStringLiteral("Tahoma")));
    const QRectF titleRect(l.legend.left() + u * 0.5, l.legend.top() + u * 0.2, l.legend.width() - u, u * 1.2);
    p.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter, look.legendTitle);
    if (points.empty()) return;
    const int columns = std::min<int>(6, int(points.size()));
    const int rows = (int(points.size()) + columns - 1) / columns;
    const double w = (l.legend.width() - u) / columns;
    const double h = (l.legend.bottom() - titleRect.bottom() - u * 0.2) / rows;
    p.setFont(chartFont(u * 0.62, false, QStringLiteral("Tahoma")));
    for (size_t i = 0; i < points.size(); ++i) {
        const int row = int(i) / columns, col = int(i) % columns;
        const QRectF cell(l.legend.left() + u * 0.5 + col * w, titleRect.bottom() + row * h, w, h);
        const QRectF swatch(cell.left(), cell.center().y() - u * 0.3, u * 0.9, u * 0.6);
        p.setPen(QPen(Qt::black, std::max(1.0, u / 24)));
        p.setBrush(points[i].color);
        p.drawRect(swatch);
        p.drawText(QRectF(swatch.right() + u * 0.3, cell.top(), cell.right() - swatch.right() - u * 0.3, cell.height()),
                   Qt::AlignLeft | Qt::AlignVCenter,
                   chartValueText(points[i].value) + QLatin1Char(' ') + points[i].label);
    }
}

}  // namespace

QString chartValueText(double value) {
    const bool negative = value < 0;
    const qint64 thousandths = qint64(std::llround(std::abs(value) * 1000.0));
    const qint64 whole = thousandths / 1000;
    int frac = int(thousandths % 1000);
    QString digits = QString::number(whole);
    for (int i = digits.size() - 3; i > 0; i -= 3) digits.insert(i, QLatin1Char('.'));
    QString out = (negative && thousandths != 0 ? QStringLiteral("-") : QString()) + digits;
    if (frac != 0) {
        QString f = QStringLiteral("%1").arg(frac, 3, 10, QLatin1Char('0'));
        while (f.endsWith(QLatin1Char('0'))) f.chop(1);
        out += QLatin1Char(',') + f;
    }
    return out;
}

std::vector<QRectF> chartBarFronts(const QRectF& area, const std::vector<ChartPoint>& points) {
    const Layout l = layoutOf(area);
    const BarGeometry g = barGeometry(l.plot, l.unit, points);
    std::vector<QRectF> out;
    for (size_t i = 0; i < points.size(); ++i) out.push_back(barFront(g, int(i), points[i].value));
    return out;
}

void paintChart(QPainter& p, const QRectF& area, const ChartLook& look, ChartKind kind,
                const std::vector<ChartPoint>& points) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setClipRect(area);
    p.fillRect(area, look.background);
    const Layout l = layoutOf(area);
    p.setFont(chartFont(l.unit * 1.1, true));
    p.setPen(look.titleColor);
    p.drawText(l.title, Qt::AlignCenter, look.title);
    if (kind == ChartKind::Bars)
        paintBars(p, l, points, chartBarFronts(area, points));
    else
        paintPie(p, l, points);
    paintLegend(p, l, look, points);
    p.setFont(chartFont(l.unit * 0.8, true));
    p.setPen(look.footColor);
    p.drawText(l.foot, Qt::AlignCenter, look.foot);
    p.restore();
}

ChartView::ChartView(QWidget* parent) : QWidget(parent) { setMinimumSize(400, 300); }

void ChartView::setLook(const ChartLook& look) {
    look_ = look;
    update();
}

void ChartView::setPoints(std::vector<ChartPoint> points) {
    points_ = std::move(points);
    update();
}

void ChartView::setKind(ChartKind kind) {
    if (kind_ == kind) return;
    kind_ = kind;
    update();
}

void ChartView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintChart(p, QRectF(rect()), look_, kind_, points_);
}

}  // namespace kv
