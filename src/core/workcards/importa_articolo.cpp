#include "workcards/importa_articolo.h"

#include "common/archive.h"
#include "common/fixed_field.h"
#include "common/numbers.h"
#include "common/text.h"
#include "registries/magazzino_record.h"
#include "common/list_text.h"

namespace kv {
namespace {

QString fixed(const QString& text, int width) { return listColumn(trimBlanks(text), width); }

int fieldIndex(const char* name) { return magazzinoLayout().require(QLatin1String(name)); }

}  // namespace

QString articleListLine(const Record& a) {
    static const int codice = fieldIndex("Codice"), descrizione = fieldIndex("Descrizione"),
                     prezzo = fieldIndex("Prezzo"), giacenza = fieldIndex("Giacenza");
    return fixed(a.get(codice), 30) + QStringLiteral("  ") + fixed(a.get(descrizione), 45) +
           QStringLiteral("  Prezzo: ") + fixed(a.get(prezzo), 15) + QStringLiteral("  Giacenza: ") +
           trimBlanks(a.get(giacenza));
}

const QStringList& articleCriteriaFields() {
    static const QStringList f = {QStringLiteral("Codice"),       QStringLiteral("Tipologia"),
                                  QStringLiteral("Marca"),        QStringLiteral("Modello"),
                                  QStringLiteral("Descrizione"),  QStringLiteral("Accessori"),
                                  QStringLiteral("Fornitore"),    QStringLiteral("Documento"),
                                  QStringLiteral("Collocazione"), QStringLiteral("Note")};
    return f;
}

bool articleMatches(const Record& a, const QStringList& criteria) {
    const QStringList& fields = articleCriteriaFields();
    for (int i = 0; i < fields.size() && i < criteria.size(); ++i)
        if (!criterionMatches(criteria.at(i), a.get(fields.at(i)))) return false;
    return true;
}

bool stockValueText(const QString& cost, double stock, QString* out) {
    double c = 0;
    if (trimBlanks(cost).isEmpty() || !readNumber(cost, &c)) {
        *out = QStringLiteral("0,00");
        return true;
    }
    const double v = Arrotonda(c * stock, 2);
    if (needsExponent(v)) return false;
    const QString t = formatAmount(v, 2);
    if (t.size() > magazzinoLayout().at(fieldIndex("Valore")).capacity) return false;
    *out = t;
    return true;
}

StockUnload unloadStock(const QString& path, qint64 position, const QString& quantityText) {
    StockUnload out;
    double quantity = 0;
    if (!readNumber(quantityText, &quantity) || quantity < 0) {
        out.status = StockUnload::BadQuantity;
        return out;
    }
    Archive archive(path, magazzinoLayout());
    Record r(magazzinoLayout());
    if (position < 1 || !archive.read(position, r)) {
        out.status = StockUnload::ArchiveError;
        return out;
    }
    out.article = r.values();
    double stock = 0;
    if (!readNumber(r.get(QStringLiteral("Giacenza")), &stock)) {
        out.status = StockUnload::BadStock;
        return out;
    }
    if (quantity > stock) {
        out.status = StockUnload::AboveStock;
        return out;
    }
    // The value is cost x stock: a cost that cannot be read would store a value
    // of nothing beside a stock that is not.
    const QString cost = trimBlanks(r.get(QStringLiteral("Costo")));
    double unitCost = 0;
    if (!cost.isEmpty() && !readNumber(cost, &unitCost)) {
        out.status = StockUnload::BadCost;
        return out;
    }
    const double left = stock - quantity;
    const QString stockText = numberText(left);
    double stored = 0;
    if (needsExponent(left) || stockText.size() > magazzinoLayout().at(fieldIndex("Giacenza")).capacity ||
        !readNumber(stockText, &stored)) {
        out.status = StockUnload::TooLarge;
        return out;
    }
    QString value;
    if (!stockValueText(r.get(QStringLiteral("Costo")), stored, &value)) {
        out.status = StockUnload::TooLarge;
        return out;
    }
    r.set(QStringLiteral("Giacenza"), stockText);
    r.set(QStringLiteral("Valore"), value);
    if (archive.save(position, r) != position) {
        out.status = StockUnload::ArchiveError;
        return out;
    }
    out.status = StockUnload::Done;
    out.giacenza = stockText;
    out.valore = value;
    return out;
}

}  // namespace kv
