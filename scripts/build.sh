#!/usr/bin/env bash
# Configures and builds Kavelto in build/ (program, tests and benchmarks).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/configure.sh
cmake --build build -j "$(nproc)"
