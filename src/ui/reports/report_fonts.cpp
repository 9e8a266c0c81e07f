#include "ui/reports/report_fonts.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QTextLayout>

namespace kv {

namespace {
constexpr double kMeasureDpi = 1200.0;

const QImage& measureDevice() {
    static const QImage device = [] {
        QImage img(1, 1, QImage::Format_ARGB32);
        const int dpm = qRound(kMeasureDpi / 0.0254);
        img.setDotsPerMeterX(dpm);
        img.setDotsPerMeterY(dpm);
        return img;
    }();
    return device;
}

double toMm(double px) { return px * 25.4 / kMeasureDpi; }
double toPx(double mm) { return mm * kMeasureDpi / 25.4; }

bool isMonospace(const QString& family) {
    static const QStringList mono = {QStringLiteral("courier new"), QStringLiteral("courier"),
                                     QStringLiteral("consolas"), QStringLiteral("lucida console"),
                                     QStringLiteral("monospace")};
    return mono.contains(family.toLower());
}

// Families the templates name but the machine may not have, mapped once.
QString resolvedFamily(const QString& family) {
    static QHash<QString, QString> cache;
    auto it = cache.constFind(family);
    if (it != cache.constEnd()) return *it;
    QString out = family;
    if (family.isEmpty() || !QFontDatabase::hasFamily(family)) {
        const QString sub = isMonospace(family) ? QStringLiteral("DejaVu Sans Mono") : QStringLiteral("DejaVu Sans");
        if (QFontDatabase::hasFamily(sub)) out = sub;
    }
    cache.insert(family, out);
    return out;
}

QFontMetricsF metrics(const ReportFont& font) { return QFontMetricsF(reportQFont(font), &measureDevice()); }

double advance(const QFontMetricsF& fm, const QString& text, int n) { return toMm(fm.horizontalAdvance(text.left(n))); }

// Keeps a cut from falling inside a surrogate pair.
int wholeChars(const QString& text, int n) {
    if (n > 0 && n < text.size() && text.at(n).isLowSurrogate()) --n;
    return n;
}
}  // namespace

QFont reportQFont(const ReportFont& font) {
    QFont f(resolvedFamily(font.family));
    if (isMonospace(font.family)) f.setStyleHint(QFont::TypeWriter);
    f.setPointSizeF(font.pointSize > 0 ? font.pointSize : 10);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    return f;
}

double reportTextWidth(const ReportFont& font, const QString& text) {
    return toMm(metrics(font).horizontalAdvance(text));
}

QStringList reportWrapText(const ReportFont& font, const QString& paragraph, double width) {
    if (paragraph.isEmpty()) return {QString()};
    QTextLayout layout(paragraph, reportQFont(font), &measureDevice());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(toPx(qMax(width, 0.1)));
        QString piece = paragraph.mid(line.textStart(), line.textLength());
        while (piece.endsWith(QLatin1Char(' '))) piece.chop(1);
        lines << piece;
    }
    layout.endLayout();
    if (lines.isEmpty()) lines << QString();
    return lines;
}

QString reportVisibleText(const ReportFont& font, const QString& text, double width, Qt::Alignment align) {
    const QFontMetricsF fm = metrics(font);
    const double total = toMm(fm.horizontalAdvance(text));
    if (total <= width + 1e-6) return text;
    // x of the text's left end in the box's coordinates.
    double origin = 0;
    if (align & Qt::AlignRight)
        origin = width - total;
    else if (align & Qt::AlignHCenter)
        origin = (width - total) / 2;
    // First character that ends inside the box, and first one that starts past it.
    // Advances grow with the prefix length, so both are found by bisection.
    auto firstWhere = [&](auto pred) {
        int lo = 0, hi = text.size();
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            if (pred(mid))
                hi = mid;
            else
                lo = mid + 1;
        }
        return lo;
    };
    const int from = wholeChars(text, firstWhere([&](int i) { return origin + advance(fm, text, i + 1) > 1e-6; }));
    const int to = wholeChars(text, firstWhere([&](int i) { return origin + advance(fm, text, i) >= width - 1e-6; }));
    if (to <= from) return QString();
    return text.mid(from, to - from);
}

}  // namespace kv
