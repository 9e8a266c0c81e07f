#pragma once
// The criteria of the summary of the work cards issued in a period: the year
// (which chooses the archive), an optional customer and number plate, and the
// first and last day of the interval, picked from lists. "Visualizza riepilogo"
// checks them and opens the summary, which reads them from this form.
#include <QDate>

#include "ui/period_picker.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kv {

class TfrmMenuRiepLavoro : public PeriodForm {
    Q_OBJECT
public:
    explicit TfrmMenuRiepLavoro(QWidget* parent = nullptr);

    QLineEdit* txtCliente = nullptr;
    QPushButton* impCodTariffa = nullptr;
    QLineEdit* txtTarga = nullptr;
    QLabel* lblFile = nullptr;  // hidden: the year's archive

public slots:
    void impCodTariffaClick();
    void btnVisualizzaClick();
    void btnEsciClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    // Hides the wait line, shows `text` (a warning unless `plain`) and moves the
    // focus to `focus` when given.
    void stop(const QString& text, QWidget* focus, bool plain = false);

public:
    // Puts a customer's name and plate in as the summary's criteria.
    void setCustomerCriteria(const QString& name, const QString& plate);
};

}  // namespace kv
