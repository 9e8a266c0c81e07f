#pragma once
#include "dialogs/check_dialog.h"

namespace kv {

// The tax-code check: 16 characters, the last one the check letter.
class TfrmCodFisc : public CheckDialog {
    Q_OBJECT
public:
    explicit TfrmCodFisc(QWidget* parent = nullptr);

    QLineEdit* txtCodFisc = nullptr;

    // Checks the text of the caller's field (trimmed); nothing is written back.
    static void open(QWidget* owner, const QString& text) { runCheck<TfrmCodFisc>(owner, text); }
};

// The check of a tax-code field that may hold a company's code: a code of digits
// only (shaped as a VAT number) opens the VAT-number check, anything else (empty
// included) the tax-code check, each with the trimmed code.
void checkTaxCode(QWidget* owner, const QString& code);

}  // namespace kv
