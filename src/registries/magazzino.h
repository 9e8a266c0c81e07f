#pragma once
// The warehouse's article card: one article at a time over "Magazzino.pro", with
// new, navigation, save (defaults, whole stock, price with VAT and stock value
// recomputed), duplicate, search, print and PDF, attachments, web search, help,
// export and the under-stock list; the price commands, the stock dialog, the
// tyre dialog and the supplier pick.
#include <QStringList>

#include "registries/magazzino_prices.h"
#include "registries/registry_card_form.h"

class QLabel;

namespace kv {

class TfrmMagazzino : public RegistryCardForm {
    Q_OBJECT
public:
    explicit TfrmMagazzino(QWidget* parent = nullptr);

    // Card fields (each feeds the record field of the same name without "txt").
    QLineEdit *txtCodice, *txtTipologia, *txtMarca, *txtModello, *txtDescrizione, *txtAccessori, *txtFornitore,
        *txtRecapiti, *txtData, *txtDocumento, *txtOrdine, *txtGiacenza, *txtSottoscorta, *txtCosto, *txtValore,
        *txtPrezzo, *txtPrezzo_con_Iva, *txtCollocazione, *txtNote;
    QComboBox* txtPercIva;
    // Hidden: the tyre data, and the two fields the program keeps but never fills.
    QLabel *memConsumo, *memAderenza, *memRumore, *memOnde, *lblCartella, *lblCartellaDesc;
    // Hidden: the three VAT rates offered, loaded when the form is shown.
    QLabel *memIva01, *memIva02, *memIva03;

    QPushButton *cmdFile, *cmdWeb, *cmdSottoscorta, *impFornitore;
    QPushButton *btnAggiungi, *btnSottrai, *btnPneumatici, *btnCalcola, *btnScorpora, *btnValore;

    static QStringList helpParagraphs();
    // The card's amounts as they stand, and put back.
    ArticleAmounts amounts() const;
    void setAmounts(const ArticleAmounts& a);

public slots:
    void cmdNuovoClick() override;
    void salva();
    void cmdTrovaClick();
    void cmdEsportaClick();
    void cmdFileClick();
    void cmdWebClick();
    void cmdGuidaClick();
    void cmdSottoscortaClick();
    void impFornitoreClick();
    void btnAggiungiClick();
    void btnSottraiClick();
    void btnPneumaticiClick();
    void btnCalcolaClick();
    void btnScorporaClick();
    void btnValoreClick();

public:
    // A supplier picked for the article (a record of "Fornitori.pro"): its firm,
    // contact and ordering terms; the rest of the card stays.
    void setSupplier(const Record& supplier);

protected:
    CardContent cardPrint() const override;
    void showEvent(QShowEvent* e) override;

private:
    void startStock();
    void changeStock(StockChange change);
    // Runs a price command; on a failure warns and puts the focus on the field.
    bool apply(ArticleCommand command, const ArticleRuleResult& r);
    // Applies the result of a command that read the fields `reads`, once these
    // hold numbers the fields take (amountFieldsReady).
    bool run(ArticleCommand command, const ArticleRuleResult& r, const std::vector<QLineEdit*>& reads);
};

}  // namespace kv
