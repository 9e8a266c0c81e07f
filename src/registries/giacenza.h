#pragma once
// The stock dialog of the article card: the current stock plus ("+") or minus
// ("-") a quantity. "Calcola totale" shows the new stock; "Applica e chiudi"
// computes it and closes with it as the dialog's result; "Annulla" closes with
// nothing. A total that cannot be computed (a text that is not a number, a
// stock its field cannot hold) is reported naming the field and changes nothing:
// the dialog stays open and never hands back a stock it did not compute.
#include <QString>

#include "dialogs/dialog_support.h"
#include "registries/magazzino_prices.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace kv {

class TfrmGiacenza : public SmallDialog {
    Q_OBJECT
public:
    TfrmGiacenza(QWidget* owner, StockChange change);

    QLineEdit* txtGiacenza = nullptr;
    QLabel* lblAggiunta = nullptr;
    QLineEdit* txtAggiunta = nullptr;
    QPushButton* btnTotale = nullptr;
    QLineEdit* txtTotale = nullptr;
    QPushButton* btnAggiorna = nullptr;
    QPushButton* btnChiudi = nullptr;

    // Starts from the card's stock: current stock and total `stock`, quantity "0".
    void setStock(const QString& stock);
    // The new stock, once the dialog closed with "Applica e chiudi".
    const QString& appliedStock() const { return result_; }

public slots:
    // True when the total was computed.
    bool btnTotaleClick();
    void btnAggiornaClick();
    void btnChiudiClick();

private:
    StockChange change_;
    QString result_;
};

}  // namespace kv
