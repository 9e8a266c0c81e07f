#!/usr/bin/env bash
# Configures and builds Kavelto in build/ (program, tests and benchmarks).
set -euo pipefail
cd "$(dirname "$0")/.."
# Line tables only: stacks keep their file and line, and the build takes a third less.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" > /dev/null
cmake --build build -j "$(nproc)"
