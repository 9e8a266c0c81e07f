#include "ui/modal.h"

#include <QDialog>

namespace kv {
namespace {
Modal::Runner& runner() {
    static Modal::Runner r;
    return r;
}
}  // namespace

bool ResultWindow::prepareResult() {
    if (state_ == State::Unread) state_ = readResult() ? State::Ready : State::Refused;
    return state_ == State::Ready;
}

void ResultWindow::resultWindowShown(QDialog* window) {
    if (state_ != State::Unread) return;
    if (!prepareResult()) QMetaObject::invokeMethod(window, &QDialog::reject, Qt::QueuedConnection);
}

QWidget* ResultWindow::reportOver(QWidget* window) {
    return window->isVisible() || !window->parentWidget() ? window : window->parentWidget();
}

int Modal::run(QDialog* dialog) {
    if (auto* result = dynamic_cast<ResultWindow*>(dialog); result && !result->prepareResult())
        return QDialog::Rejected;
    if (runner()) return runner()(dialog);
    return dialog->exec();
}

void Modal::setRunner(Runner r) { runner() = std::move(r); }

}  // namespace kv
