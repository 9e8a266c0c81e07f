#pragma once
// The twin imports of the invoice from a stored 50-line document:
// TfrmImportaDDT over "Archivio_DDT.pro" and TfrmImportaPreventivi over
// "Archivio_Preventivi.pro". They are the documents' search with the import's
// caption, subject criterion and list line (the transport document shows its
// reason); a double-click hands the document, read whole by its position, to the
// writer that the caller token (the invoice's "fattureXML") has in targets(kind).
#include <QStringList>

#include "documents/documento_record.h"
#include "ui/pick_targets.h"
#include "ui/search_dialog.h"

namespace kv {

class TfrmImportaDocumento : public SearchDialog {
    Q_OBJECT
public:
    // Caller token -> what a pick does with the document and its 1-based position.
    static PickTargets<const Record&, qint64>& targets(DocumentoKind kind);

protected:
    TfrmImportaDocumento(QWidget* owner, DocumentoKind kind);
};

class TfrmImportaDDT : public TfrmImportaDocumento {
    Q_OBJECT
public:
    explicit TfrmImportaDDT(QWidget* owner);
};

class TfrmImportaPreventivi : public TfrmImportaDocumento {
    Q_OBJECT
public:
    explicit TfrmImportaPreventivi(QWidget* owner);
};

}  // namespace kv
