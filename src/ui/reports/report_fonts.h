#pragma once
// Fonts of the report layer: the families that templates name are mapped onto
// the fonts installed, and text is measured at a fixed high resolution so that
// layout does not depend on the screen or the printer.
#include <QFont>
#include <QString>
#include <QStringList>

#include "ui/reports/page_model.h"

namespace kv {

// The installed family that draws a family a template names: the family itself
// when installed; else Arial as Liberation Sans and Courier New as Liberation
// Mono, which have the same character widths; else, and for any other family
// missing, DejaVu Sans (DejaVu Sans Mono for a monospaced family).
QString reportFamily(const QString& family);

// The font to draw a report font with.
QFont reportQFont(const ReportFont& font);

// Width of a text in millimetres.
double reportTextWidth(const ReportFont& font, const QString& text);

// Breaks one paragraph into lines no wider than `width` mm (words kept whole
// where they fit).
QStringList reportWrapText(const ReportFont& font, const QString& paragraph, double width);

// `font` at the largest size, not above its own, at which every one of `lines`
// is at most `width` mm wide: `font` itself when they fit already.
ReportFont reportFontToFit(const ReportFont& font, const QStringList& lines, double width);

}  // namespace kv
