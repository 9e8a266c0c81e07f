#pragma once
#include <string>

namespace kv::install {

// Tells the test seam (installStep, install/installer.h) that the install
// reached the step `name`.
void step(const std::string& name);

}  // namespace kv::install
