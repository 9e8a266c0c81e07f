#include "einvoice/fattura_totals.h"

#include "common/numbers.h"
#include "common/record_layout.h"
#include "common/text.h"

namespace kv {

namespace {

// The capacity of the taxable, total and invoice-total fields.
constexpr int kAmountCapacity = 15;

struct Column {
    const char* field;  // the record column
    const char* name;   // how the warning names it
};
constexpr Column kQuant{"Quant", "la quantit\u00e0"};
constexpr Column kPrezzo{"PrezzoUni", "il prezzo unitario"};
constexpr Column kSconto{"PercSconto", "la percentuale di sconto"};
constexpr Column kIva{"PercIva", "l'aliquota IVA"};
constexpr Column kImponibile{"Imponibile", "l'imponibile"};
constexpr Column kTotale{"PrezzoTot", "il prezzo totale"};

FatturaTotals failure(int line, const Column& c, const QString& message) {
    FatturaTotals r;
    r.line = line;
    r.field = QLatin1String(c.field) + RecordLayout::lineNo(line);
    r.message = message;
    return r;
}

FatturaTotals unreadable(int line, const Column& c, const QString& text, bool computed) {
    const QString advice = computed ? QString::fromUtf8(
                                          "Indicare la quantit\u00e0 o il prezzo unitario della linea "
                                          "e ripetere il calcolo.")
                                    : QStringLiteral("Correggere il valore e ripetere il calcolo.");
    return failure(line, c,
                   QString::fromUtf8("Attenzione: %1 della linea %2 non \u00e8 un numero valido: \"%3\".\n\r\n\r%4")
                       .arg(QString::fromUtf8(c.name))
                       .arg(line)
                       .arg(text, advice));
}

FatturaTotals tooLarge(int line, const Column& c) {
    return failure(line, c,
                   QString::fromUtf8("Attenzione: %1 della linea %2 \u00e8 troppo grande per essere memorizzato.\n\r"
                                     "\n\rControllare la quantit\u00e0, il prezzo unitario e lo sconto della linea.")
                       .arg(QString::fromUtf8(c.name))
                       .arg(line));
}

FatturaTotals totalTooLarge(const char* field, const char* name) {
    FatturaTotals r;
    r.field = QLatin1String(field);
    r.message = QString::fromUtf8(
                    "Attenzione: %1 della fattura \u00e8 troppo grande per essere memorizzato.\n\r\n\r"
                    "Controllare le quantit\u00e0, i prezzi unitari e gli sconti delle linee.")
                    .arg(QString::fromUtf8(name));
    return r;
}

// A text read as an input: blank gives `blank`, otherwise its number.
bool readInput(const QString& text, double blank, double* v) {
    const QString t = trimmed(text);
    if (t.isEmpty()) {
        *v = blank;
        return true;
    }
    return readNumber(t, v);
}

// A computed amount as its field shows it: written to 15 significant digits and
// read back, rounded to `decimals`, with two decimals at least (or the shortest
// exact text where that does not fit). False when no text fits the field.
bool amountText(double x, int decimals, QString* out) {
    const AmountCheck c = checkAmount(numberText(x), decimals, kAmountCapacity);
    if (c.status != AmountCheck::Ok) return false;
    *out = c.text;
    return true;
}

}  // namespace

FatturaTotals computeFatturaTotals(const std::vector<FatturaLineTexts>& lines) {
    std::vector<FatturaLineTexts> out = lines;

    // Lines in use: defaults, taxable amount and total.
    for (size_t k = 0; k < out.size(); ++k) {
        const int line = static_cast<int>(k) + 1;
        FatturaLineTexts& l = out[k];
        if (trimmed(l.quant).isEmpty() && trimmed(l.prezzoUni).isEmpty()) continue;
        if (trimmed(l.quant).isEmpty()) l.quant = QStringLiteral("1,00");
        if (trimmed(l.prezzoUni).isEmpty()) l.prezzoUni = QStringLiteral("0,00");
        // Read in the order discount, unit price, quantity, rate.
        double s = 0, p = 0, q = 0, v = 0;
        if (!readInput(l.percSconto, 0, &s)) return unreadable(line, kSconto, trimmed(l.percSconto), false);
        if (!readInput(l.prezzoUni, 0, &p)) return unreadable(line, kPrezzo, trimmed(l.prezzoUni), false);
        if (!readInput(l.quant, 0, &q)) return unreadable(line, kQuant, trimmed(l.quant), false);
        if (!readInput(l.percIva, 0, &v)) return unreadable(line, kIva, trimmed(l.percIva), false);
        // Products and quotients in extended precision, each result kept as a double.
        const double g = static_cast<double>(static_cast<long double>(p) * q);
        const double d = static_cast<double>(static_cast<long double>(g) * s / 100.0L);
        const double i = g - d;
        // The tax comes from the unrounded taxable amount.
        const double t = static_cast<double>(static_cast<long double>(i) * v / 100.0L);
        const double total = i + t;
        if (!amountText(i, 4, &l.imponibile)) return tooLarge(line, kImponibile);
        if (!amountText(total, 4, &l.prezzoTot)) return tooLarge(line, kTotale);
    }

    // Invoice total: every line total, the running sum kept as a double after
    // every ten lines.
    long double sum = 0;
    for (size_t k = 0; k < out.size(); ++k) {
        const int line = static_cast<int>(k) + 1;
        double v = 0;
        if (!readInput(out[k].prezzoTot, 0, &v)) return unreadable(line, kTotale, trimmed(out[k].prezzoTot), true);
        sum += v;
        if (line % 10 == 0) sum = static_cast<double>(sum);
    }
    const double invoice = static_cast<double>(sum);

    // Taxable total: the taxable amounts that are not blank.
    double taxable = 0;
    for (size_t k = 0; k < out.size(); ++k) {
        const int line = static_cast<int>(k) + 1;
        if (trimmed(out[k].imponibile).isEmpty()) continue;
        double v = 0;
        if (!readInput(out[k].imponibile, 0, &v))
            return unreadable(line, kImponibile, trimmed(out[k].imponibile), true);
        taxable = static_cast<double>(static_cast<long double>(taxable) + v);
    }

    // Tax total: the invoice total as its text holds it (15 significant digits)
    // less the taxable total; each total is then rounded on its own.
    double invoiceRead = invoice;
    readNumber(numberText(invoice), &invoiceRead);
    const double tax = static_cast<double>(static_cast<long double>(invoiceRead) - taxable);

    FatturaTotals r;
    if (!amountText(taxable, 2, &r.allImponibile)) return totalTooLarge("AllImponibile", "l'imponibile totale");
    if (!amountText(tax, 2, &r.allImposta)) return totalTooLarge("AllImposta", "l'imposta totale");
    if (!amountText(invoiceRead, 2, &r.totFattura)) return totalTooLarge("TotFattura", "il totale");
    r.ok = true;
    r.lines = std::move(out);
    return r;
}

}  // namespace kv
