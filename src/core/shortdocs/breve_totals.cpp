#include "shortdocs/breve_totals.h"

#include "common/fixed_field.h"
#include "common/numbers.h"
#include "common/text.h"
#include "shortdocs/breve_record.h"

namespace kv {

namespace {

// The capacity of the amount and total fields.
constexpr int kAmountCapacity = 10;

struct Column {
    const char* field;
    const char* name;
};
constexpr Column kQuant{"Quant", "la quantit\u00e0"};
constexpr Column kPrezzo{"Prezzo", "il prezzo unitario"};
constexpr Column kSconto{"PercSconto", "la percentuale di sconto"};
constexpr Column kImporto{"Importo", "l'importo"};

BreveTotals failure(int line, const QString& field, const QString& message) {
    BreveTotals r;
    r.line = line;
    r.field = field;
    r.message = message;
    return r;
}

BreveTotals unreadable(int line, const Column& c, const QString& text) {
    return failure(line, QLatin1String(c.field) + RecordLayout::lineNo(line),
                   QString::fromUtf8("Attenzione: %1 della linea %2 non \u00e8 un numero valido: \"%3\".\n\r\n\r"
                                     "Correggere il valore e ripetere il calcolo.")
                       .arg(QString::fromUtf8(c.name))
                       .arg(line)
                       .arg(text));
}

BreveTotals lineTooLarge(int line) {
    return failure(line, QLatin1String(kImporto.field) + RecordLayout::lineNo(line),
                   QString::fromUtf8("Attenzione: l'importo della linea %1 \u00e8 troppo grande per essere "
                                     "memorizzato.\n\r\n\rControllare la quantit\u00e0, il prezzo unitario e lo "
                                     "sconto della linea.")
                       .arg(line));
}

BreveTotals totalTooLarge(const char* field, const char* name) {
    return failure(0, QLatin1String(field),
                   QString::fromUtf8("Attenzione: %1 del documento \u00e8 troppo grande per essere memorizzato.\n\r"
                                     "\n\rControllare le quantit\u00e0, i prezzi unitari e gli sconti delle linee.")
                       .arg(QString::fromUtf8(name)));
}

// A blank text gives `blank`, otherwise its number.
bool readInput(const QString& text, double blank, double* v) {
    if (trimmed(text).isEmpty()) {
        *v = blank;
        return true;
    }
    return readNumber(text, v);
}

// An amount written from its 15-digit text, read back and rounded: two decimals at
// least, or the shortest exact text where that alone fits the field.
bool fromText(double x, int decimals, QString* out) {
    const AmountCheck c = checkAmount(numberText(x), decimals, kAmountCapacity);
    if (c.status != AmountCheck::Ok) return false;
    *out = c.text;
    return true;
}

// An amount rounded straight from the value.
bool fromValue(double x, int decimals, QString* out) {
    const double rounded = Arrotonda(x, decimals);
    if (needsExponent(rounded)) return false;
    QString s = formatAmount(x, decimals);
    if (s.size() > kAmountCapacity) {
        s = numberText(rounded);
        if (s.size() > kAmountCapacity) return false;
    }
    *out = s;
    return true;
}

}  // namespace

BreveTotals computeBreveTotals(const std::vector<BreveLineTexts>& lines, const QString& percIva) {
    std::vector<BreveLineTexts> out = lines;

    for (size_t k = 0; k < out.size(); ++k) {
        const int line = static_cast<int>(k) + 1;
        BreveLineTexts& l = out[k];
        if (trimmed(l.quant).isEmpty() && trimmed(l.prezzo).isEmpty()) continue;
        if (trimmed(l.quant).isEmpty()) l.quant = QStringLiteral("1");
        if (trimmed(l.prezzo).isEmpty()) l.prezzo = QStringLiteral("0,00");
        double d = 0, p = 0, q = 0;
        if (!readInput(l.percSconto, 0, &d)) return unreadable(line, kSconto, trimmed(l.percSconto));
        if (!readNumber(l.prezzo, &p)) return unreadable(line, kPrezzo, trimmed(l.prezzo));
        if (!readNumber(l.quant, &q)) return unreadable(line, kQuant, trimmed(l.quant));
        const double gross = p * q;
        const double discount = gross * d / 100.0;
        const double amount = gross - discount;
        if (!fromText(amount, 4, &l.importo)) return lineTooLarge(line);
    }

    // The sums of the amounts as shown, exempt and not, each partial sum a double.
    double taxable = 0, exempt = 0;
    for (size_t k = 0; k < out.size(); ++k) {
        const int line = static_cast<int>(k) + 1;
        double v = 0;
        if (!readInput(out[k].importo, 0, &v)) return unreadable(line, kImporto, trimmed(out[k].importo));
        if (out[k].esente)
            exempt += v;
        else
            taxable += v;
    }

    BreveTotals r;
    r.percIva = trimmed(percIva).isEmpty() ? QStringLiteral("0") : percIva;
    double rate = 0;
    if (!readNumber(r.percIva, &rate))
        return failure(0, QStringLiteral("PercIva"),
                       QString::fromUtf8("Attenzione: l'aliquota IVA del documento non \u00e8 un numero valido: "
                                         "\"%1\".\n\r\n\rIndicare un numero con la virgola come separatore decimale.")
                           .arg(trimmed(percIva)));
    const double tax = static_cast<double>(static_cast<long double>(rate) * taxable / 100.0L);
    const double withVat = taxable + tax;
    const double grand = withVat + exempt;

    if (!fromText(taxable, 2, &r.totImponibile)) return totalTooLarge("TotImponibile", "l'imponibile totale");
    if (!fromValue(tax, 2, &r.totImposta)) return totalTooLarge("TotImposta", "l'imposta totale");
    if (!fromValue(withVat, 2, &r.totIva)) return totalTooLarge("TotIva", "il totale IVA inclusa");
    if (!fromText(exempt, 2, &r.totEsente)) return totalTooLarge("TotEsente", "il totale esente");
    if (!fromValue(grand, 2, &r.totFattura)) return totalTooLarge("TotFattura", "il totale");
    r.ok = true;
    r.lines = std::move(out);
    return r;
}

}  // namespace kv
