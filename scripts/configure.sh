#!/usr/bin/env bash
# Configures build/ with the one set of options that both the run command and the
# test command use, so that either can follow the other without recompiling.
# Line tables only (-g1): stacks keep their file and line, and the build takes a
# third less.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" > /dev/null
