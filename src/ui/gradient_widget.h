#pragma once
#include <QColor>
#include <QWidget>

namespace kv {

// A top-level window painted with a vertical gradient, the frame of the
// program's forms.
class GradientWindow : public QWidget {
    Q_OBJECT
public:
    explicit GradientWindow(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::Window);
    void setGradient(const QColor& top, const QColor& bottom);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QColor top_{0x46, 0x82, 0xB4};
    QColor bottom_{Qt::white};
};

// Window flags of a fixed single border without minimise and maximise buttons:
// a title bar whose only button closes the window.
Qt::WindowFlags fixedFrameFlags();

}  // namespace kv
