#pragma once
// The warehouse-article import of the two 30-line document forms,
// TfrmImportaMagazzino_PB: the work card's article import with a table of its
// own. Line NN of the short estimate opens it with the caller token
// "pre_art_NN", line NN of the short transport document with "ddt_art_NN"; the
// line receives the article's code, description and price.
#include "shortdocs/breve_record.h"
#include "workcards/importamagazzinodoc.h"

namespace kv {

class TfrmImportaMagazzino_PB : public TfrmImportaMagazzinoDoc {
    Q_OBJECT
public:
    explicit TfrmImportaMagazzino_PB(QWidget* parent = nullptr);
    static PickTargets<const ImportedArticle&>& targets();
    // The caller token of line `line` (1..30) of a form: "pre_art_07", "ddt_art_07".
    static QString token(BreveKind kind, int line);
};

}  // namespace kv
