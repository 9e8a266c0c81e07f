#pragma once
// The lists made from the invoice archive: the list line of an invoice (the
// search and the unpaid list, generic dialogs, show it), the rule of the unpaid
// list, the income of a period, the monthly totals of a year and the export rows
// of a period.
//
// Every scan decodes only the fields it compares or shows, so a search over a
// large archive costs little more than reading the file. A scan that stops at an
// unreadable record, and an invoice whose date or counted total cannot be read,
// make the result incomplete: callers say so instead of showing it as whole.
// Dates are read as dates (readDate), never by the position of their characters.
#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

#include "common/export_column.h"
#include "common/record_layout.h"
#include "common/period_check.h"
#include "common/record_list.h"
#include "common/record_scan.h"
#include "common/spreadsheet_document.h"

namespace kv {

// The list line of an invoice (search, unpaid list, income list): number,
// date, first 35 characters of the customer's company name, tax code, first 38
// characters of line 1's description and the total, in fixed columns:
// "Doc. n. " + Numero(10) + "  Data: " + Data(10) + "  " + DenominazioneCliente(35)
// + "  C.F. " + CodFiscCliente(16) + "  " + DescBene01(38) + "  Tot. " + TotFattura.
// The total has no width; the line is not trimmed at its end.
QString fatturaListLine(const Record& record);

// A list of invoices: the lines in archive order with the position of each.
struct FatturaList {
    ScanOutcome outcome;
    QStringList lines;
    std::vector<qint64> positions;
    bool complete() const { return outcome.complete(); }
};

// An invoice belongs to the unpaid list when its paid flag, trimmed, is exactly
// "No"; "Sì", an empty flag or any other text keeps it out.
bool fatturaUnpaid(const QString& saldata);

// The income of a period: the invoices with a total whose issue date lies in
// [from, to] (both included), optionally filtered by the customer's tax code and
// by line 1's description (each a criterion as in the search), and their total.
struct IncomeFilter {
    QString codFiscCliente;  // tax-code filter
    QString descBene01;      // item filter
    QDate from, to;
};
struct IncomeSummary {
    FatturaList list;
    double total = 0;
    // Invoices with a total that the filters take but whose date, or whose total
    // in the period, cannot be read, in file order, each with its field
    // ("Data emissione", "Totale fattura"), text and number: they are not listed
    // nor summed, and they make the result incomplete.
    std::vector<UnreadableValue> unreadable;
    bool complete() const { return list.complete() && unreadable.empty(); }
    // The total as shown: rounded to four decimals, at least two ("0,00" for none).
    QString totalText() const;
};
IncomeSummary incomeSummary(const QString& path, const IncomeFilter& filter);
// The number of filters in force (trimmed text not empty).
int incomeFilterCount(const IncomeFilter& filter);

// The invoices of a year month by month: each invoice with a total whose issue
// date, read as a date ("dd/mm/yyyy" or "d/m/yyyy"), lies in `year` counts for
// the month of that date. An invoice with a total whose date cannot be read could
// belong to any year, so it makes the result incomplete whatever the year, as in
// the income summary; so does a counting invoice whose total cannot be read.
struct MonthlyIncome {
    ScanOutcome outcome;
    std::array<double, 12> sums{};  // January to December, as summed
    // The invoices whose date, or counted total, cannot be read, as in IncomeSummary.
    std::vector<UnreadableValue> unreadable;
    bool complete() const { return outcome.complete() && unreadable.empty(); }
    // The month's value shown by the chart: its sum rounded to a whole number.
    double value(int month) const;  // month 1..12
};
MonthlyIncome monthlyIncome(const QString& path, const QString& year);
// The year text is accepted when it is exactly four characters long.
bool chartYearAccepted(const QString& year);

// The refusal of an income summary or chart that could not be completed: the
// invoices whose date or total cannot be read, each by its position, number,
// field and text, as the export names them (unreadableValuesText); the record at
// which the scan stopped (scanStoppedText); then `notDone` and what to do about it:
// correct the invoices named or, for an archive that ends with a partial record,
// store a new invoice, which takes that record's place.
QString incomeRefusalText(const ScanOutcome& outcome, const std::vector<UnreadableValue>& unreadable,
                          const QString& notDone);

// The 25 exported columns, one table: each column's name, header (the same in
// the grid and the file), widths in the grid and the file, whether its cells may
// be edited in the grid, and its cell for an invoice: a field trimmed, the
// transport document's cell "DDT n. " + NumeroDDT + " del " + DataDDT.
const std::vector<ExportColumn>& fatturaExportColumns();

// The export of a period: one row per invoice dated in [from, to], each of 26
// cells: the running number (shown, not exported) and the cells of the 25
// exported columns.
struct FatturaExport {
    ScanOutcome outcome;
    std::vector<QStringList> rows;
    // The records skipped because their date cannot be read, with the date they
    // hold and their number, for the warning.
    std::vector<UnreadableValue> unreadable;
    bool complete() const { return outcome.complete() && unreadable.empty(); }
};
FatturaExport fatturaExportRows(const QString& path, const QDate& from, const QDate& to);
constexpr const char* kFatturaExportFile = "Riepilogo_Fatture.xls";

// The income summary's period: pickedPeriod() with a year of any four characters.
PeriodCheck incomePeriod(const QString& year, const QString& dayFrom, const QString& monthFrom, const QString& dayTo,
                         const QString& monthTo);
// The export's period: two dates typed "dd/mm/yyyy" (exactly ten characters as
// typed). Controls named txtDataInizio, txtDataFine.
PeriodCheck exportPeriod(const QString& start, const QString& end);

// The copies the chart prints: the answer as typed when it is made of digits
// only (and not empty after trimming), otherwise 1.
int chartCopies(const QString& answer);

}  // namespace kv
