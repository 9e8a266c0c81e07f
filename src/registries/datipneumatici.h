#pragma once
// The tyre dialog of the article card: brand and model and the four values of the
// tyre label (fuel efficiency, wet grip, noise in dB, noise class). The combos
// offer the classes but take any text up to the field's characters. "Applica e
// chiudi" closes with the six texts as the dialog's result; "Annulla" closes with
// nothing. The card stores them only when it is saved.
#include <QString>
#include <array>

#include "dialogs/dialog_support.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace kv {

struct TyreData {
    QString marca, modello, consumo, aderenza, rumore, onde;
};

class TfrmDatiPneumatici : public SmallDialog {
    Q_OBJECT
public:
    explicit TfrmDatiPneumatici(QWidget* owner);

    QLineEdit* txtMarca = nullptr;
    QLineEdit* txtModello = nullptr;
    QComboBox* txtConsumo = nullptr;
    QComboBox* txtAderenza = nullptr;
    QLineEdit* txtRumore = nullptr;
    QComboBox* txtOnde = nullptr;
    QPushButton* btnApplica = nullptr;
    QPushButton* btnAnnulla = nullptr;

    // Fills the six fields (trimmed).
    void setData(const TyreData& data);
    // The six texts, trimmed.
    TyreData data() const;

public slots:
    void btnApplicaClick();
    void btnAnnullaClick();

protected:
    void showEvent(QShowEvent* e) override;
};

}  // namespace kv
