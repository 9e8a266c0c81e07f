#include "documents/importamagazzinodocumento.h"

namespace kv {

// What the two document imports share: the list stays sorted by its text (the
// base's search sorts it) and the description is sought under the article
// card's caption.
TfrmImportaMagazzinoDocumento::TfrmImportaMagazzinoDocumento(QWidget* parent,
                                                             PickTargets<const ImportedArticle&>& targets)
    : TfrmImportaMagazzinoDoc(parent, targets) {
    captionDescriptionAsOnInvoices();
}

TfrmImportaMagazzinoDDT::TfrmImportaMagazzinoDDT(QWidget* parent) : TfrmImportaMagazzinoDocumento(parent, targets()) {
    setObjectName(QStringLiteral("frmImportaMagazzinoDDT"));
}

PickTargets<const ImportedArticle&>& TfrmImportaMagazzinoDDT::targets() {
    static PickTargets<const ImportedArticle&> table;
    return table;
}

TfrmImportaMagazzinoPre::TfrmImportaMagazzinoPre(QWidget* parent) : TfrmImportaMagazzinoDocumento(parent, targets()) {
    setObjectName(QStringLiteral("frmImportaMagazzinoPre"));
}

PickTargets<const ImportedArticle&>& TfrmImportaMagazzinoPre::targets() {
    static PickTargets<const ImportedArticle&> table;
    return table;
}

}  // namespace kv
