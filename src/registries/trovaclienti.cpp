#include "registries/trovaclienti.h"

#include <QLineEdit>

#include "registries/clienti_record.h"
#include "registries/clienti_views.h"

namespace kv {
namespace {

SearchSetup searchSetup() {
    SearchSetup s;
    s.caption = QStringLiteral(" Trova clienti in archivio");
    s.archivePath = [] { return clientiArchivePath(); };
    s.layout = &clientiLayout();
    s.criteria = {
        {QStringLiteral("txtCognome"), QStringLiteral("Cognome Cliente:"), QStringLiteral("Cognome")},
        {QStringLiteral("txtDitta"), QStringLiteral("Denominazione Ditta:"), QStringLiteral("Ditta")},
        {QStringLiteral("txtPartitaIva"), QStringLiteral("Partita IVA:"), QStringLiteral("PartitaIva")},
        {QStringLiteral("txtCodFisc"), QStringLiteral("Codice fiscale:"), QStringLiteral("CodFisc")},
        {QStringLiteral("txtComuneRes"), QStringLiteral("Comune di residenza:"), QStringLiteral("ComuneRes")},
        {QStringLiteral("txtMarca"), QStringLiteral("Marca e modello veicolo:"), QStringLiteral("Marca")},
        {QStringLiteral("txtTarga"), QStringLiteral("Targa:"), QStringLiteral("Targa")},
        {QStringLiteral("txtCodiceDest"), QStringLiteral("Codice Destinatario:"), QStringLiteral("CodiceDest")},
        {QStringLiteral("txtQuestioni"), QStringLiteral("Questioni in sospeso:"), QStringLiteral("Questioni")},
        {QStringLiteral("txtNote"), QStringLiteral("Note:"), QStringLiteral("Note")},
    };
    s.line = [](const Record& r) { return clientiSearchLine(r); };
    s.countText = QStringLiteral("Il presente riepilogo contiene %1 schede.");
    s.printTitle = QStringLiteral("Riepilogo clienti");
    // The caller writes the customer into its own form (see targets()).
    s.pick = pickInto(TfrmTrovaClienti::targets());
    return s;
}

}  // namespace

TfrmTrovaClienti::TfrmTrovaClienti(QWidget* owner) : SearchDialog(owner, searchSetup()) {
    setObjectName(QStringLiteral("frmTrovaClienti"));
}

QStringList TfrmTrovaClienti::tokens() { return targets().tokens(); }

PickTargets<const Record&, qint64>& TfrmTrovaClienti::targets() {
    static PickTargets<const Record&, qint64> table;
    return table;
}

}  // namespace kv
