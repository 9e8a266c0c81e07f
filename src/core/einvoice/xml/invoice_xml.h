#pragma once
// The FatturaPA 1.2 file of an invoice ("FPR12", to private parties): one line of
// UTF-8, only the root prefixed, its values in their schema form and escaped.
#include <QByteArray>
#include <QString>

#include "einvoice/xml/invoice_data.h"
#include "einvoice/xml/vat_summary.h"

namespace kv::einvoice {

// The file's bytes for the invoice and the summary that its data check built. The
// lines are the check's used lines, numbered 1, 2, 3... without gaps; the summary
// has one entry per rate and per nature that holds lines. On data that passed the
// check every value is the one the check accepted; on other data the writer still
// writes escaped, well-formed XML.
QByteArray writeInvoiceXml(const InvoiceData& invoice, const VatSummary& summary);

// "IT" + the transmitter's tax code + "_" + the sending number + ".xml", of the
// trimmed texts with only their letters and digits kept.
QString invoiceFileName(const InvoiceData& invoice);

// Writes the file whole into `path` (through QSaveFile: a failure leaves no partial
// file and an earlier file intact). On failure `error` receives the Italian warning.
bool saveInvoiceXmlFile(const QString& path, const QByteArray& xml, QString* error = nullptr);

// The notice that confirms a written file, and the warning of a failed one.
QString xmlSavedText(const QString& path);
QString xmlFailedText(const QString& path);

}  // namespace kv::einvoice
