#include "workcards/rieplavoro.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include "common/fixed_field.h"
#include "common/text.h"
#include "dialogs/guida.h"
#include "ui/forms.h"
#include "ui/messages.h"
#include "workcards/lavoro_lists.h"
#include "workcards/menurieplavoro.h"

namespace kv {

QString& TfrmRiepLavoro::lastFindText() {
    static QString text;
    return text;
}

TfrmRiepLavoro::TfrmRiepLavoro(QWidget* owner)
    : SummaryListDialog(owner,
                        {"frmRiepLavoro", QStringLiteral(" Kavelto 9.0 - Riepilogo Schede di Lavoro"),
                         QStringLiteral("Cliente selezionato:"),
                         QString::fromUtf8("Immettere una o pi\u00f9 parole consecutive presenti nella scheda "
                                           "in elenco da cercare e premere il pulsante Trova."),
                         QStringLiteral("Totale importi fatturati:"), QStringLiteral("TOTALE IMPORTI FATTURATI:  ")}) {}

bool TfrmRiepLavoro::fill() {
    const TfrmMenuRiepLavoro* menu = Forms::get<TfrmMenuRiepLavoro>();
    RiepilogoCriteri criteri;
    criteri.cliente = menu->txtCliente->text();
    criteri.targa = menu->txtTarga->text();
    const QString inizio = trimBlanks(menu->lblDataInizio->text());
    const QString fine = trimBlanks(menu->lblDataFine->text());
    criteri.inizio = readDate(inizio);
    criteri.fine = readDate(fine);
    showFilter(criteri.count(), criteri.cliente);

    lstRecords->clear();
    lblTotCosti->setText(QStringLiteral("0,00"));
    const RiepilogoLavoro r = riepilogoLavoro(trimBlanks(menu->lblFile->text()), criteri);
    if (r.status == RiepilogoLavoro::Status::OpenFailed) {
        Messages::plain(archiveErrorText(trimBlanks(menu->lblFile->text())), reportOver(this));
        return false;
    }
    if (!r.complete()) {
        // Nothing of a summary that could not be completed is shown.
        Messages::warning(riepilogoFailureText(r), reportOver(this));
        return false;
    }
    std::vector<ListEntry> entries;
    entries.reserve(r.voci.size());
    for (const RiepilogoVoce& v : r.voci) entries.push_back({v.line, v.position});
    showSummary(std::move(entries), r.totale, inizio, fine);
    return true;
}

QString TfrmRiepLavoro::printTitle() const {
    return QStringLiteral("Riepilogo Schede di Lavoro - Cliente: ") + trimBlanks(titTipologia->text());
}

void TfrmRiepLavoro::imgGuidaClick() {
    showHelpPage(this, QStringLiteral("Riepilogo Schede di Lavoro."), QStringLiteral("workcards/rieplavoro"));
}

void TfrmRiepLavoro::closing() {
    if (TfrmMenuRiepLavoro* menu = Forms::existing<TfrmMenuRiepLavoro>()) menu->lblAttendere->hide();
}

}  // namespace kv
