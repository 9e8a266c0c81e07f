#pragma once
#include <functional>

#include "ui/gradient_widget.h"

namespace kv {

// A section of the program (a registry, a module menu, a document form): a form
// that lives for the whole run, shown by the main menu in its place; closing it
// shows the main menu again and hides the section.
class SectionForm : public GradientWindow {
    Q_OBJECT
public:
    explicit SectionForm(QWidget* parent = nullptr);

    // Shows the main menu (set by the application; a test may leave it unset).
    static void setMainMenuShower(std::function<void()> f);
    static void showMainMenu();

protected:
    void closeEvent(QCloseEvent* e) override;
    // For the show event of a form that cannot work as shown (its settings cannot
    // be read): once it is on screen the user is told why, over it, and it closes
    // again as its own close would. The form's close handler writes nothing it
    // did not read.
    void closeRefusing(const QString& message);
};

}  // namespace kv
