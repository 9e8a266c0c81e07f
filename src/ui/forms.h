#pragma once
#include <QHash>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

namespace kv {

// The program's module forms: one instance of each for the whole run, created on
// first use (so start-up does not pay for forms the user never opens). Dialogs
// are not kept here: their callers create and free them. A form that opens
// maximised is restored within the screen's work area (window_placement.h).
class Forms {
public:
    template <class T>
    static T* get() {
        const QMetaObject* key = &T::staticMetaObject;
        if (QWidget* w = find(key)) return static_cast<T*>(w);
        T* f = new T();
        keep(key, f);
        return f;
    }
    // The instance if it was created already, else nullptr.
    template <class T>
    static T* existing() {
        return static_cast<T*>(find(&T::staticMetaObject));
    }
    // Destroys every instance (end of the run, and between tests).
    static void clear();

    // Ends the program (the event loop stops). Tests observe it through a handler.
    static void quitApplication();
    static void setQuitHandler(std::function<void()> h);

private:
    static QWidget* find(const QMetaObject* key);
    static void keep(const QMetaObject* key, QWidget* form);
};

}  // namespace kv
