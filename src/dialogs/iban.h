#pragma once
#include "dialogs/check_dialog.h"

namespace kv {

// The IBAN check of an Italian IBAN (27 characters): remainder 1 modulo 97.
class TfrmIban : public CheckDialog {
    Q_OBJECT
public:
    explicit TfrmIban(QWidget* parent = nullptr);

    QLineEdit* txtIban = nullptr;

    // Checks the text of the caller's field (trimmed); nothing is written back.
    static void open(QWidget* owner, const QString& text) { runCheck<TfrmIban>(owner, text); }
};

}  // namespace kv
