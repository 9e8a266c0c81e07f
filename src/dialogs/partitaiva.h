#pragma once
#include "dialogs/check_dialog.h"

namespace kv {

// The VAT-number check: 11 digits, the last one the check digit; names the issuing office.
class TfrmPartitaIva : public CheckDialog {
    Q_OBJECT
public:
    explicit TfrmPartitaIva(QWidget* parent = nullptr);

    QLineEdit* txtPartitaIva = nullptr;

    // Checks the text of the caller's field (trimmed); nothing is written back.
    static void open(QWidget* owner, const QString& text) { runCheck<TfrmPartitaIva>(owner, text); }
};

}  // namespace kv
