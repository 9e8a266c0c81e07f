#include "einvoice/riepcosti.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include "common/fixed_field.h"
#include "common/text.h"
#include "dialogs/guida.h"
#include "einvoice/fattura_lists.h"
#include "einvoice/fattura_record.h"
#include "einvoice/menuriepcosti.h"
#include "ui/forms.h"
#include "ui/messages.h"

namespace kv {

QString& TfrmRiepCosti::lastFindText() {
    static QString text;
    return text;
}

TfrmRiepCosti::TfrmRiepCosti(QWidget* owner)
    : SummaryListDialog(owner,
                        {"frmRiepCosti", QStringLiteral(" Kavelto 9.0 - Riepilogo incassi percepiti"),
                         QStringLiteral("Codice fiscale cliente:"),
                         QString::fromUtf8("Immettere una o pi\u00f9 parole consecutive presenti nella fattura "
                                           "in elenco da cercare e premere il pulsante Trova."),
                         QStringLiteral("Totale importi incassati:"), QStringLiteral("TOTALE IMPORTI INCASSATI:  "),
                         /*printTime=*/true}) {
    // The total stands at the right of its row, under the amounts of the lines.
    lblTotCosti->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

bool TfrmRiepCosti::fill() {
    const TfrmMenuRiepCosti* menu = Forms::get<TfrmMenuRiepCosti>();
    IncomeFilter filter;
    filter.codFiscCliente = menu->txtCodFiscCliente->text();
    filter.descBene01 = menu->txtDescBene01->text();
    const QString from = trimBlanks(menu->lblDataInizio->text());
    const QString to = trimBlanks(menu->lblDataFine->text());
    filter.from = readDate(from);
    filter.to = readDate(to);
    showFilter(incomeFilterCount(filter), filter.codFiscCliente);

    lstRecords->clear();
    lblTotCosti->setText(QStringLiteral("0,00"));
    const IncomeSummary s = incomeSummary(fatturaArchivePath(), filter);
    if (s.list.outcome.status == ScanOutcome::Status::OpenFailed) {
        Messages::plain(archiveErrorText(s.list.outcome.path), reportOver(this));
        return false;
    }
    if (!s.complete()) {
        // Nothing of a summary that could not be completed is shown.
        Messages::refusal(incomeRefusalText(s.list.outcome, s.unreadable,
                                            QString::fromUtf8("Il riepilogo non \u00e8 stato calcolato.")),
                          reportOver(this));
        return false;
    }
    std::vector<ListEntry> entries;
    entries.reserve(s.list.lines.size());
    for (int i = 0; i < s.list.lines.size(); ++i) entries.push_back({s.list.lines[i], s.list.positions[size_t(i)]});
    showSummary(std::move(entries), s.totalText(), from, to);
    return true;
}

QString TfrmRiepCosti::printTitle() const { return QStringLiteral("Riepilogo incassi percepiti"); }

void TfrmRiepCosti::imgGuidaClick() {
    showHelpPage(this, QStringLiteral("Applicazione Riepilogo incassi percepiti."),
                 QStringLiteral("einvoice/riepcosti"));
}

void TfrmRiepCosti::closing() {
    if (TfrmMenuRiepCosti* menu = Forms::existing<TfrmMenuRiepCosti>()) menu->lblAttendere->hide();
}

}  // namespace kv
