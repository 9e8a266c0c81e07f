#pragma once

namespace kv {

// Registers what the pick and attachment dialogs write for the registries' own
// caller tokens ("clienti", "flotta"). Called at start-up by registerPickTargets().
void registerRegistryTargets();

}  // namespace kv
