#include "einvoice/trovafatturexml.h"

#include "einvoice/fattura_lists.h"
#include "einvoice/fattura_record.h"

namespace kv {
namespace {

SearchSetup searchSetup() {
    SearchSetup s;
    s.caption = QStringLiteral(" Trova fatture in archivio");
    s.archivePath = [] { return fatturaArchivePath(); };
    s.layout = &fatturaLayout();
    // Each criterion is named after the invoice form's control of its field.
    const std::pair<const char*, const char*> criteria[] = {
        {"Numero", "Numero documento:"},
        {"Data", "Data emissione (gg/mm/aaaa):"},
        {"DenominazioneCliente", "Denominazione Ditta cliente:"},
        {"CodiceDest", "Codice Destinatario (attribuito da SdI):"},
        {"CognomeCliente", "Cognome cliente:"},
        {"NomeCliente", "Nome cliente:"},
        {"IdCodiceCliente", "Partita IVA italiana / ID fiscale estero:"},
        {"CodFiscCliente", "Codice fiscale:"},
        {"Causale", "Causale fattura:"},
        {"Annotazioni", "Annotazioni personali:"},
    };
    for (const auto& [field, caption] : criteria)
        s.criteria.push_back(
            {fatturaControlName(QLatin1String(field)), QString::fromUtf8(caption), QLatin1String(field)});
    s.line = [](const Record& r) { return fatturaListLine(r); };
    s.printTitle = QStringLiteral("Riepilogo fatture in archivio");
    s.pick = pickInto(TfrmTrovaFattureXML::targets());
    return s;
}

}  // namespace

TfrmTrovaFattureXML::TfrmTrovaFattureXML(QWidget* owner) : SearchDialog(owner, searchSetup()) {
    setObjectName(QStringLiteral("frmTrovaFattureXML"));
}

PickTargets<const Record&, qint64>& TfrmTrovaFattureXML::targets() {
    static PickTargets<const Record&, qint64> table;
    return table;
}

}  // namespace kv
