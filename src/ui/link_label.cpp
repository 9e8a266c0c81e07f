#include "ui/link_label.h"

#include <QMouseEvent>

namespace kv {

LinkLabel::LinkLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSize(10);
    f.setUnderline(true);
    setFont(f);
    setCursor(Qt::PointingHandCursor);
    setColor(normalColor());
}

QColor LinkLabel::color() const { return palette().color(QPalette::WindowText); }

void LinkLabel::setColor(const QColor& c) {
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, c);
    setPalette(pal);
}

void LinkLabel::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return QLabel::mousePressEvent(e);
    down_ = true;
    emit pressed();
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !down_) return QLabel::mouseReleaseEvent(e);
    down_ = false;
    emit released();
    if (rect().contains(e->position().toPoint())) emit clicked();
}

}  // namespace kv
