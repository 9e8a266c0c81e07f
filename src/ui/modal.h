#pragma once
#include <functional>
#include <memory>

class QDialog;
class QWidget;

namespace kv {

// Runs a dialog modally. Tests install a runner that acts on the dialog instead
// of blocking (fill fields, click, close) and returns the dialog's result.
class Modal {
public:
    static int run(QDialog* dialog);
    using Runner = std::function<int(QDialog*)>;
    static void setRunner(Runner r);
};

// Runs a dialog of class D modally: created with `owner` as its parent, set up by
// `prepare` (its caller token, the texts it opens with), run, and freed again,
// also when something throws.
template <class D, class Prepare>
void runDialog(QWidget* owner, Prepare&& prepare) {
    const std::unique_ptr<D> dialog(new D(owner));
    prepare(dialog.get());
    Modal::run(dialog.get());
}
template <class D>
void runDialog(QWidget* owner) {
    runDialog<D>(owner, [](D*) {});
}

}  // namespace kv
