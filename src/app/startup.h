#pragma once

namespace kv {

// The program: one copy per program folder, the login window first.
int runKavelto(int argc, char** argv);

}  // namespace kv
