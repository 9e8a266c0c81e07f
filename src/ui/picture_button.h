#pragma once
#include <QAbstractButton>
#include <QPixmap>

namespace kv {

// A picture that runs a command when clicked (the menus' tiles and icons). It
// draws its pixmap, lightens it while the mouse is over it and shows a pointing
// hand; it can be reached with Tab and pressed with the space bar.
class PictureButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit PictureButton(const QPixmap& picture, QWidget* parent = nullptr);
    void setPicture(const QPixmap& picture);
    const QPixmap& picture() const { return picture_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    QPixmap picture_;
    bool hover_ = false;
    bool keyboardFocus_ = false;
};

// A picture without a command (title, subtitle, badges).
class Picture : public QWidget {
    Q_OBJECT
public:
    explicit Picture(const QPixmap& picture, QWidget* parent = nullptr);
    const QPixmap& picture() const { return picture_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QPixmap picture_;
};

}  // namespace kv
