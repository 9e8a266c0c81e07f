#pragma once
// The customer registry's card form: one customer card at a time over
// "Clienti.pro", with new, navigation, save, duplicate, search, prints, export,
// re-contact list, attachments, checks and help.
#include <QStringList>

#include "registries/registry_card_form.h"

class QCheckBox;

namespace kv {

class TfrmClienti : public RegistryCardForm {
    Q_OBJECT
public:
    explicit TfrmClienti(QWidget* parent = nullptr);

    // Card fields (each feeds the record field of the same name without "txt").
    QLineEdit *txtCognome, *txtNome, *txtDitta, *txtSesso, *txtRecapito, *txtIndirizzoRes, *txtComuneRes, *txtCapRes,
        *txtDataNasc, *txtComuneNasc, *txtTelCasa, *txtTelUff, *txtTelCel, *txtPec, *txtEmail, *txtCodFisc, *txtCarta,
        *txtScadeCarta, *txtPartitaIva, *txtIban, *txtVeicolo, *txtMarca, *txtColore, *txtImmatricolazione,
        *txtAlimentazione, *txtTarga, *txtQuestioni, *txtNote, *txtCodiceDest;
    QComboBox *txtProvRes, *txtProvNasc;
    QCheckBox* chkRicontatta;

    QPushButton *cmdFile, *cmdRicontatta;
    QPushButton *btnEmail, *btnCodFisc, *btnPartitaIva, *btnCarta, *btnIban, *impAutomezzo;

    // The province codes of the two combos.
    static const QStringList& provinceCodes();
    // The help text of the Guida command.
    static QString helpText();

public slots:
    void cmdTrovaClick();
    void cmdEsportaClick();
    void cmdFileClick();
    void cmdRicontattaClick();
    void cmdGuidaClick();
    void btnEmailClick();
    void btnPartitaIvaClick();
    void btnCartaClick();
    void btnIbanClick();
    void impAutomezzoClick();

protected:
    CardContent cardPrint() const override;

public:
    // Puts a vehicle card of the fleet archive (flottaLayout) into the card's vehicle
    // fields: type, make and model, chassis number (in txtColore, the field captioned
    // "Telaio:"), registration, fuel and plate; the rest of the card stays.
    void setVehicle(const Record& vehicle);
};

}  // namespace kv
