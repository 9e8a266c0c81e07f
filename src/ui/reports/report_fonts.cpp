#include "ui/reports/report_fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>

namespace kv {

namespace {
const QImage& measureDevice() {
    static const QImage device = [] {
        QImage img(1, 1, QImage::Format_ARGB32);
        const int dpm = qRound(kReportTextDpi / 0.0254);
        img.setDotsPerMeterX(dpm);
        img.setDotsPerMeterY(dpm);
        return img;
    }();
    return device;
}

double toMm(double px) { return px * 25.4 / kReportTextDpi; }

bool isMonospace(const QString& family) {
    static const QStringList mono = {QStringLiteral("courier new"), QStringLiteral("courier"),
                                     QStringLiteral("consolas"), QStringLiteral("lucida console"),
                                     QStringLiteral("monospace")};
    return mono.contains(family.toLower());
}

// The installed families with the character widths of the families the templates
// name, so that a text takes the room it was drawn for.
QString metricTwin(const QString& family) {
    const QString f = family.toLower();
    if (f == QLatin1String("arial")) return QStringLiteral("Liberation Sans");
    if (f == QLatin1String("courier new")) return QStringLiteral("Liberation Mono");
    return QString();
}

QFontMetricsF metrics(const ReportFont& font) { return QFontMetricsF(reportQFont(font), &measureDevice()); }

}  // namespace

QString reportFamily(const QString& family) {
    // Looked up once per family: the fonts installed do not change while the program runs.
    static QHash<QString, QString> cache;
    auto it = cache.constFind(family);
    if (it != cache.constEnd()) return *it;
    QString out = family;
    if (family.isEmpty() || !QFontDatabase::hasFamily(family)) {
        const QString twin = metricTwin(family);
        const QString last = isMonospace(family) ? QStringLiteral("DejaVu Sans Mono") : QStringLiteral("DejaVu Sans");
        if (!twin.isEmpty() && QFontDatabase::hasFamily(twin))
            out = twin;
        else if (QFontDatabase::hasFamily(last))
            out = last;
    }
    cache.insert(family, out);
    return out;
}

QFont reportQFont(const ReportFont& font) {
    QFont f(reportFamily(font.family));
    if (isMonospace(font.family)) f.setStyleHint(QFont::TypeWriter);
    f.setPointSizeF(font.pointSize > 0 ? font.pointSize : 10);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    // The pixels Qt resolves the point size to at the text resolution, fixed, so
    // that a device of another resolution draws the very font measured.
    f.setPixelSize(qMax(1, QFontInfo(QFont(f, &measureDevice())).pixelSize()));
    return f;
}

double reportTextWidth(const ReportFont& font, const QString& text) {
    return toMm(metrics(font).horizontalAdvance(text));
}

ReportMetrics::ReportMetrics(const ReportFont& font) : metrics_(metrics(font)) {}

double ReportMetrics::width(const QString& text) const { return toMm(metrics_.horizontalAdvance(text)); }

double ReportMetrics::centreToBaseline() const { return toMm(metrics_.ascent() - metrics_.descent()) / 2; }

}  // namespace kv
