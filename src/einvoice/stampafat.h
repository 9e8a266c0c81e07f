#pragma once
// The printed summary of the electronic invoice (TfrmStampaFat): two A4 portrait
// pages filled from what the invoice form shows, stored or not, each of them
// running on to more pages where long values make it grow, each page added
// opening with the invoice's type, number and date; the page texts ("Pagina 1
// di 2", "costituito da 2 pagine") count the pages printed. Page 1 carries the
// workshop's logo, the document's type, number, date and currency, the issuer, the
// customer, the other data (reason, payee, payment, IBAN, transport document,
// notes) and the notice that the paper has no fiscal value; page 2 the fifty lines
// and the three totals. The print is a courtesy copy: the VAT summary, the nature
// codes, the flags and the attachments are not printed.
#include <QImage>
#include <functional>

#include "dialogs/print_dialog.h"
#include "ui/reports/page_model.h"
#include "ui/reports/report.h"

namespace kv {

class TfrmFattureXML;

// The two filled pages, from the texts the form's controls show, by record field
// ("Numero", "DescBene07", "TotFattura"), trimmed: every value is printed as the
// form shows it; a few rows join two or three controls.
Report sintesiFatturaPagina1(const std::function<QString(const QString& field)>& shown, const QImage& logo);
Report sintesiFatturaPagina2(const std::function<QString(const QString& field)>& shown);
// Both pages laid out as one print job, "Sintesi fattura elettronica", numbered
// together.
PageModel sintesiFattura(const TfrmFattureXML* form, const QImage& logo);
PageModel sintesiFattura(const std::function<QString(const QString& field)>& shown, const QImage& logo);

// Opened by the invoice form's print command, which has checked the invoice and
// computed its totals first. It only prints: no preview, no PDF.
class TfrmStampaFat : public PrintDialog {
    Q_OBJECT
public:
    explicit TfrmStampaFat(QWidget* owner);
    PageModel pages() const override;
};

}  // namespace kv
