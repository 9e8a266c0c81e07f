#pragma once
#include <QString>
#include <QStringList>
#include <vector>

#include "common/record_layout.h"

namespace kv {

// The article import of the work-card lines: the list line of an article, the
// search criteria and the stock taken out of the warehouse.

// The fixed-width list line: code (30), two blanks, description (45),
// "  Prezzo: ", price (15), "  Giacenza: ", stock.
QString articleListLine(const Record& article);

// The ten search criteria, in the order of the criteria panel: each names the
// record field that it searches.
const QStringList& articleCriteriaFields();

// True when every criterion that takes part (trimmed text not empty) occurs,
// as typed and with A-Z folded, inside its field.
bool articleMatches(const Record& article, const QStringList& criteriaTexts);

// Stock value of an article: cost x stock with two decimals; an empty or
// unreadable cost gives "0,00". False when the value would not fit its field.
bool stockValueText(const QString& cost, double stock, QString* out);

// Takes `quantityText` out of the stock of the article at `position` of the
// warehouse archive `path`: the record is read again at its position, the stock
// and value are computed from it and it is written back there, every other
// byte as it was read. Nothing is written unless every check passes.
struct StockUnload {
    enum Status {
        Done,
        BadQuantity,   // not a number >= 0
        AboveStock,    // more than the article holds
        BadStock,      // the stored stock is not a number
        BadCost,       // the stored cost is given but is not a number (an empty one counts as 0)
        TooLarge,      // the new stock or value would not fit its field
        ArchiveError,  // the archive could not be opened, read or written
    };
    Status status = ArchiveError;
    QStringList article;  // the record's fields as read (Done, AboveStock)
    QString giacenza;     // the new stock text (Done)
    QString valore;       // the new value text (Done)
};
StockUnload unloadStock(const QString& path, qint64 position, const QString& quantityText);

}  // namespace kv
