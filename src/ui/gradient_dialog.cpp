#include "ui/gradient_dialog.h"

#include <QLinearGradient>
#include <QPainter>

namespace kv {

GradientDialog::GradientDialog(QWidget* parent, const QColor& top, const QColor& bottom)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      top_(top),
      bottom_(bottom) {}

void GradientDialog::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, top_);
    g.setColorAt(1, bottom_);
    p.fillRect(rect(), g);
}

}  // namespace kv
