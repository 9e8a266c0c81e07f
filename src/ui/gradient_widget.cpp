#include "ui/gradient_widget.h"

#include <QLinearGradient>
#include <QPainter>

namespace kv {

GradientWindow::GradientWindow(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {}

void GradientWindow::setGradient(const QColor& top, const QColor& bottom) {
    top_ = top;
    bottom_ = bottom;
    update();
}

void GradientWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, top_);
    g.setColorAt(1, bottom_);
    p.fillRect(rect(), g);
}

Qt::WindowFlags fixedFrameFlags() {
    // The close button is asked for by name: a window that names none of its
    // buttons is given all of them (minimise and maximise too) by X11 window
    // managers.
    return Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
           Qt::MSWindowsFixedSizeDialogHint;
}

}  // namespace kv
