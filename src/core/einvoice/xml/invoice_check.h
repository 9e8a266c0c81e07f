#pragma once
// The complete data check of an invoice before its FatturaPA file may be written:
// the required fields, the format of every value that goes into the file, the VAT
// placement of every used line and the transmitter. The VAT summary is built in the
// same walk over the lines. An invoice that passes gives a file that the schema
// accepts.
#include <QString>

#include "einvoice/xml/invoice_data.h"
#include "einvoice/xml/vat_summary.h"

namespace kv::einvoice {

enum class CheckMode {
    DataCheck,       // "Controlla dati inseriti": every rule, the transmitter, the success notice
    SummaryCommand,  // "CALCOLA  >>": the rules of the header, parties and lines, the summary with its totals
};

struct CheckResult {
    bool ok = false;
    // The warning of the failed rule, or on success of the data check its notice.
    QString message;
    QString fieldId;  // control that receives the focus
    int section = 0;  // section to show first: 0 none (header, transmitter), 1 to 6
    int line = 0;     // for a line rule, the line whose page is shown (1-50)
    // A value could not be read: nothing was reset or computed, the form keeps
    // everything as it was (the summary below is not to be shown).
    bool unreadable = false;
    // The rules of the customer's delivery passed with the PEC address chosen: the
    // form writes "0000000" into txtCodiceDest (also when a later rule fails).
    bool recipientCodeFilled = false;
    // The summary as the run leaves it: complete when the rules of the lines passed,
    // otherwise the rows of the lines before the failing one.
    VatSummary summary;
};

// Runs the check on the invoice as the form holds it, after the form's totals
// command has computed the line results and the invoice total.
CheckResult checkInvoice(const InvoiceData& invoice, const VatRates& rates, CheckMode mode = CheckMode::DataCheck);

// The writer command's own checks before it asks for the file: rules 1 to 4 and the
// transmitter, with the same messages and focus as the data check.
CheckResult checkBeforeWriting(const InvoiceData& invoice);

// Why a used line falls in no summary row or in two; empty message when it falls in
// exactly one.
struct LineVatProblem {
    QString message;
    QString fieldId;
};
LineVatProblem lineVatProblem(const InvoiceLine& line, const VatRates& rates);

// The notice of a successful data check (LF CR LF CR between its sentences).
QString checkSuccessText();
// The notice of a successful data check on an invoice that is not stored in the
// archive as shown (a new invoice, one edited since it was saved, or one whose
// recipient code the check itself wrote, `recipientCodeWritten`): the file is
// created once the invoice is saved.
QString checkSuccessSaveFirstText(bool recipientCodeWritten);
// The status-bar hint of the data-check button.
QString checkButtonHint();

}  // namespace kv::einvoice
