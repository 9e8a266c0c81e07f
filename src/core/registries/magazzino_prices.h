#pragma once
// The amounts of the article card: leaving the amount and stock fields, the
// VAT rates offered, "Calcola" (price with VAT), "Scorpora" (price without
// VAT), "Calcola valore" (stock value), what the save makes of the amounts,
// and the total of the stock dialog.
//
// Every command reads all it needs before it changes anything: a text that is
// not a number, or a result that its record field cannot hold, fails the
// command naming the field, and the card keeps what the user typed.
#include <QString>
#include <QStringList>
#include <optional>

#include "common/numbers.h"
#include "common/record_layout.h"

namespace kv {

// The three VAT rates the card offers: "Dorvessa.ini", section "Aliquote IVA",
// with "22,00", "10,00" and "5,00" in place of a missing, empty or "0,00" rate;
// trimmed, in the order 1, 2, 3, equal rates kept. Nothing when the file cannot be
// read (the card reports articleVatRatesReadFailure()).
std::optional<QStringList> articleVatRates();
QString articleVatRatesReadFailure();

// Leaving an amount field (cost, value, price, price with VAT): blanks give
// "0,00"; a number is rounded to four decimals and written with two to four.
// Unreadable and TooLarge leave the typed text to the caller.
AmountCheck leaveArticleAmount(const QString& text);
// Leaving the stock or the minimum stock (and the two fields of the stock
// dialog): blanks give "0"; a number is rounded to a whole number (halves away
// from zero: 2,5 gives 3 and -2,5 gives -3) and written without decimals.
AmountCheck leaveStockField(const QString& text);

// The amount fields of the card, as texts.
struct ArticleAmounts {
    QString giacenza, sottoscorta, costo, valore, prezzo, percIva, prezzoConIva;
};

struct ArticleRuleResult {
    enum Status { Done, Unreadable, TooLarge };
    Status status = Done;
    // The field that failed, by its record name ("Prezzo_con_Iva"); its control
    // on the card is "txt" + the name.
    QString field;
    // Done: the texts the fields take. Otherwise the texts as they were given.
    ArticleAmounts amounts;

    bool ok() const { return status == Done; }
};

// "Calcola": blanks in the price, rate and price with VAT become "0,00", "0",
// "0,00"; the price with VAT becomes price + price x rate / 100 with two
// decimals. The price and the rate keep their texts.
ArticleRuleResult calcolaPrezzoConIva(const ArticleAmounts& a);
// "Scorpora": blanks in the rate and price with VAT become "0" and "0,00"; the
// price becomes price with VAT x 100 / (rate + 100) with two decimals and the
// rate its shortest number text ("22,00" gives "22").
ArticleRuleResult scorporaIva(const ArticleAmounts& a);
// "Calcola valore": blanks in cost, stock and value become "0,00", "0", "0,00";
// the value becomes cost x stock with two decimals.
ArticleRuleResult calcolaValore(const ArticleAmounts& a);
// The amounts of a save, after its code check: blanks take their defaults
// (stock and minimum stock "0", rate "0", the four amounts "0,00"); every text
// must then be a number (checked in the card's order: stock, minimum stock,
// cost, value, price, rate, price with VAT); stock and minimum stock become
// whole numbers, cost and price take their normalised text; the price with VAT
// is computed from the price as "Calcola" does, except when the price is zero
// and a price with VAT is given: then the price is worked out from it as
// "Scorpora" does and the price with VAT is kept (with two decimals); the value
// becomes cost x stock. Every text must fit its record field.
ArticleRuleResult prepareArticleSave(const ArticleAmounts& a);

// The commands, for their warnings.
enum class ArticleCommand { Calcola, Scorpora, Valore, Salva };
// The caption of an amount field as the card shows it ("Prezzo con IVA").
QString articleFieldCaption(const QString& field);
// The warning of a failed command; empty for a result that is Done.
QString articleRuleWarning(ArticleCommand command, const ArticleRuleResult& r);

// The stock dialog: the current stock plus or minus the quantity.
enum class StockChange { Add, Subtract };
// The text of the quantity's label, which names the dialog's mode.
QString stockChangeLabel(StockChange change);  // "Quantità da aggiungere:" / "Quantità da sottrarre:"
// The characters each field of the dialog takes (those of the stock field).
constexpr int kStockDialogLength = 15;

struct StockTotal {
    enum Status { Done, Unreadable, TooLarge };
    Status status = Done;
    QString control;  // the control that failed: "txtGiacenza", "txtAggiunta" or
                      // "txtTotale"
    // Done: the texts of the three fields (blanks made "0", the total in its
    // shortest number text, not rounded). Otherwise the texts as given.
    QString giacenza, aggiunta, totale;

    bool ok() const { return status == Done; }
};
// "Calcola totale" (also run by "Applica e chiudi", which applies only a total
// that is Done). A difference may be negative.
StockTotal stockTotal(StockChange change, const QString& giacenza, const QString& aggiunta, const QString& totale);
// The warning of a failed total.
QString stockTotalWarning(StockChange change, const StockTotal& t);

}  // namespace kv
