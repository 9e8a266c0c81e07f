// The invoices of the writer's tests, shared with the form's tests.
#include "einvoice_xml/invoice_samples.cpp"
