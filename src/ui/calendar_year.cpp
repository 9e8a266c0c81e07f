#include "ui/calendar_year.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QEvent>
#include <QSpinBox>

namespace kv {
namespace {

// Gives the keys to the days when the year box hides while it has them.
class YearBoxCloses : public QObject {
public:
    YearBoxCloses(QWidget* box, QWidget* days) : QObject(box), box_(box), days_(days) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Hide && box_->window()->focusWidget() == box_) days_->setFocus(Qt::OtherFocusReason);
        return false;
    }

private:
    QWidget* box_;
    QWidget* days_;
};

}  // namespace

void keysBackToDaysAfterYear(QCalendarWidget* calendar) {
    auto* days = calendar->findChild<QAbstractItemView*>();
    // The calendar's only spin box is the one of the year.
    auto* year = calendar->findChild<QSpinBox*>();
    if (days && year) year->installEventFilter(new YearBoxCloses(year, days));
}

}  // namespace kv
