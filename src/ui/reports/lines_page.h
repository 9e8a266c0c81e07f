#pragma once
// The page of a document's fifty lines and its three totals, the same on the back
// of the transport documents and estimates and on the second page of the invoice
// summary: seven columns (quantity, description, unit price, discount, taxable
// amount, VAT rate, line total) with line NN always in row NN, used or not, and
// below them the taxable total, the tax total and the document total, from the
// template ":/reports/righe.json" ("Pagina 2 di 2" at the foot of each of its
// pages, numbered among the pages of the document it is laid out with). A page
// that long lines add opens with the document's kind, number and date and the
// columns' captions.
#include <QString>
#include <QStringList>
#include <functional>

#include "ui/reports/report.h"

namespace kv {

class LinesPage {
public:
    static constexpr int kLines = 50;

    // The record fields of a line in print order, without the line number:
    // "Quant", "DescBene", "PrezzoUni", "PercSconto", "Imponibile", "PercIva", "PrezzoTot".
    static const QStringList& columns();
    // The three totals: "AllImponibile", "AllImposta", "TotFattura".
    static const QStringList& totals();

    // What the pages that the lines run on to say of their document: its kind,
    // and the captions its first page gives its number and its date.
    struct Heading {
        QString kind;
        QString numberCaption;
        QString dateCaption;
    };

    // The filled page. `shown` gives the text a form shows for a record field
    // ("Quant07", "TotFattura"), trimmed; the object "txt" + field receives it as it
    // is, the amounts (unit price, taxable amount, line total and the three totals)
    // followed by one space, which keeps them off the right-hand rule. The pages
    // the lines run on to carry `heading` with the number and the date, the fields
    // "Numero" and "Data".
    static Report report(const std::function<QString(const QString& field)>& shown, const Heading& heading);
};

}  // namespace kv
