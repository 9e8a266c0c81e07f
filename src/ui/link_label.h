#pragma once
#include <QColor>
#include <QLabel>

namespace kv {

// A link text: underlined "Tahoma", dark blue; it turns orange while the mouse
// button is held on it and dark blue again when released. A release over the
// text is a click. The picture beside a link shares its handlers through
// press() / release() / the form's own click slot.
class LinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit LinkLabel(const QString& text, QWidget* parent = nullptr);

    static QColor normalColor() { return QColor(0x00, 0x00, 0x8B); }   // dark blue
    static QColor pressedColor() { return QColor(0xFF, 0xA5, 0x00); }  // orange
    QColor color() const;
    void setColor(const QColor& c);

signals:
    void pressed();
    void released();
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    bool down_ = false;
};

}  // namespace kv
