#pragma once

namespace kv {

// Registers the maintenance schedule's writers for its caller tokens.
void registerScheduleTargets();

}  // namespace kv
