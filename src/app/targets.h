#pragma once

namespace kv {

// Registers, in every module, what the pick, attachment and date dialogs write for
// that module's caller tokens (see ui/pick_targets.h). Called once at start-up, and
// by the tests' main so that the tests see the program's tables. Calling it again
// changes nothing.
void registerPickTargets();

}  // namespace kv
