#pragma once
// A chart of a few labelled values drawn in three-dimensional view with an
// orthogonal projection, as bars or as a pie, with a title, a mark naming each
// point, a legend at the bottom and a foot text. One painter function draws it
// on any device: the chart widget on screen and the printed page use the same.
#include <QColor>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <vector>

class QPainter;

namespace kv {

struct ChartPoint {
    QString label;
    double value = 0;
    QColor color;
};

struct ChartLook {
    QString title;
    QColor titleColor;
    QString foot;
    QColor footColor;
    QColor background;
    QString legendTitle;
};

enum class ChartKind { Bars, Pie };

// Paints the whole chart into `area` (in the painter's coordinates).
void paintChart(QPainter& painter, const QRectF& area, const ChartLook& look, ChartKind kind,
                const std::vector<ChartPoint>& points);

// Where the front face of each bar stands when the chart is painted into `area`
// (one rectangle a point, in the points' order; a zero value gives a rectangle
// of no height on the zero line).
std::vector<QRectF> chartBarFronts(const QRectF& area, const std::vector<ChartPoint>& points);

// A value as the legend writes it, in the number format "#,##0.###": thousands
// grouped with '.', up to three decimals after ',', none for a whole number
// (1335 -> "1.335", -10 -> "-10", 1234,5 -> "1.234,5").
QString chartValueText(double value);

// The chart on screen.
class ChartView : public QWidget {
    Q_OBJECT
public:
    explicit ChartView(QWidget* parent = nullptr);

    void setLook(const ChartLook& look);
    const ChartLook& look() const { return look_; }
    void setPoints(std::vector<ChartPoint> points);
    const std::vector<ChartPoint>& points() const { return points_; }
    void clearPoints() { setPoints({}); }
    void setKind(ChartKind kind);
    ChartKind kind() const { return kind_; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    ChartLook look_;
    std::vector<ChartPoint> points_;
    ChartKind kind_ = ChartKind::Bars;
};

}  // namespace kv
