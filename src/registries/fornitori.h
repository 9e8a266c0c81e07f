#pragma once
// The supplier registry's card form: one supplier card at a time over
// "Fornitori.pro", with new, navigation, save, duplicate, search, prints,
// export, re-contact list, attachments, checks, e-mail and help.
#include <QStringList>

#include "registries/registry_card_form.h"

class QCheckBox;

namespace kv {

class TfrmFornitori : public RegistryCardForm {
    Q_OBJECT
public:
    explicit TfrmFornitori(QWidget* parent = nullptr);

    // Card fields (each feeds the record field of the same name without "txt").
    QLineEdit *txtDitta, *txtTitolare, *txtRecapito, *txtIndirizzoRes, *txtComuneRes, *txtCapRes, *txtPagamento,
        *txtTelCasa, *txtTelUff, *txtTelCel, *txtFax, *txtEmail, *txtCodFisc, *txtCarta, *txtScadeCarta, *txtPartitaIva,
        *txtIban, *txtArticoli, *txtOfferte, *txtOrdine, *txtQuestioni, *txtNote;
    QComboBox* txtProvRes;
    QCheckBox* chkRicontatta;

    QPushButton *cmdFile, *cmdRicontatta;
    QPushButton *btnEmail, *btnCodFisc, *btnPartitaIva, *btnCarta, *btnIban;

    // The help text of the Guida command.
    static QStringList helpParagraphs();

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

protected:
    CardContent cardPrint() const override;
};

}  // namespace kv
