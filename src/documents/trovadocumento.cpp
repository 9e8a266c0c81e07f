#include "documents/trovadocumento.h"

#include "documents/documento_lists.h"

namespace kv {

SearchSetup documentoSearchSetup(DocumentoKind kind) {
    const DocumentoTwin& twin = documentoTwin(kind);
    const bool ddt = kind == DocumentoKind::DDT;
    SearchSetup s;
    s.caption = twin.searchCaption;
    s.archivePath = [kind] { return documentoTwin(kind).archivePath(); };
    s.layout = &documentoLayout();
    // The subject criterion of the estimate is the goods' appearance of the
    // transport document: the same field.
    s.criteria = {
        {QStringLiteral("txtNumero"), ddt ? QStringLiteral("DDT n.") : QStringLiteral("Preventivo n."),
         QStringLiteral("Numero")},
        {QStringLiteral("txtData"), QStringLiteral("Data emissione (gg/mm/aaaa):"), QStringLiteral("Data")},
        {QStringLiteral("txtCognome"), QStringLiteral("Cognome:"), QStringLiteral("Cognome")},
        {QStringLiteral("txtNome"), QStringLiteral("Nome:"), QStringLiteral("Nome")},
        {QStringLiteral("txtDitta"), QStringLiteral("Denominazione Ditta:"), QStringLiteral("Ditta")},
        {QStringLiteral("txtCodFisc"), QStringLiteral("Codice fiscale:"), QStringLiteral("CodFisc")},
        {QStringLiteral("txtIndirizzoRes"), QStringLiteral("Via / Piazza e numero civico:"),
         QStringLiteral("IndirizzoRes")},
        {QStringLiteral("txtComuneRes"), QStringLiteral("Comune di residenza:"), QStringLiteral("ComuneRes")},
        {ddt ? QStringLiteral("txtAspetto") : QStringLiteral("txtOggetto"),
         ddt ? QStringLiteral("Aspetto esteriore dei beni:") : QStringLiteral("Oggetto del preventivo:"),
         QStringLiteral("Aspetto")},
        {QStringLiteral("txtNote"), QStringLiteral("Note:"), QStringLiteral("Note")},
    };
    s.line = [](const Record& r) { return documentoListLine(r); };
    s.countText = QStringLiteral("Il presente riepilogo contiene %1 schede.");
    s.printTitle = ddt ? QStringLiteral("Riepilogo DDT") : QStringLiteral("Riepilogo preventivi di vendita");
    // The caller loads the document into its own form (see targets()).
    s.pick = pickInto(TfrmTrovaDocumento::targets(kind));
    return s;
}

TfrmTrovaDocumento::TfrmTrovaDocumento(QWidget* owner, DocumentoKind kind)
    : SearchDialog(owner, documentoSearchSetup(kind)) {}

PickTargets<const Record&, qint64>& TfrmTrovaDocumento::targets(DocumentoKind kind) {
    static PickTargets<const Record&, qint64> ddt;
    static PickTargets<const Record&, qint64> preventivi;
    return kind == DocumentoKind::DDT ? ddt : preventivi;
}

TfrmTrovaDDT::TfrmTrovaDDT(QWidget* owner) : TfrmTrovaDocumento(owner, DocumentoKind::DDT) {
    setObjectName(QStringLiteral("frmTrovaDDT"));
}

TfrmTrovaPreventivi::TfrmTrovaPreventivi(QWidget* owner) : TfrmTrovaDocumento(owner, DocumentoKind::Preventivi) {
    setObjectName(QStringLiteral("frmTrovaPreventivi"));
}

}  // namespace kv
