#include "einvoice/importadocumento.h"

#include "documents/trovadocumento.h"
#include "einvoice/fattura_imports.h"

namespace kv {
namespace {

SearchSetup importSetup(DocumentoKind kind) {
    const bool ddt = kind == DocumentoKind::DDT;
    SearchSetup s = documentoSearchSetup(kind);
    s.caption = ddt ? QStringLiteral(" Importa dati da DDT in archivio")
                    : QStringLiteral(" Importa dati da un preventivo in archivio");
    if (!ddt) s.criteria.at(8).caption = QStringLiteral("Oggetto della compravendita:");
    s.line = [kind](const Record& r) { return documentImportListLine(r, kind); };
    s.pick = pickInto(TfrmImportaDocumento::targets(kind));
    return s;
}

}  // namespace

TfrmImportaDocumento::TfrmImportaDocumento(QWidget* owner, DocumentoKind kind)
    : SearchDialog(owner, importSetup(kind)) {}

PickTargets<const Record&, qint64>& TfrmImportaDocumento::targets(DocumentoKind kind) {
    static PickTargets<const Record&, qint64> ddt;
    static PickTargets<const Record&, qint64> preventivi;
    return kind == DocumentoKind::DDT ? ddt : preventivi;
}

TfrmImportaDDT::TfrmImportaDDT(QWidget* owner) : TfrmImportaDocumento(owner, DocumentoKind::DDT) {
    setObjectName(QStringLiteral("frmImportaDDT"));
}

TfrmImportaPreventivi::TfrmImportaPreventivi(QWidget* owner) : TfrmImportaDocumento(owner, DocumentoKind::Preventivi) {
    setObjectName(QStringLiteral("frmImportaPreventivi"));
}

}  // namespace kv
