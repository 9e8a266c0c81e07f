#pragma once
#include "dialogs/check_dialog.h"

namespace kv {

// The payment-card check: the Luhn check digit and the brand from the leading digits.
class TfrmCarta : public CheckDialog {
    Q_OBJECT
public:
    explicit TfrmCarta(QWidget* parent = nullptr);

    QLineEdit* txtNumero = nullptr;

    // Checks the text of the caller's field (trimmed); nothing is written back.
    static void open(QWidget* owner, const QString& text) { runCheck<TfrmCarta>(owner, text); }
};

}  // namespace kv
