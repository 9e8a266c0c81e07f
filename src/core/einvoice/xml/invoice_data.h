#pragma once
// The electronic invoice as the invoice form holds it: every value is the text of
// one control, and every field carries the name of that control, so that a check
// can name the field that receives the focus. The form fills this structure from
// its controls; the data check, the VAT summary and the FatturaPA writer read it.
#include <QString>
#include <array>
#include <functional>

namespace kv::einvoice {

// The text of one control and the control's name ("txtCapDitta", "txtQuant07").
struct Field {
    QString id;
    QString text;
};

// The state of one check box or radio button.
struct Flag {
    QString id;
    bool on = false;
};

constexpr int kInvoiceLines = 50;
constexpr int kNatureCodes = 21;

// The 21 VAT nature codes, in the order of the summary: "N1", "N2.1", ..., "N7".
const std::array<QString, kNatureCodes>& natureCodes();
// The suffix of a nature's summary controls: the code without its point, padded on
// the left with "0" to four characters ("00N1", "0N21").
QString natureSuffix(int natureIndex);
// Index of a nature code among the 21 (exact, case-sensitive), or -1.
int natureIndex(const QString& code);

// One invoice line; its controls end in the line's two digits ("txtQuant07").
struct InvoiceLine {
    explicit InvoiceLine(int number = 1);
    int number;        // 1 to 50
    Field quant;       // quantity
    Field descBene;    // description
    Field prezzoUni;   // unit price
    Field percSconto;  // discount percentage
    Field imponibile;  // taxable amount, written by the totals command
    Field percIva;     // VAT rate text; empty when the line has a nature code
    Field esenz;       // VAT nature code; empty when the line has a rate
    Field prezzoTot;   // line total, written by the totals command; marks lines 2-50 as used
};

struct InvoiceData {
    InvoiceData();

    // Document header, above the sections.
    Field tipoDocumento{QStringLiteral("txtTipoDocumento"), QStringLiteral("TD01 - Fattura")};
    Field numero{QStringLiteral("txtNumero"), {}};
    Field data{QStringLiteral("txtData"), {}};
    Field divisa{QStringLiteral("txtDivisa"), QStringLiteral("EUR - Euro")};

    // Section 1, the issuer.
    Field denominazioneDitta{QStringLiteral("txtDenominazioneDitta"), {}};
    Field cognomeDitta{QStringLiteral("txtCognomeDitta"), {}};
    Field nomeDitta{QStringLiteral("txtNomeDitta"), {}};
    Flag optDenominazioneDitta{QStringLiteral("optDenominazioneDitta"), true};
    Flag optCognomeDitta{QStringLiteral("optCognomeDitta"), false};
    Field idCodiceDitta{QStringLiteral("txtIdCodiceDitta"), {}};
    Field codFiscDitta{QStringLiteral("txtCodFiscDitta"), {}};
    Field regimeFiscaleDitta{QStringLiteral("txtRegimeFiscaleDitta"), QStringLiteral("RF01 - Regime Ordinario")};
    Field indirizzoDitta{QStringLiteral("txtIndirizzoDitta"), {}};
    Field comuneDitta{QStringLiteral("txtComuneDitta"), {}};
    Field capDitta{QStringLiteral("txtCapDitta"), {}};
    Field provDitta{QStringLiteral("txtProvDitta"), {}};
    Field telefonoDitta{QStringLiteral("txtTelefonoDitta"), {}};
    Field emailDitta{QStringLiteral("txtEmailDitta"), {}};
    Field ufficioDitta{QStringLiteral("txtUfficioDitta"), {}};
    Field numeroREADitta{QStringLiteral("txtNumeroREADitta"), {}};
    Field capitaleSociale{QStringLiteral("txtCapitaleSociale"), {}};
    Field socioUnico{QStringLiteral("txtSocioUnico"), {}};
    Field statoLiquidazioneDitta{QStringLiteral("txtStatoLiquidazioneDitta"), {}};

    // Section 2, the customer.
    Field denominazioneCliente{QStringLiteral("txtDenominazioneCliente"), {}};
    Flag chkDenominazioneCliente{QStringLiteral("chkDenominazioneCliente"), true};
    Field cognomeCliente{QStringLiteral("txtCognomeCliente"), {}};
    Field nomeCliente{QStringLiteral("txtNomeCliente"), {}};
    Flag chkCognomeCliente{QStringLiteral("chkCognomeCliente"), false};
    Field idCodiceCliente{QStringLiteral("txtIdCodiceCliente"), {}};
    Field codFiscCliente{QStringLiteral("txtCodFiscCliente"), {}};
    Field paeseCliente{QStringLiteral("txtPaeseCliente"), QStringLiteral("IT - Italia")};
    Field codiceDest{QStringLiteral("txtCodiceDest"), {}};
    Flag chkCodiceDest{QStringLiteral("chkCodiceDest"), false};
    Field pecDest{QStringLiteral("txtPecDest"), {}};
    Flag chkPecDest{QStringLiteral("chkPecDest"), true};
    Field indirizzoCliente{QStringLiteral("txtIndirizzoCliente"), {}};
    Field comuneCliente{QStringLiteral("txtComuneCliente"), {}};
    Field capCliente{QStringLiteral("txtCapCliente"), {}};
    Field provCliente{QStringLiteral("txtProvCliente"), {}};
    Field nazioneCliente{QStringLiteral("txtNazioneCliente"), QStringLiteral("IT - Italia")};

    // Section 3, the lines and the invoice total of the totals command.
    std::array<InvoiceLine, kInvoiceLines> lines;
    Field totFattura{QStringLiteral("lblTotFattura"), QStringLiteral("---")};

    // Section 4: VAT collectability of the three rate rows ("I - Esigibilità
    // immediata" or empty) and the legal references of the 3 rates and 21 natures.
    std::array<Field, 3> repEsigibilita;
    std::array<Field, 3> repRifeAliquota;
    std::array<Field, kNatureCodes> repRifeNatura;

    // Section 5, the transmitter.
    Field codFiscTra{QStringLiteral("txtCodFiscTra"), {}};
    Field progressivo{QStringLiteral("txtProgressivo"), {}};

    // Section 6, other data. The notes are never written to the file.
    Field causale{QStringLiteral("txtCausale"), {}};
    Field importoBollo{QStringLiteral("txtImportoBollo"), {}};
    Field beneficiario{QStringLiteral("txtBeneficiario"), {}};
    Field condizioniPagamento{QStringLiteral("txtCondizioniPagamento"), {}};
    Field modalitaPagamento{QStringLiteral("txtModalitaPagamento"), {}};
    Field importoPagamento{QStringLiteral("txtImportoPagamento"), {}};
    Field iban{QStringLiteral("txtIBAN"), {}};
    Field numeroDDT{QStringLiteral("txtNumeroDDT"), {}};
    Field dataDDT{QStringLiteral("txtDataDDT"), {}};
    Field annotazioni{QStringLiteral("txtAnnotazioni"), {}};

    InvoiceLine& line(int number) { return lines.at(number - 1); }
    const InvoiceLine& line(int number) const { return lines.at(number - 1); }

    // Every text field, in form order (header, sections 1 to 6).
    void forEachField(const std::function<void(Field&)>& f);
};

// The three configured VAT rates as the settings give them (after the defaults
// "22,00", "10,00", "5,00" for empty or "0,00" values); their controls.
struct VatRates {
    std::array<QString, 3> rate{QStringLiteral("22,00"), QStringLiteral("10,00"), QStringLiteral("5,00")};
};

}  // namespace kv::einvoice
