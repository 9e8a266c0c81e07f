#include "ui/window_placement.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace kv {
namespace {

// What a window manager's frame takes around a window whose own frame is not
// known yet (it is known once the window has been on screen): a title bar and
// thin borders.
const QMargins kUsualFrame(8, 32, 8, 8);

// How long after a window is shown the window manager may still be framing it.
constexpr int kSettlingMs = 1000;

QMargins frameOf(const QWidget* w) {
    const QRect g = w->geometry(), f = w->frameGeometry();
    return QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom());
}

QMargins atLeast(const QMargins& a, const QMargins& b) {
    return QMargins(std::max(a.left(), b.left()), std::max(a.top(), b.top()), std::max(a.right(), b.right()),
                    std::max(a.bottom(), b.bottom()));
}

// A maximised form not on screen yet: the size it is restored to is set now,
// as its window's geometry while not maximised, so that the window manager
// keeps it for the restore.
void prepareRestore(QWidget* form) {
    QWindow* window = form->windowHandle();
    if (!window || !(window->windowStates() & Qt::WindowMaximized)) return;
    // A form resized after it was maximised reads as not maximised until it is
    // shown (its window is): it is told again.
    if (!(form->windowState() & Qt::WindowMaximized)) form->setWindowState(form->windowState() | Qt::WindowMaximized);
    QRect normal = form->normalGeometry();
    if (!normal.isValid()) normal = form->geometry();
    const QRect fitted = fittedRect(normal, atLeast(frameOf(form), kUsualFrame), workArea(form));
    if (fitted == normal) return;
    const Qt::WindowStates states = form->windowState();
    form->setWindowState(states & ~Qt::WindowMaximized);
    form->setGeometry(fitted);
    // A hidden form hands its geometry to its window only when shown, when it
    // is maximised again: the window takes it now.
    window->setGeometry(fitted);
    form->setWindowState(states);
}

class CentreOnShow : public QObject {
public:
    explicit CentreOnShow(QWidget* window) : QObject(window), window_(window) { window->installEventFilter(this); }

    bool eventFilter(QObject*, QEvent* e) override {
        if (adjusting_) return false;
        switch (e->type()) {
        case QEvent::Show:
            if (static_cast<QShowEvent*>(e)->spontaneous()) break;
            centre();
            shown_.start();
            break;
        case QEvent::Hide:
            shown_.invalidate();
            break;
        default:
            // The first showing learns the frame only once the window manager
            // has framed the window (no event says so): centred again with it.
            // While the window is being framed its frame may read as none.
            if (shown_.isValid() && shown_.elapsed() < kSettlingMs && window_->frameGeometry() != window_->geometry() &&
                window_->frameGeometry().size() != frame_) {
                shown_.invalidate();
                QTimer::singleShot(0, this, [this] { centre(); });
            }
            break;
        }
        return false;
    }

private:
    void centre() {
        const QRect area = workArea(window_);
        if (area.isEmpty()) return;
        QRect frame = window_->frameGeometry();
        frame_ = frame.size();
        frame.moveCenter(area.center());
        // A window larger than the work area shows its top left corner.
        frame.moveLeft(std::max(frame.left(), area.left()));
        frame.moveTop(std::max(frame.top(), area.top()));
        // Placed by its own rectangle inside the frame: a window manager keeps
        // that where it is asked and frames it round.
        adjusting_ = true;
        window_->setGeometry(frame.marginsRemoved(frameOf(window_)));
        adjusting_ = false;
    }

    QWidget* window_;
    QElapsedTimer shown_;
    QSize frame_;
    bool adjusting_ = false;
};

QRect& workAreaOverride() {
    static QRect area;
    return area;
}

}  // namespace

QRect workArea(const QWidget* window) {
    if (!workAreaOverride().isNull()) return workAreaOverride();
    const QScreen* screen = window ? window->screen() : nullptr;
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void setWorkAreaOverride(const QRect& area) { workAreaOverride() = area; }

QRect fittedRect(const QRect& at, const QMargins& frame, const QRect& area) {
    const QRect room = area.marginsRemoved(frame);
    QRect r(at.topLeft(), at.size().boundedTo(room.size()));
    if (room.contains(r)) return r;
    QRect outer = r.marginsAdded(frame);
    outer.moveCenter(area.center());
    return outer.marginsRemoved(frame);
}

void restoreWithinWorkArea(QWidget* form) {
    if (!form->isVisible()) prepareRestore(form);
}

void centreOnEveryShow(QWidget* window) {
    if (window->property("kvCentreOnShow").toBool()) return;
    window->setProperty("kvCentreOnShow", true);
    new CentreOnShow(window);
}

}  // namespace kv
