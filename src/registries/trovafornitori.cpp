#include "registries/trovafornitori.h"

#include "registries/fornitori_record.h"

namespace kv {
namespace {

SearchSetup searchSetup() {
    SearchSetup s;
    s.caption = QStringLiteral(" Trova Fornitori in archivio");
    s.archivePath = [] { return fornitoriArchivePath(); };
    s.layout = &fornitoriLayout();
    s.criteria = {
        {QStringLiteral("txtDitta"), QStringLiteral("Denominazione Ditta:"), QStringLiteral("Ditta")},
        {QStringLiteral("txtTitolare"), QStringLiteral("Titolare o responsabile:"), QStringLiteral("Titolare")},
        {QStringLiteral("txtPartitaIva"), QStringLiteral("Partita IVA:"), QStringLiteral("PartitaIva")},
        {QStringLiteral("txtCodFisc"), QStringLiteral("Codice fiscale:"), QStringLiteral("CodFisc")},
        {QStringLiteral("txtIndirizzoRes"), QStringLiteral("Via / Piazza e numero civico:"),
         QStringLiteral("IndirizzoRes")},
        {QStringLiteral("txtComuneRes"), QString::fromUtf8("Citt\u00e0:"), QStringLiteral("ComuneRes")},
        {QStringLiteral("txtArticoli"), QStringLiteral("Articoli forniti:"), QStringLiteral("Articoli")},
        {QStringLiteral("txtOfferte"), QStringLiteral("Offerte e sconti:"), QStringLiteral("Offerte")},
        {QStringLiteral("txtQuestioni"), QStringLiteral("Questioni in sospeso:"), QStringLiteral("Questioni")},
        {QStringLiteral("txtNote"), QStringLiteral("Note:"), QStringLiteral("Note")},
    };
    s.line = [](const Record& r) { return fornitoriSearchLine(r); };
    s.countText = QStringLiteral("Il presente riepilogo contiene %1 schede.");
    s.printTitle = QStringLiteral("Riepilogo Fornitori");
    s.pick = pickInto(TfrmTrovaFornitori::targets());
    return s;
}

}  // namespace

TfrmTrovaFornitori::TfrmTrovaFornitori(QWidget* owner) : SearchDialog(owner, searchSetup()) {
    setObjectName(QStringLiteral("frmTrovaFornitori"));
}

PickTargets<const Record&, qint64>& TfrmTrovaFornitori::targets() {
    static PickTargets<const Record&, qint64> table;
    return table;
}

}  // namespace kv
