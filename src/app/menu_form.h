#pragma once
#include <QString>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

#include "ui/section_form.h"

class QLabel;

namespace kv {

// A section menu whose commands each open a form: a command writes its next-form
// token into lblMemory and closes the menu; closing shows the form the token names
// ("avvio", set on every showing, is the main menu). A command whose form is not
// part of this version says so and the menu stays.
class MenuForm : public SectionForm {
    Q_OBJECT
public:
    // Replaces what a token shows when the menu closes; an empty function makes
    // the form not available. Used by tests.
    void setTarget(const QString& token, std::function<void()> show);

    QLabel* lblMemory = nullptr;  // created by the menu, where it lays its controls

protected:
    // Each next-form token and the form it shows (nullptr: not available yet).
    struct NextForm {
        const char* token;
        void (*show)();
    };
    MenuForm(std::initializer_list<NextForm> nextForms, QWidget* parent);

    // The frame both section menus share: the window (`name`, `caption`, maximised
    // on the blue gradient) and a centred 760 x 520 panel with its white body and
    // its title band; returns the body and the band.
    struct Frame {
        QWidget* body;
        QWidget* titleBand;
    };
    Frame buildFrame(const QString& name, const QString& caption);

    static QString mainMenuToken() { return QStringLiteral("avvio"); }
    // Hands over to the form of `token`, or says it is not available.
    void choose(const char* token);

    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    std::function<void()>* targetOf(const QString& token);
    std::vector<std::pair<QString, std::function<void()>>> targets_;
};

}  // namespace kv
