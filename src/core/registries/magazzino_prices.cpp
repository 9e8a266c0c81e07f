#include "registries/magazzino_prices.h"

#include <cmath>

#include "common/fixed_field.h"
#include "common/ini_file.h"
#include "dialogs/settings_files.h"
#include "registries/magazzino_record.h"

namespace kv {
namespace {

int capacityOf(const char* field) {
    const RecordLayout& l = magazzinoLayout();
    return l.at(l.require(QLatin1String(field))).capacity;
}

bool blank(const QString& text) { return trimBlanks(text).isEmpty(); }
QString orDefault(const QString& text, const char* value) { return blank(text) ? QLatin1String(value) : text; }

bool readFinite(const QString& text, double* v) { return readNumber(text, v) && std::isfinite(*v); }

// A computed amount: its shortest text, rounded to `decimals` and written with
// at least two decimals, or its shortest exact text where that one does not
// fit.
AmountCheck amountText(double v, int decimals, const char* field) {
    if (!std::isfinite(v)) return AmountCheck{AmountCheck::TooLarge, QString()};
    return checkAmount(numberText(v), decimals, capacityOf(field));
}

// A whole number of pieces.
AmountCheck wholeText(double v, const char* field) {
    const double r = Arrotonda(v, 0);
    const QString t = numberText(r);
    if (!std::isfinite(r) || needsExponent(r) || t.size() > capacityOf(field))
        return AmountCheck{AmountCheck::TooLarge, QString()};
    return AmountCheck{AmountCheck::Ok, t};
}

ArticleRuleResult failed(const ArticleAmounts& given, ArticleRuleResult::Status status, const char* field) {
    ArticleRuleResult r;
    r.status = status;
    r.field = QLatin1String(field);
    r.amounts = given;
    return r;
}

ArticleRuleResult done(const ArticleAmounts& a) {
    ArticleRuleResult r;
    r.amounts = a;
    return r;
}

}  // namespace

std::optional<QStringList> articleVatRates() {
    std::optional<QStringList> rates = AliquoteIva::read();
    if (rates)
        for (QString& r : *rates) r = trimBlanks(r);
    return rates;
}

QString articleVatRatesReadFailure() { return notReadText(QStringLiteral("le aliquote IVA"), AliquoteIva::file()); }

AmountCheck leaveArticleAmount(const QString& text) {
    if (blank(text)) return AmountCheck{AmountCheck::Ok, QStringLiteral("0,00")};
    return checkAmount(text, 4, capacityOf("Costo"));
}

AmountCheck leaveStockField(const QString& text) {
    if (blank(text)) return AmountCheck{AmountCheck::Ok, QStringLiteral("0")};
    double v = 0;
    if (!readFinite(text, &v)) return AmountCheck{AmountCheck::Unreadable, QStringLiteral("0")};
    return wholeText(v, "Giacenza");
}

ArticleRuleResult calcolaPrezzoConIva(const ArticleAmounts& given) {
    ArticleAmounts a = given;
    a.prezzo = orDefault(a.prezzo, "0,00");
    a.percIva = orDefault(a.percIva, "0");
    a.prezzoConIva = orDefault(a.prezzoConIva, "0,00");
    double p = 0, r = 0, g = 0;
    if (!readFinite(a.prezzo, &p)) return failed(given, ArticleRuleResult::Unreadable, "Prezzo");
    if (!readFinite(a.percIva, &r)) return failed(given, ArticleRuleResult::Unreadable, "PercIva");
    // The price with VAT is replaced, but a text there that is not a number fails
    // the command all the same.
    if (!readFinite(a.prezzoConIva, &g)) return failed(given, ArticleRuleResult::Unreadable, "Prezzo_con_Iva");
    const double iva = p * r / 100;
    const AmountCheck gross = amountText(p + iva, 2, "Prezzo_con_Iva");
    if (gross.status != AmountCheck::Ok) return failed(given, ArticleRuleResult::TooLarge, "Prezzo_con_Iva");
    a.prezzoConIva = gross.text;
    return done(a);
}

ArticleRuleResult scorporaIva(const ArticleAmounts& given) {
    ArticleAmounts a = given;
    a.percIva = orDefault(a.percIva, "0");
    a.prezzoConIva = orDefault(a.prezzoConIva, "0,00");
    double r = 0, g = 0;
    if (!readFinite(a.percIva, &r) || r == -100) return failed(given, ArticleRuleResult::Unreadable, "PercIva");
    if (!readFinite(a.prezzoConIva, &g)) return failed(given, ArticleRuleResult::Unreadable, "Prezzo_con_Iva");
    const AmountCheck net = amountText(g * 100 / (r + 100), 2, "Prezzo");
    if (net.status != AmountCheck::Ok) return failed(given, ArticleRuleResult::TooLarge, "Prezzo");
    const QString rate = numberText(r);
    if (needsExponent(r) || rate.size() > capacityOf("PercIva"))
        return failed(given, ArticleRuleResult::TooLarge, "PercIva");
    a.prezzo = net.text;
    a.percIva = rate;
    return done(a);
}

ArticleRuleResult calcolaValore(const ArticleAmounts& given) {
    ArticleAmounts a = given;
    a.costo = orDefault(a.costo, "0,00");
    a.giacenza = orDefault(a.giacenza, "0");
    a.valore = orDefault(a.valore, "0,00");
    double c = 0, q = 0;
    if (!readFinite(a.costo, &c)) return failed(given, ArticleRuleResult::Unreadable, "Costo");
    if (!readFinite(a.giacenza, &q)) return failed(given, ArticleRuleResult::Unreadable, "Giacenza");
    const AmountCheck value = amountText(c * q, 2, "Valore");
    if (value.status != AmountCheck::Ok) return failed(given, ArticleRuleResult::TooLarge, "Valore");
    a.valore = value.text;
    return done(a);
}

ArticleRuleResult prepareArticleSave(const ArticleAmounts& given) {
    ArticleAmounts a = given;
    a.giacenza = orDefault(a.giacenza, "0");
    a.sottoscorta = orDefault(a.sottoscorta, "0");
    a.percIva = orDefault(a.percIva, "0");
    a.costo = orDefault(a.costo, "0,00");
    a.valore = orDefault(a.valore, "0,00");
    a.prezzo = orDefault(a.prezzo, "0,00");
    a.prezzoConIva = orDefault(a.prezzoConIva, "0,00");

    // Every text must be a number before anything changes, checked in the order
    // of the card.
    struct Check {
        const QString* text;
        const char* field;
        double value;
    };
    Check checks[] = {{&a.giacenza, "Giacenza", 0},
                      {&a.sottoscorta, "Sottoscorta", 0},
                      {&a.costo, "Costo", 0},
                      {&a.valore, "Valore", 0},
                      {&a.prezzo, "Prezzo", 0},
                      {&a.percIva, "PercIva", 0},
                      {&a.prezzoConIva, "Prezzo_con_Iva", 0}};
    for (Check& c : checks)
        if (!readFinite(*c.text, &c.value)) return failed(given, ArticleRuleResult::Unreadable, c.field);
    const double prezzo = checks[4].value, prezzoConIva = checks[6].value;

    for (const auto& [text, field] : {std::pair<QString*, const char*>{&a.giacenza, "Giacenza"},
                                      std::pair<QString*, const char*>{&a.sottoscorta, "Sottoscorta"}}) {
        const AmountCheck whole = leaveStockField(*text);
        if (whole.status != AmountCheck::Ok) return failed(given, ArticleRuleResult::TooLarge, field);
        *text = whole.text;
    }
    const AmountCheck costo = leaveArticleAmount(a.costo);
    if (costo.status != AmountCheck::Ok) return failed(given, ArticleRuleResult::TooLarge, "Costo");
    a.costo = costo.text;

    if (prezzo == 0 && prezzoConIva != 0) {
        // Only the price with VAT is given: the price is worked out from it and
        // the price with VAT stays as typed.
        const AmountCheck gross = amountText(prezzoConIva, 2, "Prezzo_con_Iva");
        if (gross.status != AmountCheck::Ok) return failed(given, ArticleRuleResult::TooLarge, "Prezzo_con_Iva");
        ArticleAmounts net = a;
        net.prezzoConIva = gross.text;
        const ArticleRuleResult s = scorporaIva(net);
        if (!s.ok()) return failed(given, s.status, s.field.toLatin1().constData());
        a.prezzo = s.amounts.prezzo;
        a.prezzoConIva = gross.text;
    } else {
        const AmountCheck net = leaveArticleAmount(a.prezzo);
        if (net.status != AmountCheck::Ok) return failed(given, ArticleRuleResult::TooLarge, "Prezzo");
        a.prezzo = net.text;
        const ArticleRuleResult c = calcolaPrezzoConIva(a);
        if (!c.ok()) return failed(given, c.status, c.field.toLatin1().constData());
        a = c.amounts;
    }
    const ArticleRuleResult v = calcolaValore(a);
    if (!v.ok()) return failed(given, v.status, v.field.toLatin1().constData());
    a = v.amounts;
    if (a.percIva.size() > capacityOf("PercIva")) return failed(given, ArticleRuleResult::TooLarge, "PercIva");
    return done(a);
}

QString articleFieldCaption(const QString& field) {
    static const std::pair<const char*, const char*> captions[] = {
        {"Giacenza", "Giacenza"},
        {"Sottoscorta", "Avviso sottoscorta"},
        {"Costo", "Costo"},
        {"Valore", "Valore (costo x giacenza)"},
        {"Prezzo", "Prezzo"},
        {"PercIva", "Perc. IVA"},
        {"Prezzo_con_Iva", "Prezzo con IVA"},
    };
    for (const auto& [name, caption] : captions)
        if (field == QLatin1String(name)) return QString::fromUtf8(caption);
    return field;
}

QString articleRuleWarning(ArticleCommand command, const ArticleRuleResult& r) {
    if (r.ok()) return QString();
    const QString caption = articleFieldCaption(r.field);
    if (r.status == ArticleRuleResult::TooLarge) {
        const RecordLayout& l = magazzinoLayout();
        const int index = l.indexOf(r.field);
        return QString::fromUtf8(
                   "Attenzione: il valore del campo %1 non pu\u00f2 "
                   "essere archiviato perch\u00e9 "
                   "supera i %2 caratteri disponibili.")
            .arg(caption)
            .arg(index >= 0 ? l.at(index).capacity : 0);
    }
    if (command == ArticleCommand::Calcola)
        return QString::fromUtf8(
            "Attenzione: valori non validi.\r\n\r\nInserire "
            "correttamente il prezzo e l'aliquota "
            "IVA prima di premere il pulsante Calcola.");
    if (command == ArticleCommand::Scorpora)
        return QString::fromUtf8(
            "Attenzione: valori non validi.\r\n\r\nInserire correttamente il "
            "prezzo IVA inclusa "
            "e l'aliquota IVA prima di premere il pulsante Scorpora.");
    QString hint;
    if (r.field == QLatin1String("Giacenza") || r.field == QLatin1String("Sottoscorta"))
        hint = QStringLiteral("Indicare un numero intero, ad esempio 12.");
    else if (r.field == QLatin1String("PercIva"))
        hint = QString::fromUtf8("Scegliere un'aliquota dall'elenco.");
    else
        hint = QStringLiteral("Indicare un numero con la virgola per i decimali, ad esempio 250,50.");
    return QString::fromUtf8(
               "Attenzione: il valore indicato nel campo %1 non "
               "\u00e8 un numero valido.\n\r\n\r")
               .arg(caption) +
           hint;
}

QString stockChangeLabel(StockChange change) {
    return change == StockChange::Add ? QString::fromUtf8("Quantit\u00e0 da aggiungere:")
                                      : QString::fromUtf8("Quantit\u00e0 da sottrarre:");
}

StockTotal stockTotal(StockChange change, const QString& giacenza, const QString& aggiunta, const QString& totale) {
    StockTotal out;
    out.giacenza = giacenza;
    out.aggiunta = aggiunta;
    out.totale = totale;
    const auto fail = [&out](StockTotal::Status status, const char* control) {
        out.status = status;
        out.control = QLatin1String(control);
        return out;
    };
    const QString a = orDefault(giacenza, "0"), b = orDefault(aggiunta, "0");
    double x = 0, y = 0;
    if (!readFinite(a, &x)) return fail(StockTotal::Unreadable, "txtGiacenza");
    if (!readFinite(b, &y)) return fail(StockTotal::Unreadable, "txtAggiunta");
    const double sum = change == StockChange::Add ? x + y : x - y;
    const QString text = numberText(sum);
    double back = 0;
    if (!std::isfinite(sum) || needsExponent(sum) || text.size() > kStockDialogLength || !readFinite(text, &back))
        return fail(StockTotal::TooLarge, "txtTotale");
    out.giacenza = a;
    out.aggiunta = b;
    out.totale = text;
    return out;
}

QString stockTotalWarning(StockChange change, const StockTotal& t) {
    if (t.ok()) return QString();
    if (t.status == StockTotal::TooLarge)
        return QString::fromUtf8(
                   "Attenzione: la nuova giacenza non pu\u00f2 "
                   "essere archiviata perch\u00e9 supera i %1 "
                   "caratteri disponibili.")
            .arg(kStockDialogLength);
    const QString caption = t.control == QLatin1String("txtGiacenza") ? QStringLiteral("Giacenza attuale")
                                                                      : stockChangeLabel(change).chopped(1);
    return QString::fromUtf8(
               "Attenzione: il valore indicato nel campo %1 non "
               "\u00e8 un numero valido.\n\r\n\r"
               "Indicare un numero intero, ad esempio 12.")
        .arg(caption);
}

}  // namespace kv
