#include "workcards/trovalavoro.h"

#include <QLabel>

#include "ui/forms.h"
#include "workcards/lavoro.h"
#include "workcards/lavoro_lists.h"
#include "workcards/lavoro_record.h"

namespace kv {

SearchSetup lavoroSearchSetup() {
    SearchSetup s;
    s.caption = QStringLiteral(" Trova Schede di Lavoro in archivio");
    // The year archive open in the work-card form.
    s.archivePath = [] { return Forms::get<TfrmLavoro>()->archivePath(); };
    s.layout = &lavoroLayout();
    s.criteria = {
        {QStringLiteral("txtNumScheda"), QStringLiteral("Scheda di Lavoro n."), QStringLiteral("NumScheda")},
        {QStringLiteral("txtData"), QStringLiteral("Data emissione (gg/mm/aaaa):"), QStringLiteral("Data")},
        {QStringLiteral("txtCliente"), QStringLiteral("Cliente:"), QStringLiteral("Cliente")},
        {QStringLiteral("txtIndirizzoRes"), QString::fromUtf8("Indirizzo e citt\u00e0 di residenza:"),
         QStringLiteral("IndirizzoRes")},
        {QStringLiteral("txtMarca"), QStringLiteral("Marca e modello veicolo:"), QStringLiteral("Marca")},
        {QStringLiteral("txtTarga"), QStringLiteral("Targa:"), QStringLiteral("Targa")},
        {QStringLiteral("txtMeccanico"), QStringLiteral("Meccanico esecutore:"), QStringLiteral("Meccanico")},
        {QStringLiteral("txtStato"), QStringLiteral("Stato dei lavori:"), QStringLiteral("Stato")},
        {QStringLiteral("txtLavori"), QStringLiteral("Lavori eseguiti:"), QStringLiteral("Lavori")},
        {QStringLiteral("txtAnnotazioni"), QStringLiteral("Annotazioni:"), QStringLiteral("Annotazioni")},
    };
    s.line = [](const Record& r) { return lavoroListLine(r); };
    s.countText = QStringLiteral("Il presente elenco contiene %1 schede.");
    s.printTitle = QStringLiteral("Riepilogo Schede di Lavoro emesse");
    // The caller loads the card into its own form (see targets()).
    s.pick = pickInto(TfrmTrovaLavoro::targets());
    return s;
}

TfrmTrovaLavoro::TfrmTrovaLavoro(QWidget* owner) : SearchDialog(owner, lavoroSearchSetup()) {
    setObjectName(QStringLiteral("frmTrovaLavoro"));
}

QStringList TfrmTrovaLavoro::tokens() { return targets().tokens(); }

PickTargets<const Record&, qint64>& TfrmTrovaLavoro::targets() {
    static PickTargets<const Record&, qint64> table;
    return table;
}

}  // namespace kv
