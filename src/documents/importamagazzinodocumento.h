#pragma once
// The warehouse-article imports of the two 50-line document forms:
// TfrmImportaMagazzinoDDT and TfrmImportaMagazzinoPre. They are the work card's
// article import with a table of their own: the caller tokens "linea01" ..
// "linea50" name the line of the transport document or of the estimate, which
// receives the article's description, selling price and VAT rate. The
// estimate's list is sorted by its text; the transport document's keeps the
// archive order. Both caption the description's criterion as the article card
// does: "Descrizione in fattura:".
#include "workcards/importamagazzinodoc.h"

namespace kv {

class TfrmImportaMagazzinoDDT : public TfrmImportaMagazzinoDoc {
    Q_OBJECT
public:
    explicit TfrmImportaMagazzinoDDT(QWidget* parent = nullptr);
    static PickTargets<const ImportedArticle&>& targets();
};

class TfrmImportaMagazzinoPre : public TfrmImportaMagazzinoDoc {
    Q_OBJECT
public:
    explicit TfrmImportaMagazzinoPre(QWidget* parent = nullptr);
    static PickTargets<const ImportedArticle&>& targets();
};

}  // namespace kv
