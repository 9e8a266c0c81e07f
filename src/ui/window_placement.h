#pragma once
// Where the program's windows stand on the screen.
#include <QMargins>
#include <QRect>

class QWidget;

namespace kv {

// The work area of the screen `window` is on: the screen less its panels and
// task bars.
QRect workArea(const QWidget* window);
// Tests: the work area of every screen, in place of the screens' own (a null
// rectangle gives them back), for a screen of a workshop's size where the test
// platform has a smaller one.
void setWorkAreaOverride(const QRect& area);

// The rectangle of a window of `size` (its frame `frame` around it) placed
// within `area`: no larger than the area leaves room for, frame included, and,
// when `at` does not lie wholly within the area, centred in it. Returns the
// window's own rectangle (without the frame).
QRect fittedRect(const QRect& at, const QMargins& frame, const QRect& area);

// A form that opens maximised, not shown yet: restored, it keeps its own size
// where the work area has room for it, and stands within the work area, frame
// included (so that its foot, where its status line is, stays on screen).
void restoreWithinWorkArea(QWidget* form);

// Every time `window` is shown it stands in the middle of the work area, frame
// included.
void centreOnEveryShow(QWidget* window);

}  // namespace kv
