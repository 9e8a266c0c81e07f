#pragma once
// The VAT summary of an invoice: one row per configured rate and one per nature
// code, with the taxable amount of the lines that fall in it and, for a rate, its
// tax. The data check builds it in its walk over the lines; the writer takes the
// file's summary from it.
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

#include "einvoice/xml/invoice_data.h"

namespace kv::einvoice {

struct VatSummaryRate {
    QString rate;     // the configured rate text, trimmed ("22,00")
    QString taxable;  // amount with a decimal comma; empty when no line has the rate
    QString tax;      // empty when no line has the rate; "0,00" kept when lines exist
    int lines = 0;    // how many used lines fall in the row
};

struct VatSummaryNature {
    QString code;     // "N2.1"
    QString taxable;  // empty when no line has the nature
    int lines = 0;
};

struct VatSummary {
    QString documentTotal = QStringLiteral("---");  // the invoice total, trimmed
    std::array<VatSummaryRate, 3> rates;
    std::array<VatSummaryNature, kNatureCodes> natures;
    // Taxes, roundings and zero clearing done: the amounts have two decimals. Before,
    // the rows hold the running sums of the lines summed so far.
    bool complete = false;
    // The two summary totals, two decimals; computed only by the summary command.
    bool totalsComputed = false;
    QString totalTaxable = QStringLiteral("---");
    QString totalTax = QStringLiteral("---");

    // True when at least one row has lines.
    bool hasRows() const;
};

// The items of a rate row's VAT collectability list, as the field stores them
// ("I - Esigibilità immediata"); the file carries the first letter.
QStringList collectabilityItems();

// Where a used line falls: rate row 0-2 or nature 0-20, or why it falls nowhere.
struct LineVat {
    enum Kind { Rate, Nature, Neither, Both, ZeroRate, UnknownRate, BadNature, UnreadableRate };
    Kind kind = Neither;
    int index = -1;
};
LineVat classifyLine(const InvoiceLine& line, const VatRates& rates);

// The used lines: line 1 always, lines 2 to 50 whose trimmed total is not empty. The
// data check, the summary and the writer all take these.
std::vector<int> usedLines(const InvoiceData& invoice);

// Messages shared with the data check.
QString unreadableMessage(const QString& caption, int line, const QString& text);

// The steps of the summary, for the data check that interleaves them with its
// rules (the summary command runs the check: einvoice/xml/invoice_check.h).
class SummaryBuilder {
public:
    SummaryBuilder(const InvoiceData& invoice, const VatRates& rates);
    // Adds a used line that the rules have passed (its classification known).
    void addLine(const InvoiceLine& line, const LineVat& where);
    // Taxes, optionally the two totals, rounding to two decimals and the emptying of
    // the rows that have no line.
    void finish(bool withTotals);
    const VatSummary& summary() const { return s_; }

private:
    QString& bucket(int b);
    VatSummary s_;
    bool first_ = true;
};

}  // namespace kv::einvoice
