#pragma once
#include <QColor>
#include <QRect>
#include <QSize>

class QFrame;
class QWidget;

namespace kv {

// Gives `window` the program's blue background and one light panel in its middle,
// no larger than `maxSize`, which keeps the window's controls together on a large
// screen. Returns the panel, for the caller to lay its controls on.
QFrame* centredPanel(QWidget* window, const QSize& maxSize);

// A plain coloured rectangle named `name` at `geometry` on `parent`: the bands and
// boxes the section menus are drawn with.
QWidget* rectangle(QWidget* parent, const char* name, const QColor& color, const QRect& geometry);

}  // namespace kv
