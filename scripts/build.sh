#!/usr/bin/env bash
# Configures and builds Kavelto in build/ (program, tests and benchmarks).
set -euo pipefail
# Started through a link to this file, the command works in the source folder
# the link leads to: each link of the script's own name is followed, the
# folders of the path to it are kept as they are written.
self="$0"
while [ -L "$self" ]; do
  target="$(readlink -- "$self")"
  case "$target" in
    /*) self="$target" ;;
    *) self="$(dirname -- "$self")/$target" ;;
  esac
done
cd "$(dirname -- "$self")/.."
./scripts/configure.sh
cmake --build build -j "$(nproc)"
