// The invoices and the schema validation of the XML writer's tests, shared here
// so an imported invoice goes through the same data check, writer and schema.
#include "einvoice_xml/invoice_samples.cpp"
