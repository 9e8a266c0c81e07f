#include "ui/status_clear.h"

#include <QEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QPointer>
#include <QWidget>

#include "ui/status_line.h"

namespace kv {
namespace {
class StatusClear : public QObject {
public:
    StatusClear(QWidget* area, QLabel* status) : QObject(area), area_(area), status_(status) {}
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched != area_ || !status_) return false;
        if (e->type() == QEvent::MouseMove) {
            // A move that a child control let through belongs to that control:
            // only the area's own background clears the status.
            const auto* m = static_cast<QMouseEvent*>(e);
            // A text too long for its line stays until another text replaces
            // it, so that the whole of it can be read in the line's tooltip.
            if (!area_->childAt(m->position().toPoint()) && !statusTextShortened(status_)) status_->clear();
        }
        return false;
    }

private:
    QWidget* area_;
    QPointer<QLabel> status_;
};
}  // namespace

void clearStatusOnMouseMove(QWidget* area, QLabel* status) {
    area->setMouseTracking(true);
    area->installEventFilter(new StatusClear(area, status));
}

}  // namespace kv
