#pragma once
#include <QStringList>
#include <array>

#include "registries/registry_card_form.h"

class QCheckBox;

namespace kv {

// The vehicle card of the fleet registry ("Flotta_Automezzi.pro"): one vehicle at
// a time, with its owner, the for-sale flag and up to three attachments.
class TfrmFlotta : public RegistryCardForm {
    Q_OBJECT
public:
    explicit TfrmFlotta(QWidget* parent = nullptr);

    // The 30 text controls in record order (27 edits, 3 editable combos): the Enter
    // cycle (entryFields()) and the tab order.
    QLineEdit* txtMarca = nullptr;
    QLineEdit* txtModello = nullptr;
    QLineEdit* txtColore = nullptr;
    QLineEdit* txtTarga = nullptr;
    QLineEdit* txtImpianti = nullptr;
    QLineEdit* txtTelaio = nullptr;
    QLineEdit* txtImmatricolazione = nullptr;
    QLineEdit* txtCilindrata = nullptr;
    QLineEdit* txtCavalli = nullptr;
    QLineEdit* txtDataAcq = nullptr;
    QLineEdit* txtPrezzoAcq = nullptr;
    QLineEdit* txtTelepass = nullptr;
    QLineEdit* txtPosti = nullptr;
    QLineEdit* txtPeso = nullptr;
    QLineEdit* txtViacard = nullptr;
    QLineEdit* txtLitro = nullptr;
    QLineEdit* txtUso = nullptr;
    QLineEdit* txtPneumatici = nullptr;
    QLineEdit* txtAssi = nullptr;
    QLineEdit* txtAmbientale = nullptr;
    QLineEdit* txtOfficina = nullptr;
    QLineEdit* txtCompagnia = nullptr;
    QLineEdit* txtIncidenti = nullptr;
    QLineEdit* txtConducente = nullptr;
    QLineEdit* txtCodFisc = nullptr;
    QLineEdit* txtRecapito = nullptr;
    QLineEdit* txtNote = nullptr;
    QComboBox* txtVeicolo = nullptr;
    QComboBox* txtAlimentazione = nullptr;
    QComboBox* txtStato = nullptr;
    QCheckBox* chkDisponibile = nullptr;

    QPushButton* cmdDisponibili = nullptr;
    QPushButton* cmdAllega = nullptr;
    QPushButton* impAutomezzo = nullptr;
    QPushButton* btnCodFisc = nullptr;

    // The help text of the vehicle card.
    static QStringList helpParagraphs();

public slots:
    void cmdTrovaClick();
    void impAutomezzoClick();
    void cmdDisponibiliClick();
    void cmdEsportaClick();
    void cmdGuidaClick();
    void cmdAllegaClick();

protected:
    CardContent cardPrint() const override;

public:
    // Puts a customer in as the vehicle's owner: name, tax code and phone; the rest
    // of the card stays.
    void setOwner(const QString& name, const QString& taxCode, const QString& phone);
};

}  // namespace kv
