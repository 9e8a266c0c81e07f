#pragma once

namespace kv {

// Registers the writers of the 30-line forms: the customer picks "preventivi_pb"
// and "ddt_pb", the date pick "dataddt_pb", and the loads from each form's own
// search ("preventivi_pb" in the estimates', "ddt" in the transport documents').
void registerShortDocTargets();

}  // namespace kv
