#include "einvoice/xml/vat_summary.h"

#include "common/numbers.h"
#include "common/text.h"
#include "einvoice/codes/code_tables.h"
#include "einvoice/xml/xml_values.h"

namespace kv::einvoice {

bool VatSummary::hasRows() const {
    for (const auto& r : rates)
        if (r.lines > 0) return true;
    for (const auto& n : natures)
        if (n.lines > 0) return true;
    return false;
}

QStringList collectabilityItems() {
    return {QString::fromUtf8("D - Esigibilit\u00e0 differita"), QString::fromUtf8("I - Esigibilit\u00e0 immediata"),
            QStringLiteral("S - Scissione dei pagamenti")};
}

LineVat classifyLine(const InvoiceLine& line, const VatRates& rates) {
    LineVat r;
    const QString rate = trimmed(line.percIva.text);
    const QString nature = trimmed(line.esenz.text);
    if (rate.isEmpty() && nature.isEmpty()) {
        r.kind = LineVat::Neither;
    } else if (!rate.isEmpty() && !nature.isEmpty()) {
        r.kind = LineVat::Both;
    } else if (!rate.isEmpty()) {
        double v = 0;
        if (!readNumber(rate, &v)) {
            r.kind = LineVat::UnreadableRate;
        } else if (v == 0) {
            r.kind = LineVat::ZeroRate;
        } else {
            r.kind = LineVat::UnknownRate;
            // The first configured rate of the same value: a rate typed "22" is the
            // configured "22,00", and two equal configured rates take a line once.
            for (int j = 0; j < 3; ++j) {
                double c = 0;
                if (readNumber(trimmed(rates.rate[j]), &c) && c == v) {
                    r.kind = LineVat::Rate;
                    r.index = j;
                    break;
                }
            }
        }
    } else {
        // A nature of the pick list in use today, which has its row in the summary.
        r.index = codeTable(CodeList::Natura).inUse(nature) ? natureIndex(nature) : -1;
        r.kind = r.index >= 0 ? LineVat::Nature : LineVat::BadNature;
    }
    return r;
}

std::vector<int> usedLines(const InvoiceData& invoice) {
    std::vector<int> used{1};
    for (int k = 2; k <= kInvoiceLines; ++k)
        if (!trimmed(invoice.line(k).prezzoTot.text).isEmpty()) used.push_back(k);
    return used;
}

QString unreadableMessage(const QString& caption, int line, const QString& text) {
    return QString::fromUtf8("Attenzione: il campo \"%1\" della linea %2 non contiene un numero valido (\"%3\").")
        .arg(caption)
        .arg(line)
        .arg(trimmed(text));
}

SummaryBuilder::SummaryBuilder(const InvoiceData& invoice, const VatRates& rates) {
    s_.documentTotal = trimmed(invoice.totFattura.text);
    for (int j = 0; j < 3; ++j) s_.rates[j].rate = trimmed(rates.rate[j]);
    for (int k = 0; k < kNatureCodes; ++k) s_.natures[k].code = natureCodes()[k];
}

QString& SummaryBuilder::bucket(int b) { return b < 3 ? s_.rates[b].taxable : s_.natures[b - 3].taxable; }

void SummaryBuilder::addLine(const InvoiceLine& line, const LineVat& where) {
    int b = -1;
    if (where.kind == LineVat::Rate) {
        b = where.index;
        ++s_.rates[b].lines;
    } else if (where.kind == LineVat::Nature) {
        b = 3 + where.index;
        ++s_.natures[where.index].lines;
    }
    const bool first = first_;
    first_ = false;
    if (b < 0) return;
    QString& text = bucket(b);
    if (first) {
        // The first line's taxable amount is taken as its text.
        text = trimmed(line.imponibile.text);
        return;
    }
    // Later lines: the bucket's value (a double) plus the line's amount, the sum held
    // as a double and written as plain number text.
    long double sum = 0;
    if (!trimmed(text).isEmpty()) {
        long double b0 = 0;
        readExtended(text, &b0);
        sum = static_cast<double>(b0);
    }
    long double a = 0;
    readExtended(line.imponibile.text, &a);
    text = numberText(static_cast<double>(sum + a));
}

void SummaryBuilder::finish(bool withTotals) {
    // Tax of each rate that has lines: taxable x rate / 100 at extended precision.
    for (auto& r : s_.rates) {
        if (r.lines == 0) continue;
        long double taxable = 0, rate = 0;
        readExtended(r.taxable, &taxable);
        readExtended(r.rate, &rate);
        r.tax = numberText(static_cast<double>(taxable * rate / 100.0L));
    }
    if (withTotals) {
        auto total = [](const std::vector<const QString*>& texts) {
            double w = 0;
            bool firstText = true;
            for (const QString* t : texts) {
                if (trimmed(*t).isEmpty()) {
                    firstText = false;
                    continue;
                }
                long double v = 0;
                readExtended(*t, &v);
                w = firstText ? static_cast<double>(v) : static_cast<double>(static_cast<long double>(w) + v);
                firstText = false;
            }
            return numberText(w);
        };
        std::vector<const QString*> taxes, taxables;
        for (const auto& r : s_.rates) taxes.push_back(&r.tax);
        for (const auto& r : s_.rates) taxables.push_back(&r.taxable);
        for (const auto& n : s_.natures) taxables.push_back(&n.taxable);
        s_.totalTax = total(taxes);
        s_.totalTaxable = total(taxables);
    }
    // Two decimals; a row without lines stays empty, a row with lines keeps its
    // amounts even when they come to 0,00 (its lines need their summary entry).
    auto round2 = [](QString& t) {
        long double v = 0;
        readExtended(t, &v);
        t = formatAmount(static_cast<double>(v), 2);
    };
    for (auto& r : s_.rates) {
        if (r.lines == 0) {
            r.taxable.clear();
            r.tax.clear();
            continue;
        }
        round2(r.taxable);
        round2(r.tax);
    }
    for (auto& n : s_.natures) {
        if (n.lines == 0) {
            n.taxable.clear();
            continue;
        }
        round2(n.taxable);
    }
    if (withTotals) {
        round2(s_.totalTaxable);
        round2(s_.totalTax);
        s_.totalsComputed = true;
    }
    s_.complete = true;
}

}  // namespace kv::einvoice
