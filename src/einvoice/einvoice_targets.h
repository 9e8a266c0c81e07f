#pragma once

namespace kv {

// Registers the writers of the invoice form's caller tokens: the customer and
// vehicle picks "fatturexml", the dates "fatturexml_data" and "fatturexml_dataddt",
// the attachments "fattureXML", the code-table pick lists' tokens and the nature of
// each line ("esenz01" .. "esenz50").
void registerEinvoiceTargets();

}  // namespace kv
