#include "einvoice/stampafat.h"

#include "common/fixed_field.h"
#include "einvoice/fatturexml.h"
#include "ui/field_helpers.h"
#include "ui/forms.h"
#include "ui/record_binding.h"
#include "ui/reports/lines_page.h"
#include "reports/print_file_name.h"

namespace kv {
namespace {

// The trimmed text of the control that shows record field `field`: the edit
// "txt" + field, or for the three totals the label "lbl" + field.
QString shown(const TfrmFattureXML* form, const QString& field) {
    const bool total = LinesPage::totals().contains(field);
    QWidget* w = namedControl(const_cast<TfrmFattureXML*>(form),
                              (total ? QStringLiteral("lbl") : QStringLiteral("txt")) + field);
    return w ? trimBlanks(RecordBinding::text(w)) : QString();
}

// The objects that receive their control's text as it is, in page order.
const char* const kPlainFields[] = {
    "TipoDocumento",
    "Numero",
    "Data",
    "Divisa",
    "DenominazioneDitta",
    "IdCodiceDitta",
    "CodFiscDitta",
    "RegimeFiscaleDitta",
    "IndirizzoDitta",
    "ProvDitta",
    "TelefonoDitta",
    "EmailDitta",
    "UfficioDitta",
    "NumeroREADitta",
    "StatoLiquidazioneDitta",
    "DenominazioneCliente",
    "IdCodiceCliente",
    "CodFiscCliente",
    "PaeseCliente",
    "CodiceDest",
    "PecDest",
    "IndirizzoCliente",
    "NazioneCliente",
    "Causale",
    "Beneficiario",
    "Annotazioni",
};

// A town and the postcode after it, the rows of the issuer and of the customer.
PrintedText withPostcode(const QString& town, const QString& postcode) {
    return PrintedText(town).caption(QStringLiteral("   CAP: ")).value(postcode);
}

}  // namespace

Report sintesiFatturaPagina1(const std::function<QString(const QString& field)>& shown, const QImage& logo) {
    Report r = reportTemplate(QStringLiteral("sintesi_fattura.json"));
    r.setOrientation(QPageLayout::Portrait);
    r.setPicture(QStringLiteral("imgLogo"), logo);
    const auto s = [&shown](const char* field) { return shown(QLatin1String(field)); };
    for (const char* field : kPlainFields) r.setText(QStringLiteral("txt") + QLatin1String(field), s(field));
    // The rows that join controls; each part is printed even when it is empty, so
    // the separators and captions stand on the paper whatever is missing.
    const QString three = QStringLiteral("   ");
    r.setText(QStringLiteral("txtCognomeDitta"), s("CognomeDitta") + QLatin1Char(' ') + s("NomeDitta"));
    r.setText(QStringLiteral("txtComuneDitta"), withPostcode(s("ComuneDitta"), s("CapDitta")));
    r.setText(QStringLiteral("txtCognomeCliente"), s("CognomeCliente") + QLatin1Char(' ') + s("NomeCliente"));
    r.setText(QStringLiteral("txtComuneCliente"),
              withPostcode(s("ComuneCliente") + three + s("ProvCliente"), s("CapCliente")));
    r.setText(QStringLiteral("txtPagamento"), s("CondizioniPagamento") + three + s("ModalitaPagamento"));
    r.setText(QStringLiteral("txtIBAN"),
              PrintedText(s("IBAN")).caption(QStringLiteral("  -   IMPORTO: ")).value(s("ImportoPagamento")));
    r.setText(QStringLiteral("txtDDT"), PrintedText::captioned(QStringLiteral("Numero: "), s("NumeroDDT"))
                                            .caption(QStringLiteral("   -   Data: "))
                                            .value(s("DataDDT")));
    return r;
}

Report sintesiFatturaPagina2(const std::function<QString(const QString& field)>& shown) {
    // The nature code of a line has no column: an exempt line prints an empty rate.
    // A page that the lines run on to names the invoice as the first page does.
    return LinesPage::report(shown, {shown(QStringLiteral("TipoDocumento")), QStringLiteral("Numero documento:"),
                                     QStringLiteral("Data emissione:")});
}

PageModel sintesiFattura(const std::function<QString(const QString& field)>& shown, const QImage& logo) {
    // Laid out together, so that the page texts count the pages of both.
    const QVector<PageModel> parts = layoutDocument({sintesiFatturaPagina1(shown, logo), sintesiFatturaPagina2(shown)});
    PageModel pm = parts.at(0);
    pm.pages += parts.at(1).pages;
    return pm;
}

PageModel sintesiFattura(const TfrmFattureXML* form, const QImage& logo) {
    return sintesiFattura([form](const QString& field) { return shown(form, field); }, logo);
}

TfrmStampaFat::TfrmStampaFat(QWidget* owner)
    : PrintDialog(owner, QStringLiteral(" Stampa fattura"), QStringLiteral("Stampa fattura"),
                  QString::fromUtf8("L'operazione stampa su carta il documento di sintesi della fattura elettronica "
                                    "con i dati riportati nei campi.\n\n"
                                    "Premere il pulsante \"Stampa\" per avviare la stampa oppure \"Annulla\" per "
                                    "annullare l'operazione."),
                  true) {
    setObjectName(QStringLiteral("frmStampaFat"));
}

PageModel TfrmStampaFat::pages() const {
    // The invoice form that opened the dialog: the program's one invoice form.
    const auto* owner = qobject_cast<const TfrmFattureXML*>(parentWidget());
    const TfrmFattureXML* form = owner ? owner : Forms::get<TfrmFattureXML>();
    PageModel pages = sintesiFattura(form, logo());
    pages.fileName = documentPrintName(QStringLiteral("Fattura"), shown(form, QStringLiteral("Numero")),
                                       shown(form, QStringLiteral("Data")));
    return pages;
}

}  // namespace kv
