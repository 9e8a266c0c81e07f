#pragma once
#include <QColor>
#include <QDialog>

namespace kv {

// A dialog painted with a vertical gradient, with a fixed single border and no
// border icons (the about box, the credits box, the help viewer).
class GradientDialog : public QDialog {
    Q_OBJECT
public:
    GradientDialog(QWidget* parent, const QColor& top, const QColor& bottom);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QColor top_;
    QColor bottom_;
};

}  // namespace kv
