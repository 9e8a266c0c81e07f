#pragma once
// The steps of the install, told to the tests' seam. Nothing here changes
// what the install does.
#include <string>

namespace kv::install {

// Tells the test seam (installStep, install/installer.h) that the install
// reached the step `name`.
void step(const std::string& name);

}  // namespace kv::install
