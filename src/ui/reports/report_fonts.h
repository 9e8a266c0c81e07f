#pragma once
// Fonts of the report layer: the families that templates name are mapped onto
// the fonts installed (DejaVu on Debian), and text is measured at a fixed high
// resolution so that layout does not depend on the screen or the printer.
#include <QFont>
#include <QString>

#include "ui/reports/page_model.h"

namespace kv {

// The font to draw a report font with.
QFont reportQFont(const ReportFont& font);

// Width of a text in millimetres.
double reportTextWidth(const ReportFont& font, const QString& text);

// Breaks one paragraph into lines no wider than `width` mm (words kept whole
// where they fit).
QStringList reportWrapText(const ReportFont& font, const QString& paragraph, double width);

// The part of a one-line text that shows in a box `width` mm wide when it is
// aligned as `align` and cut at the box's edges.
QString reportVisibleText(const ReportFont& font, const QString& text, double width, Qt::Alignment align);

}  // namespace kv
