#include "einvoice/importamagazzino.h"

#include <QLabel>
#include <QListWidget>

#include "common/numbers.h"
#include "common/text.h"
#include "einvoice/fattura_imports.h"
#include "registries/magazzino_record.h"

namespace kv {

TfrmImportaMagazzino::TfrmImportaMagazzino(QWidget* parent) : TfrmImportaMagazzinoDoc(parent, targets()) {
    setObjectName(QStringLiteral("frmImportaMagazzino"));
    // The description criterion searches the text that goes on the invoice.
    captionDescriptionAsOnInvoices();
}

PickTargets<const ImportedArticle&>& TfrmImportaMagazzino::targets() {
    static PickTargets<const ImportedArticle&> table;
    return table;
}

TfrmImportaMagazzinoDoc::StockResult TfrmImportaMagazzino::updateStock(qint64 position, const QString& quantity) {
    // The record at `position` must still give the chosen line: otherwise the
    // archive changed since the search, and nothing is written.
    const QListWidgetItem* item = lstRecords->currentItem();
    const StockWrite w = writeStockUpdate(magazzinoArchivePath(), position, item ? item->text() : QString(), quantity);
    StockResult r;
    r.done = w.ok;
    if (w.ok) r.article = w.update.article.values();
    r.message = w.message;
    double q = 0;
    r.badQuantity = !w.ok && !trimmed(quantity).isEmpty() && (!readNumber(trimmed(quantity), &q) || q < 0);
    r.giacenza = w.update.giacenza;
    r.valore = w.update.valore;
    return r;
}

}  // namespace kv
