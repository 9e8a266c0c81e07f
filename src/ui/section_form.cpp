#include "ui/section_form.h"

#include <QCloseEvent>

#include "ui/messages.h"

namespace kv {
namespace {
std::function<void()>& shower() {
    static std::function<void()> f;
    return f;
}
}  // namespace

SectionForm::SectionForm(QWidget* parent) : GradientWindow(parent) {}

void SectionForm::setMainMenuShower(std::function<void()> f) { shower() = std::move(f); }

void SectionForm::showMainMenu() {
    if (shower()) shower()();
}

void SectionForm::closeEvent(QCloseEvent* e) {
    e->accept();
    showMainMenu();
}

void SectionForm::closeRefusing(const QString& message) {
    QMetaObject::invokeMethod(
        this,
        [this, message] {
            Messages::refusal(message, this);
            close();
        },
        Qt::QueuedConnection);
}

}  // namespace kv
