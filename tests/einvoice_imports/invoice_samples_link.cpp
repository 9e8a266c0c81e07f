// The schema validation and the sample invoices of the writer's tests.
#include "einvoice_xml/invoice_samples.cpp"
