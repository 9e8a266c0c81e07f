#pragma once
// TfrmImportaMagazzino: a warehouse article into one line of the invoice on
// screen. It is the work card's article import with the invoice's table and
// stock rules: the caller tokens "linea01" .. "linea50" name the invoice line,
// which receives the article's description, price and VAT rate; the stock update
// re-reads the chosen article by its position, refuses a stock or cost that is
// not a number, and computes the value from the cost and the new stock through
// their shortest texts.
#include "workcards/importamagazzinodoc.h"

namespace kv {

class TfrmImportaMagazzino : public TfrmImportaMagazzinoDoc {
    Q_OBJECT
public:
    explicit TfrmImportaMagazzino(QWidget* parent = nullptr);
    static PickTargets<const ImportedArticle&>& targets();

protected:
    StockResult updateStock(qint64 position, const QString& quantity) override;
};

}  // namespace kv
