#pragma once
#include <QString>
#include <array>
#include <functional>

#include "einvoice/codes/code_tables.h"
#include "einvoice/fattura_record.h"
#include "einvoice/fattura_settings.h"
#include "einvoice/xml/invoice_check.h"
#include "einvoice/xml/invoice_data.h"
#include "ui/card_form.h"

class QRadioButton;
class QTimer;
class QScrollArea;

namespace kv {

struct InvoiceFill;

// The key rules of the invoice's text fields, one per field (invoice_keys.cpp).
enum class InvoiceKeys {
    FreeText,      // refuses & / < > £ ° € and the accented letters of the set
    BusinessName,  // the same, the ampersand passing
    Digits,        // 0-9
    Amount,        // 0-9, the comma, the full stop and the minus
    Alphanumeric,  // 0-9, A-Z, a-z
    Letters,       // A-Z, a-z
    Table,         // no typing: Backspace/Delete empty, any other key opens the pick list
    Date,          // no typing: Backspace/Delete empty, any other key opens the calendar
};
// What a key press does in a field of `rule`: passes, is refused, empties the
// field, or opens the field's picker. Tab never reaches a rule; the caret keys
// (Home, End, the arrows) pass whatever the rule.
enum class InvoiceKeyAction { Pass, Refuse, Empty, OpenPicker };
InvoiceKeyAction invoiceKeyAction(InvoiceKeys rule, int key, const QString& text);

// The electronic invoice: one invoice of "Archivio_Fatture.sdi" at a time, over six
// sections switched by a row of tabs under the heading strip; the fifty lines lie
// on the details panel (section 3), ten at a time.
class TfrmFattureXML : public CardForm {
    Q_OBJECT
public:
    explicit TfrmFattureXML(QWidget* parent = nullptr);

