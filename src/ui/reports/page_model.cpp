#include "ui/reports/page_model.h"

namespace kv {

namespace {
template <typename T>
const T* findNamed(const QVector<T>& items, const QString& name) {
    for (const T& item : items)
        if (item.name.compare(name, Qt::CaseInsensitive) == 0) return &item;
    return nullptr;
}
}  // namespace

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

const PageText* Page::findText(const QString& name) const { return findNamed(texts, name); }
const PageImage* Page::findImage(const QString& name) const { return findNamed(images, name); }
const PageRect* Page::findRect(const QString& name) const { return findNamed(rects, name); }
const PageLine* Page::findLine(const QString& name) const { return findNamed(lines, name); }

QStringList Page::allTexts() const {
    QStringList out;
    for (const PageText& t : texts) out << t.text;
    return out;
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
