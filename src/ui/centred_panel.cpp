#include "ui/centred_panel.h"

#include <QFrame>
#include <QGridLayout>
#include <QPalette>
#include <QWidget>

namespace kv {

QFrame* centredPanel(QWidget* window, const QSize& maxSize) {
    window->setAutoFillBackground(true);
    QPalette bg = window->palette();
    bg.setColor(QPalette::Window, QColor(0x42, 0x7A, 0xA8));
    window->setPalette(bg);

    auto* outer = new QGridLayout(window);
    auto* panel = new QFrame(window);
    panel->setObjectName(QStringLiteral("panContainer"));
    panel->setMaximumSize(maxSize);
    panel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, QColor(0xF4, 0xF4, 0xF4));
    panel->setPalette(pal);
    outer->addWidget(panel, 1, 1);
    outer->setRowStretch(0, 1);
    outer->setRowStretch(2, 1);
    outer->setColumnStretch(0, 1);
    outer->setColumnStretch(2, 1);
    outer->setRowStretch(1, 100);
    outer->setColumnStretch(1, 100);
    return panel;
}

QWidget* rectangle(QWidget* parent, const char* name, const QColor& color, const QRect& geometry) {
    auto* w = new QWidget(parent);
    w->setObjectName(QString::fromLatin1(name));
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, color);
    w->setPalette(pal);
    w->setGeometry(geometry);
    return w;
}

}  // namespace kv
