#!/usr/bin/env bash
# Runs the installer's random explorer (tests/installer/shape_explorer_test.cpp)
# for as long as asked, at the lowest priority, beside other work:
#
#   scripts/explore.sh [SECONDS] [FIRST_SEED]
#
# SECONDS (default 3600) bounds the time in which new cases are started (a case
# under way ends first); the seeds go up from FIRST_SEED (default 1000, past the
# suite's fixed ones). Each case that fails is printed with its seed and its
# steps, and the last line counts the cases tried and names the seeds that
# failed. One case is tried again alone with
#
#   KAVELTO_EXPLORE_SEEDS=SEED-SEED build/tests/test_installer \
#     --gtest_filter='FixedSeeds/ShapeExplorerTest.*/Seed1'
#
# A command of an advice that waits for ever (a FIFO opened) counts as hung
# after KAVELTO_COMMAND_SECONDS (default here 30) and the case fails; the suite
# itself waits far longer, as every guard against a hang does.
# The test program must be built first (ninja -C build test_installer).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-3600}"
first="${2:-1000}"
program="$here/build/tests/test_installer"
if [ ! -x "$program" ]; then
  echo "explore.sh: $program is not built (ninja -C build test_installer)" >&2
  exit 1
fi
export KAVELTO_EXPLORE_SEEDS="$first-18446744073709551615"
export KAVELTO_EXPLORE_SECONDS="$seconds"
export KAVELTO_COMMAND_SECONDS="${KAVELTO_COMMAND_SECONDS:-30}"
export QT_QPA_PLATFORM=offscreen
exec nice -n 19 "$program" --gtest_filter='FixedSeeds/ShapeExplorerTest.*/Seed1' --gtest_brief=1
