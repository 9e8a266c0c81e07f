#pragma once

namespace kv {

// Registers the writers of the invoice form's caller tokens: the customer and
// vehicle picks "fatturexml", the dates "fatturexml_data" and "fatturexml_dataddt",
// the attachments "fattureXML".
void registerEinvoiceTargets();

}  // namespace kv
