#pragma once
// The period of the income summary: a calendar year, the first and last day of
// an interval inside it (picked from lists), and optionally a customer tax code
// and a text to look for in the description of an invoice's first line.
// "Visualizza riepilogo" checks them and opens the income list, which reads them
// from this form. A section form: one instance for the whole run; closing it
// shows the main menu.
#include "ui/period_picker.h"

class QLineEdit;

namespace kv {

class TfrmMenuRiepCosti : public PeriodForm {
    Q_OBJECT
public:
    explicit TfrmMenuRiepCosti(QWidget* parent = nullptr);

    QLineEdit* txtCodFiscCliente = nullptr;
    QLineEdit* txtDescBene01 = nullptr;

public slots:
    void btnVisualizzaClick();
    void btnEsciClick();

protected:
    void showEvent(QShowEvent* e) override;
};

}  // namespace kv
