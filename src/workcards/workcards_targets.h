#pragma once

namespace kv {

// Registers what the pick and attachment dialogs write for the work cards' own
// caller tokens ("lavoro", "riepilogo"). Called at start-up by registerPickTargets().
void registerWorkcardTargets();

}  // namespace kv
