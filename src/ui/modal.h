#pragma once
#include <functional>
#include <memory>

class QDialog;
class QWidget;

namespace kv {

// A window that shows what it reads from an archive: a list, a summary, an
// export grid. It reads it before it opens, and Modal::run opens it only when
// it could: a window whose archive cannot be read (opened, or read to its end)
// has told the user so and is never seen, so that no empty or partial result
// passes for the archive's.
class ResultWindow {
public:
    virtual ~ResultWindow() = default;
    // Reads what the window shows, once; later calls give the same answer.
    bool prepareResult();
    // The result was read and is shown.
    bool resultReady() const { return state_ == State::Ready; }

protected:
    // Reads what the window shows; false, after telling the user why, when it
    // cannot be shown.
    virtual bool readResult() = 0;
    // For the window's show event: a window shown without Modal::run reads its
    // result then, and one that cannot show it closes again at once.
    void resultWindowShown(QDialog* window);
    // Where a window reports while it reads: over its owner when it is not on
    // screen yet.
    static QWidget* reportOver(QWidget* window);

private:
    enum class State { Unread, Ready, Refused };
    State state_ = State::Unread;
};

// Runs a dialog modally; a ResultWindow that cannot show its result is not
// opened (the result is Rejected). Tests install a runner that acts on the dialog instead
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
