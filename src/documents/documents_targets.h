#pragma once

namespace kv {

// The writers of the 50-line documents' caller tokens: the customer pick
// ("ddt", "preventivi"), the date pick ("ddt_data", "preventivi_data") and the
// nature pick of each line ("esenz_ddt_NN", "esenz_preventivi_NN").
void registerDocumentTargets();

}  // namespace kv
