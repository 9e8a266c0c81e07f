#!/usr/bin/env bash
# Sets up the machine, builds the program alone (not its tests) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

echo "Kavelto: controllo dei pacchetti necessari..."
./scripts/setup.sh

echo "Kavelto: compilazione del programma in build/ (la prima volta richiede qualche minuto)..."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build build --target kavelto -j "$(nproc)"

echo "Kavelto: avvio del programma."
exec ./build/kavelto
