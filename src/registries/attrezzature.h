#pragma once
// The equipment inventory's card form: one piece of equipment at a time over
// "Attrezzature.pro", with new, navigation, save (five required fields, a value
// that is a number, a real revision date, a notice of one to three digits),
// duplicate, search, print, export, attachments, the revision lists, the total
// value, the date pick and the supplier pick.
#include <QStringList>

#include "registries/registry_card_form.h"

class QCheckBox;

namespace kv {

class TfrmAttrezzature : public RegistryCardForm {
    Q_OBJECT
public:
    explicit TfrmAttrezzature(QWidget* parent = nullptr);

    QLineEdit *txtCodice, *txtTipologia, *txtEuro, *txtMarca, *txtDescrizione, *txtMatricola, *txtAlimentazione,
        *txtDimensioni, *txtUtilizzo, *txtDocumento, *txtDataAcq, *txtGaranzia, *txtPersona, *txtTelAss, *txtDataSca,
        *txtPreavviso, *txtDitta, *txtTitolare, *txtRecapito, *txtPagamento, *txtNote;
    QCheckBox* chkEffettuata;

    QPushButton *cmdFile, *cmdScadenze, *cmdScadute, *cmdCapitale, *impFornitore;

    static QStringList helpParagraphs();

public slots:
    void cmdNuovoClick() override;
    void salva();
    void cmdTrovaClick();
    void cmdEsportaClick();
    void cmdFileClick();
    void cmdScadenzeClick();
    void cmdScaduteClick();
    void cmdCapitaleClick();
    void cmdGuidaClick();
    void impFornitoreClick();

public:
    // A supplier picked for the equipment (a record of "Fornitori.pro"): its firm,
    // owner, contact and payment terms; the rest of the card stays.
    void setSupplier(const Record& supplier);
    // The date picked for the next revision ("dd/mm/yyyy").
    void setRevisionDate(const QString& date);

protected:
    CardContent cardPrint() const override;
    void showEvent(QShowEvent* e) override;
};

}  // namespace kv
