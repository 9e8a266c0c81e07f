#include "ui/section_form.h"

#include <QCloseEvent>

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

}  // namespace kv