    // Heading.
    QLineEdit* txtTipoDocumento = nullptr;
    QLineEdit* txtNumero = nullptr;
    QLineEdit* txtData = nullptr;
    QLineEdit* txtDivisa = nullptr;
    QCheckBox* chkSaldata = nullptr;
    // Section 1, the issuing business.
    QLineEdit* txtDenominazioneDitta = nullptr;
    QLineEdit* txtCognomeDitta = nullptr;
    QLineEdit* txtNomeDitta = nullptr;
    QLineEdit* txtIdCodiceDitta = nullptr;
    QLineEdit* txtCodFiscDitta = nullptr;
    QLineEdit* txtRegimeFiscaleDitta = nullptr;
    QLineEdit* txtIndirizzoDitta = nullptr;
    QLineEdit* txtComuneDitta = nullptr;
    QLineEdit* txtCapDitta = nullptr;
    QLineEdit* txtProvDitta = nullptr;
    QLineEdit* txtTelefonoDitta = nullptr;
    QLineEdit* txtEmailDitta = nullptr;
    QLineEdit* txtUfficioDitta = nullptr;
    QLineEdit* txtNumeroREADitta = nullptr;
    QLineEdit* txtCapitaleSociale = nullptr;
    QLineEdit* txtSocioUnico = nullptr;
    QLineEdit* txtStatoLiquidazioneDitta = nullptr;
    QRadioButton* optDenominazioneDitta = nullptr;
    QRadioButton* optCognomeDitta = nullptr;
    // Section 2, the customer.
    QLineEdit* txtDenominazioneCliente = nullptr;
    QLineEdit* txtCognomeCliente = nullptr;
    QLineEdit* txtNomeCliente = nullptr;
    QLineEdit* txtIdCodiceCliente = nullptr;
    QLineEdit* txtCodFiscCliente = nullptr;
    QLineEdit* txtPaeseCliente = nullptr;
    QLineEdit* txtCodiceDest = nullptr;
    QLineEdit* txtPecDest = nullptr;
    QLineEdit* txtIndirizzoCliente = nullptr;
    QLineEdit* txtComuneCliente = nullptr;
    QLineEdit* txtCapCliente = nullptr;
    QLineEdit* txtProvCliente = nullptr;
    QLineEdit* txtNazioneCliente = nullptr;
    QCheckBox* chkDenominazioneCliente = nullptr;
    QCheckBox* chkCognomeCliente = nullptr;
    QCheckBox* chkCodiceDest = nullptr;
    QCheckBox* chkPecDest = nullptr;
    // Section 3, the lines (index 0 = line 01) and the totals.
    LineControls<QLineEdit, kFatturaLines> txtQuant;
    LineControls<QLineEdit, kFatturaLines> txtDescBene;
    LineControls<QLineEdit, kFatturaLines> txtPrezzoUni;
    LineControls<QLineEdit, kFatturaLines> txtPercSconto;
    LineControls<QLineEdit, kFatturaLines> txtImponibile;
    LineControls<QLineEdit, kFatturaLines> txtPercIva;
    LineControls<QLineEdit, kFatturaLines> txtEsenz;
    LineControls<QLineEdit, kFatturaLines> txtPrezzoTot;
    LineControls<QPushButton, kFatturaLines> impLinea;
    QLabel* lblAllImponibile = nullptr;
    QLabel* lblAllImposta = nullptr;
    QLabel* lblTotFattura = nullptr;
    QLabel* lblScorri = nullptr;
    // Section 4, the VAT summary: the three rate rows and the 21 nature rows, made
    // by ensureSummary() the first time they are needed.
    std::array<QLineEdit*, 3> repIva{};
    std::array<QLineEdit*, 3> repImponibile{};
    std::array<QLineEdit*, 3> repImposta{};
    std::array<QLineEdit*, 3> RepEsigibilita{};
    std::array<QLineEdit*, 3> RepRife{};
    std::array<QLineEdit*, einvoice::kNatureCodes> repImponibileNatura{};
    std::array<QLineEdit*, einvoice::kNatureCodes> RepRifeNatura{};
    QLabel* icoControlloDati = nullptr;  // blinks (Timer1) while the summary is on view
    QTimer* Timer1 = nullptr;
    QLineEdit* txtTotImponibile = nullptr;
    QLineEdit* txtTotImposta = nullptr;
    QLineEdit* txtTotDocumento = nullptr;
    // Section 5, the transmitter (not stored with the invoice).
    QLineEdit* txtCodFiscTra = nullptr;
    QLineEdit* txtProgressivo = nullptr;
    // Section 6, other data.
    QLineEdit* txtCausale = nullptr;
    QLineEdit* txtImportoBollo = nullptr;
    QLineEdit* txtBeneficiario = nullptr;
    QLineEdit* txtCondizioniPagamento = nullptr;
    QLineEdit* txtModalitaPagamento = nullptr;
    QLineEdit* txtImportoPagamento = nullptr;
    QLineEdit* txtIBAN = nullptr;
    QLineEdit* txtNumeroDDT = nullptr;
    QLineEdit* txtDataDDT = nullptr;
    QLineEdit* txtAnnotazioni = nullptr;

    // Hidden state: the numbering start, the three configured VAT rates.
    QLabel* lblInizio = nullptr;
    std::array<QLabel*, 3> memIva{};

    // Tabs, pages and commands.
    std::array<QPushButton*, 6> btnSezione{};
    QPushButton* btnPaginaIndietro = nullptr;  // "btnIndietro", "btnAvanti": the pages of lines
    QPushButton* btnPaginaAvanti = nullptr;
    QPushButton* btnCalcolaTotFattura = nullptr;
    QPushButton* btnRiepilogo = nullptr;
    QPushButton* btnControlloDati = nullptr;
    QPushButton* btnCreaXML = nullptr;
    QPushButton* btnFocus = nullptr;
    QPushButton* cmdTrova = nullptr;
    QPushButton* cmdDaSaldare = nullptr;
    QPushButton* cmdStampa = nullptr;
    QPushButton* cmdEsporta = nullptr;
    QPushButton* cmdFile = nullptr;
    QPushButton* cmdImportaLav = nullptr;
    QPushButton* cmdImportaPrev = nullptr;
    QPushButton* cmdNumerazione = nullptr;
    QPushButton* cmdGuida = nullptr;
    QPushButton* hlpCodiceDest = nullptr;

    // The section shown (1..6) and the page of lines shown (1..5).
    int currentSection() const { return section_; }
    int currentPage() const { return page_; }
    void showSection(int section);
    // A click on the tab of a section: the section shown, with what entering it does
    // (a new summary, the first page of lines, the transmitter proposed) and its focus.
    void sectionTabClick(int section);
    void showPage(int page);
    void setUpLines() override;
    // Shows the section and page where the control `id` stands and gives it the focus.
    void focusField(const QString& id);

