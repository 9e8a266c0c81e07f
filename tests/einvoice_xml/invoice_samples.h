#pragma once
// Invoices for the tests of the data check, the VAT summary and the writer, and a
// runner of the schema validation.
#include <QSet>
#include <QString>
#include <QStringList>
#include <map>

#include "einvoice/xml/invoice_data.h"

namespace kvtest {

using kv::einvoice::InvoiceData;

// A VAT number from its first ten digits, with its check digit.
QString vatNumber(const QString& tenDigits);
// A person's tax code from its first 15 characters, with its check letter.
QString taxCode(const QString& fifteen);

// Fills line k's inputs (the results are computed by computeTotals).
void setLine(InvoiceData& d, int k, const QString& quant, const QString& desc, const QString& price,
             const QString& discount, const QString& rate, const QString& nature = QString());
// What the form's totals command does before the check: the taxable amount and the
// total of every line with a quantity or a price, and the invoice total.
void computeTotals(InvoiceData& d);

// The field of `d` with that control name, found by the walk over its fields that
// the form makes; nullptr when none has it.
kv::einvoice::Field* invoiceField(InvoiceData& d, const QString& id);

// A complete invoice of a company to a company, one line at 22,00, delivered by
// recipient code, that passes the data check.
InvoiceData baseInvoice();

// The table of invoices that the tests check, write and validate, by name.
std::map<QString, InvoiceData> invoiceTable();
// The configured VAT rates that an invoice of the table is checked with.
kv::einvoice::VatRates ratesFor(const QString& name);

// The first invoice of the official samples FPR01 (or FPR02 when `second`), as the
// form would hold it.
InvoiceData sampleInvoice(bool second);

// Validates files against the FatturaPA 1.2.2 schema with xmllint; the result holds
// the paths that validate.
QStringList validatingFiles(const QStringList& paths, QString* output = nullptr);
QString schemaPath();
// The values the schema enumerates for one of its simple types ("TipoDocumentoType").
QSet<QString> schemaEnumeration(const QString& type);

}  // namespace kvtest
