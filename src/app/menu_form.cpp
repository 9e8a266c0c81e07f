#include "app/menu_form.h"

#include <QCloseEvent>
#include <QLabel>

#include "ui/messages.h"

namespace kv {

MenuForm::MenuForm(std::initializer_list<NextForm> nextForms, QWidget* parent) : SectionForm(parent) {
    for (const NextForm& f : nextForms) targets_.emplace_back(QString::fromLatin1(f.token), f.show);
}

void MenuForm::setTarget(const QString& token, std::function<void()> show) {
    if (std::function<void()>* t = targetOf(token)) *t = std::move(show);
}

std::function<void()>* MenuForm::targetOf(const QString& token) {
    for (auto& [name, show] : targets_)
        if (name == token) return &show;
    return nullptr;
}

void MenuForm::showEvent(QShowEvent* e) {
    lblMemory->setText(mainMenuToken());
    SectionForm::showEvent(e);
}

void MenuForm::choose(const char* token) {
    const std::function<void()>* target = targetOf(QString::fromLatin1(token));
    if (!target || !*target) {
        Messages::information(notAvailableText(), this);
        return;
    }
    lblMemory->setText(QString::fromLatin1(token));
    close();
}

void MenuForm::closeEvent(QCloseEvent* e) {
    e->accept();
    // A token with no form to show (none of the menu's commands sets one) falls
    // back to the main menu, so that some window always stays on screen.
    const std::function<void()>* target = targetOf(lblMemory->text().trimmed());
    if (target && *target)
        (*target)();
    else
        showMainMenu();
}

}  // namespace kv
