#include "ui/reports/page_model.h"

namespace kv {

QString Page::text(const QString& name) const {
    QStringList lines;
    for (const PageText& t : texts) {
        if (t.name.compare(name, Qt::CaseInsensitive) != 0) continue;
        if (t.continues && !lines.isEmpty())
            lines.back() += t.text;
        else
            lines << t.text;
    }
    return lines.join(QLatin1Char('\n'));
}

QSizeF PageModel::paperSize() const {
    const QSizeF s = pageSize.size(QPageSize::Millimeter);
    if (orientation == QPageLayout::Landscape) return QSizeF(s.height(), s.width());
    return s;
}

QPageLayout PageModel::pageLayout() const {
    return QPageLayout(pageSize, orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

}  // namespace kv
