#pragma once
#include <QString>
#include <array>
#include <functional>
#include <map>
#include <set>

#include "documents/documento_record.h"
#include "documents/documento_rules.h"
#include "documents/documento_totals.h"
#include "ui/card_form.h"

class QComboBox;

namespace kv {
struct ImportedArticle;
}

namespace kv {

// The 50-line document form: the transport document (TfrmDDT) and the estimate
// (TfrmPreventivi) are this one form, built from what DocumentoTwin says
// differs.
//
// The header panel (number, date, seller) stays on view; below it lies either
// the customer and conditions section (panCondizioni) or the lines section
// (panBeni): fifty lines on five pages of ten, the page buttons, the totals
// command and the document total.
// The arrows of the document forms: `stepOf` says which record the command
// shows, given the position on view and the archive's count; that record is read
// and shown on `form`, or the empty archive or the failure is reported.
using BrowseStepRule = DocumentoBrowseStep (*)(DocumentoBrowse, const QString&, qint64);
void browseDocuments(CardForm* form, const QString& archivePath, const RecordLayout& layout, DocumentoBrowse command,
                     BrowseStepRule stepOf);

class TfrmDocumento : public CardForm {
    Q_OBJECT
public:
    const DocumentoTwin& twin() const { return *twin_; }

    // The 34 header controls in stored order (twin().header): a line edit each.
    std::array<QLineEdit*, kDocumentoHeaderFields> header{};
    QLineEdit* txtNumero = nullptr;
    QLineEdit* txtData = nullptr;
    QLineEdit* txtVenditore = nullptr;
    QLineEdit* txtIndirizzoVen = nullptr;
    QLineEdit* txtTelVen = nullptr;
    QLineEdit* txtCognome = nullptr;
    QLineEdit* txtPrezzo = nullptr;
    QLineEdit* txtAcconto = nullptr;
    QLineEdit* txtSaldo = nullptr;

    // The fifty lines (index 0 = line 01).
    LineControls<QLineEdit, kDocumentoLines> txtQuant;
    LineControls<QLineEdit, kDocumentoLines> txtDescBene;
    LineControls<QLineEdit, kDocumentoLines> txtPrezzoUni;
    LineControls<QLineEdit, kDocumentoLines> txtPercSconto;
    LineControls<QLineEdit, kDocumentoLines> txtImponibile;
    LineControls<QComboBox, kDocumentoLines> txtPercIva;
    LineControls<QLineEdit, kDocumentoLines> txtEsenz;
    LineControls<QLineEdit, kDocumentoLines> txtPrezzoTot;
    LineControls<QPushButton, kDocumentoLines> impLinea;

    // The totals: two hidden labels and the document total under the lines.
    QLabel* lblAllImponibile = nullptr;
    QLabel* lblAllImposta = nullptr;
    QLabel* lblTotFattura = nullptr;
    // The three VAT rates offered by every line (hidden), the numbering start
    // read by the last new-document command (hidden) and the page caption.
    std::array<QLabel*, 3> memIva{};
    QLabel* lblInizio = nullptr;
    QLabel* lblScorri = nullptr;

    QWidget* panCondizioni = nullptr;
    QWidget* panBeni = nullptr;

    QPushButton* cmdTrova = nullptr;
    QPushButton* cmdStampaFronte = nullptr;
    QPushButton* cmdStampaRetro = nullptr;
    QPushButton* cmdEsporta = nullptr;
    QPushButton* cmdNumerazione = nullptr;
    QPushButton* cmdGuida = nullptr;
    QPushButton* btnCondizioni = nullptr;
    QPushButton* btnBeni = nullptr;
    QPushButton* impData = nullptr;
    QPushButton* btnLogo = nullptr;
    QPushButton* impCliente = nullptr;
    QPushButton* btnCodFisc = nullptr;
    QPushButton* btnIndietro = nullptr;
    QPushButton* btnAvanti = nullptr;
    QPushButton* btnCalcolaTotFattura = nullptr;
    QPushButton* btnFocus = nullptr;

    // The header control of a record field ("Aspetto" -> txtAspetto /
    // txtOggetto).
    QLineEdit* headerField(const QString& field) const;
    // The page of ten lines on view (1..5).
    int page() const { return page_; }

    // What the pickers give back.
    void setCustomer(const Record& customer);  // the customer picker: nine fields
    void setDate(const QString& date);         // the date picker: txtData
    // The nature picker: the code (its first four characters) into txtEsenzNN, and
    // the line's rate emptied.
    void setExemption(int line, const QString& code);
    // The warehouse-article import of line `line` (1..50): description, selling
    // price and VAT rate; the quantity and the rest of the line stay.
    void setArticle(int line, const ImportedArticle& article);

    // The help of the document forms (title and text), kept by the program's
    // menus: set once at start-up.
    static void setHelp(std::function<QString()> title, std::function<QString()> text);

public slots:
    void PulisciScheda();
    void cmdNuovoClick() override;
    void cmdSalvaDocumento();
    void cmdTrovaClick();
    void cmdStampaFronteClick();
    void cmdStampaRetroClick();
    void cmdEsportaClick();
    void cmdNumerazioneClick();
    void cmdGuidaClick();
    void btnCondizioniClick();
    void btnBeniClick();
    void btnIndietroClick();
    void btnAvantiClick();
    // Computes the lines in use and the totals; false (with the warning shown,
    // naming line and field) when a value cannot be read or does not fit.
    bool btnCalcolaTotFatturaClick();
    void impDataClick();
    void btnLogoClick();
    void impClienteClick();
    void btnCodFiscClick();
    void impLineaClick(int line);
    void txtEsenzClick(int line);
    void btnFocusClick() {}

protected:
    TfrmDocumento(DocumentoKind kind, QWidget* parent);
    ~TfrmDocumento() override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void browse(DocumentoBrowse command);
    // Brings a field on view: its section, and for a line field its page.
    void revealField(QWidget* f);
    // The amount texts of the fifty lines as the form shows them.
    std::vector<DocumentoLineTexts> lineTexts() const;
    // The lines and totals computed from what the form shows. False (with the
    // warning shown, naming line and field, and that field brought on view with
    // the focus) when a value cannot be read or does not fit.
    bool computeTotals(DocumentoTotals& out);
    void showCustomerSection();
    void showLinesPage(int page);
    // The rates every line's list offers: the three of the settings.
    QStringList offeredRates() const;
    void fillRates();
    void installAmounts();
    void installAmount(QLineEdit* e, DocumentoAmount family, int line);
    void installLineAmounts();
    void setUpLines() override;
    // The rate of a line changed: its total and the document total are stale, and
    // a line with a rate has no exemption code.
    void rateChanged(int line);
    // A key in a line amount: the line's results and the document total are stale.
    void invalidateLine(int line);

    const DocumentoTwin* twin_;
    std::map<const QObject*, int> lineOf_;  // a line amount field -> its line
    int page_ = 1;
    // The settings were read for this showing: only then does closing write the
    // seller back.
    bool settingsRead_ = false;
};

}  // namespace kv
