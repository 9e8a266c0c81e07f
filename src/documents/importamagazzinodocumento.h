#pragma once
// The warehouse-article imports of the two 50-line document forms:
// TfrmImportaMagazzinoDDT and TfrmImportaMagazzinoPre. They are the work card's
// article import with a table of their own: the caller tokens "linea01" ..
// "linea50" name the line of the transport document or of the estimate, which
// receives the article's description, selling price and VAT rate. Both are one
// dialog (TfrmImportaMagazzinoDocumento): the list sorted by its text, and the
// description's criterion captioned as the article card captions it:
// "Descrizione in fattura:".
#include "workcards/importamagazzinodoc.h"

namespace kv {

class TfrmImportaMagazzinoDocumento : public TfrmImportaMagazzinoDoc {
    Q_OBJECT
protected:
    TfrmImportaMagazzinoDocumento(QWidget* parent, PickTargets<const ImportedArticle&>& targets);
};

class TfrmImportaMagazzinoDDT : public TfrmImportaMagazzinoDocumento {
    Q_OBJECT
public:
    explicit TfrmImportaMagazzinoDDT(QWidget* parent = nullptr);
    static PickTargets<const ImportedArticle&>& targets();
};

class TfrmImportaMagazzinoPre : public TfrmImportaMagazzinoDocumento {
    Q_OBJECT
public:
    explicit TfrmImportaMagazzinoPre(QWidget* parent = nullptr);
    static PickTargets<const ImportedArticle&>& targets();
};

}  // namespace kv
