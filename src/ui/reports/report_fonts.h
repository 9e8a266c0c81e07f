#pragma once
// Fonts of the report layer: the families that templates name are mapped onto
// the fonts installed, and text is measured and drawn at one fixed resolution, so
// that layout does not depend on the screen or the printer and every device draws
// a text exactly as wide as the layout measured it.
#include <QFont>
#include <QFontMetricsF>
#include <QString>
#include <QStringList>

#include "ui/reports/page_model.h"

namespace kv {

// The installed family that draws a family a template names: the family itself
// when installed; else Arial as Liberation Sans and Courier New as Liberation
// Mono, which have the same character widths; else, and for any other family
// missing, DejaVu Sans (DejaVu Sans Mono for a monospaced family).
QString reportFamily(const QString& family);

// The resolution, in dots per inch, that texts are measured and drawn at.
constexpr double kReportTextDpi = 1200;

// The font to measure and draw a report font with. Its size is a whole number of
// pixels at kReportTextDpi, the one that resolution gives the font's point size:
// a device of another resolution would round the point size to its own pixels
// and draw every text wider or narrower than measured. It is drawn by a painter
// whose unit is a dot at kReportTextDpi (see ReportOutput::paintPage).
QFont reportQFont(const ReportFont& font);

// Width of a text in millimetres.
double reportTextWidth(const ReportFont& font, const QString& text);

// The measures of one report font, in millimetres, for measuring many texts.
class ReportMetrics {
public:
    explicit ReportMetrics(const ReportFont& font);
    double width(const QString& text) const;
    // From the middle of the font's height (ascent and descent) down to its
    // baseline: what lines up texts of two sizes drawn centred in their boxes.
    double centreToBaseline() const;

private:
    QFontMetricsF metrics_;
};

}  // namespace kv