    // The invoice as the controls hold it, for the check, the summary and the writer.
    einvoice::InvoiceData invoiceData() const;
    void ensureSummary() const;
    einvoice::VatRates vatRates() const;
    // The rates a line offers: the three configured rates.
    QStringList rateItems() const;

    // What the pick dialogs write (the module's writers call these).
    void setCodeField(const QString& field, const QString& text);
    void setNature(int line, const QString& code);
    void setCustomer(const Record& customer);
    void setVehicle(const Record& vehicle);
    void setDate(const QString& field, const QString& date);
    // What the import dialogs write (fatturexml_imports.cpp): the fields of `fill`
    // in their order, a line's rate before its nature and amounts; a refused fill
    // shows its warning and writes nothing. The lines whose VAT data the data
    // check will refuse are named in a warning. True when written.
    bool applyImport(const InvoiceFill& fill);
    // A warehouse article into line `line` (1..50): description, price and VAT rate.
    void importArticle(int line, const QString& descrizione, const QString& prezzo, const QString& percIva);

public slots:
    void PulisciScheda();
    void PulisciRiepilogo();
    void cmdNuovoClick() override;
    void cmdSalvaClick() override;
    void cmdPrimoClick();
    void cmdIndietroClick();
    void cmdAvantiClick();
    void cmdUltimoClick();
    void cmdTrovaClick();
    void cmdDaSaldareClick();
    void cmdStampaClick();
    void cmdEsportaClick();
    void cmdFileClick();
    void cmdImportaLavClick();
    void cmdImportaPrevClick();
    void cmdNumerazioneClick();
    void cmdGuidaClick();
    void btnFocusClick();
    // Computes the line amounts and the invoice totals; false (with the warning
    // shown and nothing changed) when a value cannot be read.
    bool btnCalcolaTotFatturaClick();
    void btnRiepilogoClick();
    void btnControlloDatiClick();
    void btnCreaXMLClick();
    void hlpCodiceDestClick();
    // The three items of a rate row's VAT collectability.
    static QStringList collectabilityItems();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void showOwnFields(const Record& record) override;
    void fillOwnFields(Record& record) const override;
    void clearOwnFields() override;

private:
    void openPicker(QLineEdit* field);
    void installInvoiceKeys(QLineEdit* field, InvoiceKeys rule, std::function<void()> picker = {});
    // The list of the configured rates under the rate of line index `line`.
    void openRateList(int line);
    void setUpCollectability(QLineEdit* field);
    void stopBlink();
    // What the summary command and the data check share: the summary emptied, the
    // totals computed, the check run in `mode`, its summary shown in section 4 (also
    // the rows of the lines before a failing one), the recipient code of a PEC
    // delivery filled, a failure shown with the focus on its field.
    einvoice::CheckResult runCheck(einvoice::CheckMode mode);
    void invoiceChanged();
    QString storedDifferenceText(const QStringList& changed);
    // The transmitter's tax code from the issuer's, the sending number from the
    // invoice number (its last five characters); the XML command disabled.
    void presetTransmitter();
    // Reads the issuer and the rates from one reading of the settings; false (and
    // the form closes again, telling why) when the file cannot be read.
    bool readSettings();
    void readIssuer(const DittaEmittente::Values& v);
    void writeIssuer();
    void loadRates(const QStringList& rates);
    bool requiredFieldsFilled();

    QScrollArea* summaryHost_ = nullptr;
    bool summaryBuilt_ = false;
    int section_ = 1;
    int page_ = 1;
    bool issuerEdited_ = false;
    // The settings were read for this showing: only then does closing write the
    // issuer back.
    bool settingsRead_ = false;
    bool filling_ = false;  // the program writes the controls: no edit is counted
};

// The web address of the tax agency's invoicing portal ("Trasmetti Fattura Elettronica").
QString portalAddress();

// The one place that opens the code-table and nature pick lists for the invoice:
// TfrmCodici for the nine code tables, TfrmEsenzioni for the natures.
void openInvoiceCodeList(QWidget* owner, CodeList list, const QString& token);

}  // namespace kv
