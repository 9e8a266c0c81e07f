#pragma once
// The period of the income summary: a calendar year, the first and last day of
// an interval inside it (picked from lists), and optionally a customer tax code
// and a text to look for in the description of an invoice's first line.
// "Visualizza riepilogo" checks them and opens the income list, which reads them
// from this form. A section form: one instance for the whole run; closing it
// shows the main menu.
#include "ui/section_form.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kv {

class TfrmMenuRiepCosti : public SectionForm {
    Q_OBJECT
public:
    explicit TfrmMenuRiepCosti(QWidget* parent = nullptr);

    QLineEdit* txtAnno = nullptr;
    QLineEdit* txtCodFiscCliente = nullptr;
    QLineEdit* txtDescBene01 = nullptr;
    QComboBox* txtGiornoInizio = nullptr;
    QComboBox* txtMeseInizio = nullptr;
    QComboBox* txtGiornoFine = nullptr;
    QComboBox* txtMeseFine = nullptr;
    QLabel* lblAnnoInizio = nullptr;
    QLabel* lblAnnoFine = nullptr;
    QLabel* lblDataInizio = nullptr;  // hidden: the composed dates "dd/mm/yyyy"
    QLabel* lblDataFine = nullptr;
    QLabel* lblAttendere = nullptr;
    QPushButton* btnVisualizza = nullptr;
    QPushButton* btnEsci = nullptr;

public slots:
    void btnVisualizzaClick();
    void btnEsciClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void copyYear();
};

}  // namespace kv
