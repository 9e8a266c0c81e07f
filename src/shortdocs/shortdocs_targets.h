#pragma once

namespace kv {

// Registers the writers of the 30-line forms: the customer picks "preventivi_pb"
// and "ddt_pb" and the date pick "dataddt_pb".
void registerShortDocTargets();

}  // namespace kv
