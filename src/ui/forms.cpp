#include "ui/forms.h"

#include <QCoreApplication>

#include "ui/window_placement.h"

namespace kv {
namespace {
struct Store {
    QHash<const QMetaObject*, QPointer<QWidget>> forms;
    std::vector<const QMetaObject*> order;
};
Store& store() {
    static Store s;
    return s;
}
std::function<void()>& quitHandler() {
    static std::function<void()> h;
    return h;
}
}  // namespace

QWidget* Forms::find(const QMetaObject* key) {
    auto it = store().forms.find(key);
    return it == store().forms.end() ? nullptr : it.value().data();
}

void Forms::keep(const QMetaObject* key, QWidget* form) {
    if (!store().forms.contains(key)) store().order.push_back(key);
    store().forms.insert(key, form);
    // A module form opens maximised; restored, it stays within the screen.
    if (form->isWindow()) restoreWithinWorkArea(form);
}

void Forms::clear() {
    auto& s = store();
    // Newest first: a form made later may refer to one made earlier.
    for (auto it = s.order.rbegin(); it != s.order.rend(); ++it) {
        QPointer<QWidget> w = s.forms.value(*it);
        if (w) delete w.data();
    }
    s.forms.clear();
    s.order.clear();
}

}  // namespace kv

namespace kv {

void Forms::quitApplication() {
    if (quitHandler())
        quitHandler()();
    else
        QCoreApplication::quit();
}

void Forms::setQuitHandler(std::function<void()> h) { quitHandler() = std::move(h); }

}  // namespace kv
