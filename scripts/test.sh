#!/usr/bin/env bash
# Sets up the machine, builds Kavelto with its tests and runs every test.
#
#   ./scripts/test.sh              the tests in build/ (program, tests, benchmarks); on a machine
#                                  with 6 or more processors, then again under the sanitizers
#   ./scripts/test.sh --plain      the tests in build/ only
#   ./scripts/test.sh --sanitize   the tests in build-asan/, built with AddressSanitizer
#                                  and UndefinedBehaviorSanitizer (no benchmarks)
#   ./scripts/test.sh --all        both, one after the other, on any machine
#
# The sanitized build is a second whole build: on two processors the two together
# take about twice as long as the plain run alone, so by default they run together
# only where there are processors enough to keep the whole run short.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs="$(nproc)"
plain=1
sanitized=0
if [ "$jobs" -ge 6 ]; then sanitized=1; fi
case "${1:-}" in
  "") ;;
  --plain) sanitized=0 ;;
  --sanitize) plain=0; sanitized=1 ;;
  --all) sanitized=1 ;;
  *) echo "Uso: $0 [--plain | --sanitize | --all]" >&2; exit 2 ;;
esac

./scripts/setup.sh

if [ "$sanitized" = 0 ] && [ -z "${1:-}" ]; then
  echo "== Su questo computer ($jobs processori, meno di 6) la seconda serie di test, con"
  echo "   AddressSanitizer e UndefinedBehaviorSanitizer in build-asan/, non viene eseguita:"
  echo "   raddoppierebbe il tempo. Per eseguirla: ./scripts/test.sh --all (entrambe le serie)"
  echo "   oppure ./scripts/test.sh --sanitize (solo quella)."
fi

if [ "$plain" = 1 ]; then
  echo "== Compilazione e test in build/"
  ./scripts/build.sh
  (cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs")
fi

if [ "$sanitized" = 1 ]; then
  # The sanitizer options of the test programs (stop at the first error, with
  # its stack) are built into them (tests/test_main.cpp).
  echo "== Compilazione e test con AddressSanitizer e UndefinedBehaviorSanitizer in build-asan/"
  # -O1 with line tables only: stacks keep their file and line, and the build takes far less time.
  cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1" -DKAVELTO_SANITIZE=ON -DKAVELTO_BENCH=OFF > /dev/null
  cmake --build build-asan -j "$jobs"
  (cd build-asan && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs")
fi
