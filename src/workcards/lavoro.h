#pragma once
#include <array>
#include <functional>

#include "ui/card_form.h"
#include "workcards/lavoro_record.h"

namespace kv {

// The work card: one card of one year's archive, whose path the year menu writes
// into `lblFile`. The twenty lines lie on the details panel `panDettagli`.
class TfrmLavoro : public CardForm {
    Q_OBJECT
public:
    explicit TfrmLavoro(QWidget* parent = nullptr);

    // Header.
    QLineEdit* txtNumScheda = nullptr;
    QLineEdit* txtData = nullptr;
    QLineEdit* txtPagamento = nullptr;
    QLineEdit* txtVeicolo = nullptr;
    QLineEdit* txtMarca = nullptr;
    QLineEdit* txtColore = nullptr;
    QLineEdit* txtImmatricolazione = nullptr;
    QLineEdit* txtAlimentazione = nullptr;
    QLineEdit* txtTarga = nullptr;
    QComboBox* txtCarburante = nullptr;
    QLineEdit* txtKm = nullptr;
    QLineEdit* txtTagliando = nullptr;
    QLineEdit* txtOlio = nullptr;
    QLineEdit* txtCliente = nullptr;
    QLineEdit* txtCodFisc = nullptr;
    QLineEdit* txtRecapito = nullptr;
    QLineEdit* txtIndirizzoRes = nullptr;
    QLineEdit* txtDataAccetta = nullptr;
    QLineEdit* txtOraAccetta = nullptr;
    QComboBox* txtLuogo = nullptr;
    QLineEdit* txtMeccanico = nullptr;
    QLineEdit* txtAnomalie = nullptr;
    QLineEdit* txtControlli = nullptr;
    QLineEdit* txtLavori = nullptr;
    QLineEdit* txtRicambi = nullptr;
    QLineEdit* txtRaccomandazioni = nullptr;
    QComboBox* txtStato = nullptr;
    QLineEdit* txtAnnotazioni = nullptr;
    QLineEdit* txtFattura = nullptr;
    QLineEdit* txtTotFattura = nullptr;
    QLineEdit* txtDataRiconsegna = nullptr;
    QLineEdit* txtOraRiconsegna = nullptr;
    QCheckBox* chkGaranzia = nullptr;
    QCheckBox* chkRiconsegnato = nullptr;

    // The twenty lines (index 0 = line 01).
    std::array<QLineEdit*, kLavoroLines> txtQuant{};
    std::array<QLineEdit*, kLavoroLines> txtCodice{};
    std::array<QLineEdit*, kLavoroLines> txtDescrizione{};
    std::array<QLineEdit*, kLavoroLines> txtPrezzo{};
    std::array<QLineEdit*, kLavoroLines> txtPercSconto{};
    std::array<QCheckBox*, kLavoroLines> chkEs{};
    std::array<QPushButton*, kLavoroLines> impMag{};

    // Hidden state: archive path, year, numbering start (the attachments are
    // lblFiles / lblDescs).
    QLabel* lblFile = nullptr;
    QLabel* lblAnno = nullptr;
    QLabel* lblInizio = nullptr;

    QWidget* panNumFattura = nullptr;
    QWidget* panContainer = nullptr;
    QWidget* panDettagli = nullptr;

    // Toolbar.
    QPushButton* cmdTrova = nullptr;
    QPushButton* cmdStampa = nullptr;
    QPushButton* cmdAnteprima = nullptr;
    QPushButton* cmdPDF = nullptr;
    QPushButton* cmdAllega = nullptr;
    QPushButton* cmdRiconsegnati = nullptr;
    QPushButton* cmdEsporta = nullptr;
    QPushButton* cmdNumerazione = nullptr;
    QPushButton* cmdGuida = nullptr;
    QPushButton* cmdImporta = nullptr;

    // Buttons of the card.
    QPushButton* impData = nullptr;
    QPushButton* impDataAccetta = nullptr;
    QPushButton* impOraAccetta = nullptr;
    QPushButton* impDataRiconsegna = nullptr;
    QPushButton* impOraRiconsegna = nullptr;
    QPushButton* btnCodFisc = nullptr;
    QPushButton* btnDettagli = nullptr;
    QPushButton* btnChiudi = nullptr;
    QPushButton* btnStampa = nullptr;
    QPushButton* btnFocus = nullptr;

    // The archive on screen (trimmed `lblFile`).
    QString archivePath() const;

public slots:
    void PulisciScheda();
    // A new card numbered after the stored ones, dated today.
    void cmdNuovoClick() override;

    void cmdTrovaClick();
    void cmdImportaClick();
    void cmdAllegaClick();
    void cmdStampaClick();
    void cmdAnteprimaClick();
    void cmdPDFClick();
    void cmdEsportaClick();
    void cmdRiconsegnatiClick();
    void cmdNumerazioneClick();
    void cmdGuidaClick();
    void btnCodFiscClick();
    void btnDettagliClick();
    void btnChiudiClick();
    void btnStampaClick();
    void btnFocusClick();

    void impDataClick();
    void impDataAccettaClick();
    void impDataRiconsegnaClick();
    void impOraAccettaClick();
    void impOraRiconsegnaClick();
    // Opens the article import for line n (1..20).
    void impMagClick(int line);

private:
    // Runs the dialog D over the card, the details panel closed.
    template <class D>
    void overCard() {
        hideDetails();
        runDialog<D>(this);
    }

public:
    // Puts a customer card of the customer archive (clientiLayout) into the card:
    // the customer's name, address and town, phone and tax code, and the customer's
    // vehicle (type, make, colour, registration, fuel, plate). The rest of the card,
    // and the position of the card on screen, stay.
    void setCustomer(const Record& customer);
};

}  // namespace kv
