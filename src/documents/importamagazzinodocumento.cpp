#include "documents/importamagazzinodocumento.h"

namespace kv {

TfrmImportaMagazzinoDDT::TfrmImportaMagazzinoDDT(QWidget* parent) : TfrmImportaMagazzinoDoc(parent, targets()) {
    setObjectName(QStringLiteral("frmImportaMagazzinoDDT"));
    // The transport document lists the articles as the archive holds them.
    keepArchiveOrder();
    captionDescriptionAsOnInvoices();
}

PickTargets<const ImportedArticle&>& TfrmImportaMagazzinoDDT::targets() {
    static PickTargets<const ImportedArticle&> table;
    return table;
}

TfrmImportaMagazzinoPre::TfrmImportaMagazzinoPre(QWidget* parent) : TfrmImportaMagazzinoDoc(parent, targets()) {
    setObjectName(QStringLiteral("frmImportaMagazzinoPre"));
    captionDescriptionAsOnInvoices();
}

PickTargets<const ImportedArticle&>& TfrmImportaMagazzinoPre::targets() {
    static PickTargets<const ImportedArticle&> table;
    return table;
}

}  // namespace kv
