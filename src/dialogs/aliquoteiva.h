#pragma once
#include <array>

#include "dialogs/dialog_support.h"
#include "ui/modal.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace kv {

// The VAT-rate settings: the three rates that the program offers wherever a line or
// an article takes a rate ("Dorvessa.ini", section "Aliquote IVA"). The rates are
// read before the dialog opens: a file that cannot be read opens no dialog (the
// user is told, naming the file), so that no default rate is offered, and stored,
// in place of one the file holds.
class TfrmAliquoteIva : public SmallDialog, public ResultWindow {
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
    bool readResult() override;
};

}  // namespace kv
