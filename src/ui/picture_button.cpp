#include "ui/picture_button.h"

#include <QFocusEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

namespace kv {

PictureButton::PictureButton(const QPixmap& picture, QWidget* parent) : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setPicture(picture);
}

void PictureButton::setPicture(const QPixmap& picture) {
    picture_ = picture;
    const QSize s = picture_.deviceIndependentSize().toSize();
    if (!s.isEmpty()) setFixedSize(s);
    update();
}

QSize PictureButton::sizeHint() const { return picture_.deviceIndependentSize().toSize(); }

void PictureButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const int shift = isDown() ? 1 : 0;
    p.drawPixmap(rect().translated(shift, shift), picture_);
    if (hover_ && !isDown()) {
        p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        p.fillRect(rect(), QColor(255, 255, 255, 40));
    }
    if (hasFocus() && keyboardFocus_) {
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        QPen pen(QColor(0x42, 0x7A, 0xA8), 1, Qt::DotLine);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void PictureButton::enterEvent(QEnterEvent* e) {
    hover_ = true;
    update();
    QAbstractButton::enterEvent(e);
}

void PictureButton::leaveEvent(QEvent* e) {
    hover_ = false;
    update();
    QAbstractButton::leaveEvent(e);
}

// The focus frame shows only when the focus came from the keyboard.
void PictureButton::focusInEvent(QFocusEvent* e) {
    keyboardFocus_ = e->reason() == Qt::TabFocusReason || e->reason() == Qt::BacktabFocusReason;
    QAbstractButton::focusInEvent(e);
}

void PictureButton::focusOutEvent(QFocusEvent* e) {
    keyboardFocus_ = false;
    QAbstractButton::focusOutEvent(e);
}

Picture::Picture(const QPixmap& picture, QWidget* parent) : QWidget(parent), picture_(picture) {
    const QSize s = picture_.deviceIndependentSize().toSize();
    if (!s.isEmpty()) setFixedSize(s);
}

QSize Picture::sizeHint() const { return picture_.deviceIndependentSize().toSize(); }

void Picture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawPixmap(rect(), picture_);
}

}  // namespace kv
