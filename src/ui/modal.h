#pragma once
#include <functional>

class QDialog;

namespace kv {

// Runs a dialog modally. Tests install a runner that acts on the dialog instead
// of blocking (fill fields, click, close) and returns the dialog's result.
class Modal {
public:
    static int run(QDialog* dialog);
    using Runner = std::function<int(QDialog*)>;
    static void setRunner(Runner r);
};

}  // namespace kv
