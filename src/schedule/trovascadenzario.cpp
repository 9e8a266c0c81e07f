#include "schedule/trovascadenzario.h"

#include "schedule/scadenza_lists.h"
#include "schedule/scadenza_record.h"
#include "schedule/scadenzario.h"
#include "ui/forms.h"

namespace kv {
namespace {

SearchSetup searchSetup() {
    SearchSetup s;
    s.caption = QStringLiteral(" Trova scadenze manutenzioni in archivio");
    // The year archive open on the schedule card.
    s.archivePath = [] { return Forms::get<TfrmScadenzario>()->archivePath(); };
    s.layout = &scadenzaLayout();
    s.criteria = {
        {QStringLiteral("txtData"), QStringLiteral("Data scadenza (gg/mm/aaaa):"), QStringLiteral("Data")},
        {QStringLiteral("txtOra"), QStringLiteral("Ora appuntamento (hh:mm):"), QStringLiteral("Ora")},
        {QStringLiteral("txtConducente"), QStringLiteral("Proprietario o responsabile:"), QStringLiteral("Conducente")},
        {QStringLiteral("txtCodFisc"), QStringLiteral("Codice fiscale:"), QStringLiteral("CodFisc")},
        {QStringLiteral("txtManutenzione"), QStringLiteral("Tipo manutenzione:"), QStringLiteral("Manutenzione")},
        {QStringLiteral("txtTarga"), QStringLiteral("Targa veicolo:"), QStringLiteral("Targa")},
        {QStringLiteral("txtMarca"), QStringLiteral("Marca:"), QStringLiteral("Marca")},
        {QStringLiteral("txtModello"), QStringLiteral("Modello:"), QStringLiteral("Modello")},
        {QStringLiteral("txtDettagli"), QStringLiteral("Dettagli intervento:"), QStringLiteral("Dettagli")},
        {QStringLiteral("txtNote"), QStringLiteral("Note:"), QStringLiteral("Note")},
    };
    s.line = [](const Record& r) { return scadenzaListLine(r); };
    s.countText = QStringLiteral("Il presente elenco contiene %1 schede.");
    s.printTitle = QStringLiteral("Riepilogo scadenze manutenzioni");
    s.pick = pickInto(TfrmTrovaScadenzario::targets());
    return s;
}

}  // namespace

TfrmTrovaScadenzario::TfrmTrovaScadenzario(QWidget* owner) : SearchDialog(owner, searchSetup()) {
    setObjectName(QStringLiteral("frmTrovaScadenzario"));
}

QStringList TfrmTrovaScadenzario::tokens() { return targets().tokens(); }

PickTargets<const Record&, qint64>& TfrmTrovaScadenzario::targets() {
    static PickTargets<const Record&, qint64> table;
    return table;
}

}  // namespace kv
