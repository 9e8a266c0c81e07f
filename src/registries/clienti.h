#pragma once
// The customer registry's card form: one customer card at a time over
// "Clienti.pro", with new, navigation, save, duplicate, search, prints, export,
// re-contact list, attachments, checks and help.
#include <QString>
#include <array>
#include <memory>

#include "common/record_layout.h"
#include "reports/card_print.h"
#include "ui/section_form.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kv {

class CardNavigator;
class RecordBinding;

class TfrmClienti : public SectionForm {
    Q_OBJECT
public:
    explicit TfrmClienti(QWidget* parent = nullptr);
    ~TfrmClienti() override;

    // Card fields (each feeds the record field of the same name without "txt").
    QLineEdit *txtCognome, *txtNome, *txtDitta, *txtSesso, *txtRecapito, *txtIndirizzoRes, *txtComuneRes,
        *txtCapRes, *txtDataNasc, *txtComuneNasc, *txtTelCasa, *txtTelUff, *txtTelCel, *txtPec, *txtEmail,
        *txtCodFisc, *txtCarta, *txtScadeCarta, *txtPartitaIva, *txtIban, *txtVeicolo, *txtMarca, *txtColore,
        *txtImmatricolazione, *txtAlimentazione, *txtTarga, *txtQuestioni, *txtNote, *txtCodiceDest;
    QComboBox *txtProvRes, *txtProvNasc;
    QCheckBox* chkRicontatta;
    std::array<QLabel*, 3> lblFile{};  // lblFile01..03, hidden
    std::array<QLabel*, 3> lblDesc{};  // lblDesc01..03, hidden
    QLabel* lblPosizione;
    QLabel* panInfo;

    QPushButton *cmdNuovo, *cmdSalva, *cmdDuplica, *cmdTrova, *cmdStampa, *cmdAnteprima, *cmdPDF, *cmdEsporta,
        *cmdFile, *cmdRicontatta, *cmdGuida, *cmdEsci;
    QPushButton *cmdPrimo, *cmdIndietro, *cmdAvanti, *cmdUltimo;
    QPushButton *btnEmail, *btnCodFisc, *btnPartitaIva, *btnCarta, *btnIban, *impAutomezzo;

    // Shows a stored card (a pick from the search or the re-contact list): every
    // field into its control, the flag into the check box, the position into
    // `lblPosizione`.
    void showRecord(const Record& record, qint64 position);

    // The 31 entry fields in Enter order.
    std::vector<QWidget*> entryFields() const;
    // The province codes of the two combos.
    static const QStringList& provinceCodes();
    // The help text of the Guida command.
    static QString helpText();
    // The 24 rows of the printed card, from what the form shows.
    QVector<CardRow> printRows() const;

public slots:
    void cmdNuovoClick();
    void cmdPrimoClick();
    void cmdIndietroClick();
    void cmdAvantiClick();
    void cmdUltimoClick();
    void cmdSalvaClick();
    void cmdDuplicaClick();
    void cmdTrovaClick();
    void cmdStampaClick();
    void cmdAnteprimaClick();
    void cmdPDFClick();
    void cmdEsportaClick();
    void cmdFileClick();
    void cmdRicontattaClick();
    void cmdGuidaClick();
    void cmdEsciClick();
    void btnEmailClick();
    void btnCodFiscClick();
    void btnPartitaIvaClick();
    void btnCartaClick();
    void btnIbanClick();
    void impAutomezzoClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void buildForm();
    void installFieldRules();
    void clearScreen(bool resetCombos);

    std::unique_ptr<RecordBinding> binding_;
    std::unique_ptr<CardNavigator> navigator_;
};

}  // namespace kv
