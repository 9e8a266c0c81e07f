#include "registries/trovaattrezzature.h"

#include "registries/attrezzature_record.h"

namespace kv {
namespace {

SearchSetup searchSetup() {
    SearchSetup s;
    s.caption = QStringLiteral(" Trova attrezzature in inventario");
    s.archivePath = [] { return attrezzatureArchivePath(); };
    s.layout = &attrezzatureLayout();
    s.criteria = {
        {QStringLiteral("txtCodice"), QStringLiteral("Codice attrezzatura:"), QStringLiteral("Codice")},
        {QStringLiteral("txtTipologia"), QStringLiteral("Tipologia:"), QStringLiteral("Tipologia")},
        {QStringLiteral("txtMarca"), QStringLiteral("Marca e modello:"), QStringLiteral("Marca")},
        {QStringLiteral("txtDescrizione"), QStringLiteral("Descrizione:"), QStringLiteral("Descrizione")},
        {QStringLiteral("txtMatricola"), QStringLiteral("Matricola n."), QStringLiteral("Matricola")},
        {QStringLiteral("txtPersona"), QStringLiteral("Persona di contatto:"), QStringLiteral("Persona")},
        {QStringLiteral("txtDitta"), QStringLiteral("Ditta fornitrice:"), QStringLiteral("Ditta")},
        {QStringLiteral("txtTitolare"), QStringLiteral("Titolare o responsabile:"), QStringLiteral("Titolare")},
        {QStringLiteral("txtDocumento"), QStringLiteral("Documento di acquisto:"), QStringLiteral("Documento")},
        {QStringLiteral("txtNote"), QStringLiteral("Note:"), QStringLiteral("Note")},
    };
    s.line = [](const Record& r) { return attrezzatureLine(r); };
    s.countText = QStringLiteral("Il presente riepilogo contiene %1 schede.");
    s.printTitle = QStringLiteral("Riepilogo attrezzature in inventario");
    s.pick = pickInto(TfrmTrovaAttrezzature::targets());
    return s;
}

}  // namespace

TfrmTrovaAttrezzature::TfrmTrovaAttrezzature(QWidget* owner) : SearchDialog(owner, searchSetup()) {
    setObjectName(QStringLiteral("frmTrovaAttrezzature"));
}

PickTargets<const Record&, qint64>& TfrmTrovaAttrezzature::targets() {
    static PickTargets<const Record&, qint64> table;
    return table;
}

}  // namespace kv
