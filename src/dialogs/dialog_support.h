#pragma once
#include <QColor>
#include <QString>

#include "ui/gradient_dialog.h"

namespace kv {

// Frame of the small settings, check and picker dialogs: fixed size, a title bar
// without buttons, a gradient from `top` to white. Enter presses only the button
// that has the focus, never a default button from a field that has no Enter rule.
class SmallDialog : public GradientDialog {
    Q_OBJECT
public:
    explicit SmallDialog(QWidget* parent, const QColor& top = QColor(0x46, 0x82, 0xB4));

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

}  // namespace kv
