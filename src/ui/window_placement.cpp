#include "ui/window_placement.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <algorithm>

namespace kv {
namespace {

// What a window manager's frame takes around a window whose own frame is not
// known yet (it is known once the window has been on screen): a title bar and
// thin borders.
const QMargins kUsualFrame(8, 32, 8, 8);

// How long after a window is restored or shown the window manager may still be
// placing it.
constexpr int kSettlingMs = 1000;

QMargins frameOf(const QWidget* w) {
    const QRect g = w->geometry(), f = w->frameGeometry();
    return QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom());
}

QMargins atLeast(const QMargins& a, const QMargins& b) {
    return QMargins(std::max(a.left(), b.left()), std::max(a.top(), b.top()), std::max(a.right(), b.right()),
                    std::max(a.bottom(), b.bottom()));
}

bool isNormal(const QWidget* w) {
    return !(w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized));
}

class RestoreWithin : public QObject {
public:
    explicit RestoreWithin(QWidget* form) : QObject(form), form_(form) {
        form->installEventFilter(this);
        prepareRestore();
    }

    bool eventFilter(QObject*, QEvent* e) override {
        if (adjusting_) return false;
        switch (e->type()) {
        case QEvent::WindowStateChange:
            if (!isNormal(form_)) break;
            // Restored: the window manager gives back the size the window had
            // before; it is checked once it has, and while it settles.
            restored_.start();
            QTimer::singleShot(0, this, [this] { fitNow(); });
            break;
        case QEvent::Move:
        case QEvent::Resize:
            if (restored_.isValid() && restored_.elapsed() < kSettlingMs) fitNow();
            break;
        default:
            break;
        }
        return false;
    }

private:
    // The form is maximised and not on screen yet: the size it is restored to
    // is set now, as its normal geometry, so that the window manager keeps it.
    void prepareRestore() {
        if (!(form_->windowState() & Qt::WindowMaximized)) return;
        const QRect normal = form_->normalGeometry();
        if (!normal.isValid()) return;
        const QRect fitted = fittedRect(normal, atLeast(frameOf(form_), kUsualFrame), workArea(form_));
        if (fitted == normal) return;
        adjusting_ = true;
        const Qt::WindowStates states = form_->windowState();
        form_->setWindowState(states & ~Qt::WindowMaximized);
        form_->setGeometry(fitted);
        form_->setWindowState(states);
        adjusting_ = false;
    }

    // The form as restored: within the work area, frame included.
    void fitNow() {
        if (!form_ || !form_->isVisible() || !isNormal(form_)) return;
        const QRect area = workArea(form_);
        if (area.isEmpty() || area.contains(form_->frameGeometry())) return;
        adjusting_ = true;
        form_->setGeometry(fittedRect(form_->geometry(), frameOf(form_), area));
        adjusting_ = false;
    }

    QPointer<QWidget> form_;
    QElapsedTimer restored_;
    bool adjusting_ = false;
};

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
        case QEvent::Move:
        case QEvent::Resize:
            // The first showing learns the frame only once the window manager
            // has framed the window: centred again with it.
            if (shown_.isValid() && shown_.elapsed() < kSettlingMs && window_->frameGeometry().size() != frame_) {
                centre();
                shown_.invalidate();
            }
            break;
        case QEvent::Hide:
            shown_.invalidate();
            break;
        default:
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
        adjusting_ = true;
        window_->move(frame.topLeft());  // a window's position is its frame's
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
    if (form->property("kvRestoreWithin").toBool()) return;
    form->setProperty("kvRestoreWithin", true);
    new RestoreWithin(form);
}

void centreOnEveryShow(QWidget* window) {
    if (window->property("kvCentreOnShow").toBool()) return;
    window->setProperty("kvCentreOnShow", true);
    new CentreOnShow(window);
}

}  // namespace kv
