#pragma once
#include <array>

#include "dialogs/dialog_support.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace kv {

// The VAT-rate settings: the three rates that the program offers wherever a line or
// an article takes a rate ("Dorvessa.ini", section "Aliquote IVA").
class TfrmAliquoteIva : public SmallDialog {
    Q_OBJECT
public:
    explicit TfrmAliquoteIva(QWidget* parent = nullptr);

    std::array<QLineEdit*, 3> txtIva{};   // txtIva01 .. txtIva03
    std::array<QLabel*, 3> lblNumIva{};   // "1." .. "3."
    std::array<QLabel*, 3> lblPercIva{};  // "%"
    QPushButton* btnApplica = nullptr;
    QPushButton* btnAnnulla = nullptr;

    // Creates the dialog on `owner`, runs it modally and frees it.
    static void open(QWidget* owner);

public slots:
    void btnApplicaClick();
    void btnAnnullaClick();

protected:
    void showEvent(QShowEvent* e) override;
};

}  // namespace kv
