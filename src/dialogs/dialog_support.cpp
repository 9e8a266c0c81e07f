#include "dialogs/dialog_support.h"

#include <QKeyEvent>

namespace kv {

SmallDialog::SmallDialog(QWidget* parent, const QColor& top) : GradientDialog(parent, top, Qt::white) {}

void SmallDialog::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        e->accept();
        return;
    }
    GradientDialog::keyPressEvent(e);
}

}  // namespace kv
