#include "app/menu_form.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>

#include "ui/centred_panel.h"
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

MenuForm::Frame MenuForm::buildFrame(const QString& name, const QString& caption) {
    setObjectName(name);
    setWindowTitle(caption);
    setGradient(QColor(0x42, 0x7A, 0xA8), Qt::white);
    resize(1280, 800);
    setWindowState(Qt::WindowMaximized);

    auto* outer = new QGridLayout(this);
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("panContainer"));
    panel->setFixedSize(760, 520);
    outer->addWidget(panel, 0, 0, Qt::AlignCenter);

    rectangle(panel, "shpContainer01", QColor(0x2F, 0x6D, 0xA3), QRect(0, 0, 760, 520));
    QWidget* body = rectangle(panel, "shpContainer02", Qt::white, QRect(4, 4, 752, 512));
    QWidget* band = rectangle(body, "bkgTitle", QColor(0xE3, 0xEE, 0xF8), QRect(0, 0, 752, 84));
    rectangle(band, "shpTitle", QColor(0xF0, 0x8A, 0x1C), QRect(0, 80, 752, 4));
    return {body, band};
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
