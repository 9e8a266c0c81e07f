#!/usr/bin/env bash
# Sets up the machine, builds Kavelto with its tests and runs every test.
#
#   ./scripts/test.sh              the tests in build/ (program, tests, benchmarks); on a machine
#                                  with 6 or more processors, then again under the sanitizers
#   ./scripts/test.sh --plain      the tests in build/ only
#   ./scripts/test.sh --sanitize   the tests in build-asan/, built with AddressSanitizer
#                                  and UndefinedBehaviorSanitizer (no benchmarks), but for
#                                  the script checks (label install), which run in build/ alone
#   ./scripts/test.sh --all        both, one after the other, on any machine
#
# The sanitized build is a second whole build: on two processors the two together
# take about twice as long as the plain run alone, so by default they run together
# only where there are processors enough to keep the whole run short.
set -euo pipefail
# Started through a link to this file, the command works in the source folder
# the link leads to: each link of the script's own name is followed, the
# folders of the path to it are kept as they are written (build/ keeps the
# source folder's path as it was first written). Where that path's ".." is not
# the folder the system reaches (a link to scripts/ itself, whose ".." as
# written is the link's own folder), the real source folder is taken.
self="$0"
while [ -L "$self" ]; do
  target="$(readlink -- "$self")"
  case "$target" in
    /*) self="$target" ;;
    *) self="$(dirname -- "$self")/$target" ;;
  esac
done
here="$(dirname -- "$self")"
cd -- "$here/.."
case "$here" in /*) ;; *) here="$OLDPWD/$here" ;; esac
[ . -ef "$here/.." ] || cd -P -- "$here/.."
# A source folder whose path the build tools cannot take is refused first.
scripts/check_source_folder.sh "$PWD" || exit 1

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

# A file size limit (ulimit -f) smaller than the files the build writes would
# stop it half way: said before anything is done (the set-up of the machine
# included, whose package installs would be cut by it too).
. scripts/file_limit.sh
refuse_small_file_limit "i test non sono stati eseguiti"

# This command alone builds in each build folder it uses, for the whole run:
# neither a second test command nor the run command builds there meanwhile.
# (What stands at a build folder's place instead of a folder, mkdir cannot
# replace: hold_lock names it.)
. scripts/lock.sh
lock_command=scripts/test.sh
if [ "$plain" = 1 ]; then
  mkdir -p build 2>/dev/null || true
  hold_lock "$PWD/build" "un altro comando (di avvio o di test) sta usando la cartella di compilazione $PWD/build"
fi
if [ "$sanitized" = 1 ]; then
  mkdir -p build-asan 2>/dev/null || true
  hold_lock "$PWD/build-asan" "un altro comando di test sta usando la cartella di compilazione $PWD/build-asan"
fi

# What the run will do, said before anything is done: each build is a whole
# build of the program and its tests, long on a busy machine, and the
# sanitized one is a second build, in build-asan/, with its own run of the
# tests.
if [ "$plain" = 1 ] && [ "$sanitized" = 1 ]; then
  echo "== Questo comando esegue due compilazioni complete, ciascuna seguita dai suoi test:"
  echo "   prima compila in build/ ed esegue i test di build/; poi compila di nuovo in build-asan/,"
  echo "   con AddressSanitizer e UndefinedBehaviorSanitizer, ed esegue i test di build-asan/"
  echo "   (tranne i controlli degli script, già eseguiti in build/)."
  echo "   Ciascuna compilazione può richiedere molto tempo su un computer occupato: decine di"
  echo "   minuti, anche di più (molto meno quando va ricompilato solo ciò che è cambiato)."
else
  if [ "$plain" = 1 ]; then
    echo "== Questo comando esegue una compilazione completa in build/, seguita dai suoi test."
  else
    echo "== Questo comando esegue una compilazione completa in build-asan/, con AddressSanitizer e"
    echo "   UndefinedBehaviorSanitizer, seguita dai suoi test."
    echo "   I controlli degli script (etichetta install), che provano gli script e non il programma,"
    echo "   si eseguono solo in build/: li esegue ./scripts/test.sh --plain, con gli altri test di build/."
  fi
  echo "   La compilazione può richiedere molto tempo su un computer occupato: decine di minuti,"
  echo "   anche di più (molto meno quando va ricompilato solo ciò che è cambiato)."
fi
if [ "$sanitized" = 0 ] && [ -z "${1:-}" ]; then
  echo "== Su questo computer ($jobs processori, meno di 6) la seconda serie di test, con"
  echo "   AddressSanitizer e UndefinedBehaviorSanitizer in build-asan/, non viene eseguita:"
  echo "   raddoppierebbe il tempo. Per eseguirla: ./scripts/test.sh --all (entrambe le serie)"
  echo "   oppure ./scripts/test.sh --sanitize (solo quella)."
fi

if ! ./scripts/setup.sh; then
  # The setup has said what failed and what to do.
  echo "Kavelto: i test non sono stati eseguiti." >&2
  exit 1
fi

# How long the tests of each label took: the seconds of its tests added up (a
# test that takes several processors counted once), the longest label first.
# $1 is the build folder, $2 ctest's listing of the tests run (`ctest -N -V`,
# made before the run: a listing writes the log of the run,
# Testing/Temporary/LastTest.log, anew), $3 ctest's output of the run. A test
# without a label counts under "(nessuna)".
label_times() {
  echo "== Tempo di ciascuna etichetta in $1/ (somma delle durate dei suoi test, la più lunga per prima):"
  entries="$2" LC_ALL=C awk '
    BEGIN {
      while ((getline line < ENVIRON["entries"]) > 0) {
        if (line ~ /^[0-9]+: Test command: /) labels = ""
        else if (line ~ /^Labels: /) labels = substr(line, 9)
        else if (line ~ /^  Test +#[0-9]+: /) {
          n = line; sub(/^  Test +#/, "", n); sub(/:.*/, "", n)
          of[n] = (labels == "" ? "(nessuna)" : labels)
          labels = ""
        }
      }
    }
    /^ *[0-9]+\/[0-9]+ +Test +#[0-9]+: / && match($0, /[0-9.]+ sec/) {
      secs = substr($0, RSTART, RLENGTH - 4)
      n = $0; sub(/^ *[0-9]+\/[0-9]+ +Test +#/, "", n); sub(/:.*/, "", n)
      k = split(of[n], names, " ")
      for (i = 1; i <= k; i++) { total[names[i]] += secs; count[names[i]]++ }
    }
    END { for (l in total) printf "%.1f %s %d\n", total[l], l, count[l] }
  ' "$3" | LC_ALL=C sort -k1,1nr -k2,2 | LC_ALL=C awk '{
    secs = $1; sub(/\./, ",", secs)
    printf "   %-30s %9s s  (%d test)\n", $2, secs, $3
  }'
}

# Runs every test of the build folder $1; the command ends when one fails. ctest
# shows the output of a failed test only: after ctest's summary come the time
# each label took (label_times, in place of ctest's own block, which counts
# processor-seconds) and each skipped test's reason, the lines it printed on
# skipping, taken from the run's log (Testing/Temporary/LastTest.log).
run_tests() {
  local dir="$1" rc=0 summary entries name
  shift
  summary="$(mktemp)"
  entries="$(mktemp)"
  (cd "$dir" && ctest -N -V "$@") >"$entries" 2>/dev/null || true
  (cd "$dir" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --no-label-summary -j "$jobs" "$@") |
    tee "$summary" || rc=$?
  label_times "$dir" "$entries" "$summary"
  rm -f -- "$entries"
  local skipped=()
  while IFS= read -r name; do skipped+=("$name"); done \
    < <(sed -n -E 's/^[[:space:]]+[0-9]+ - (.*) \(Skipped\)$/\1/p' "$summary")
  rm -f -- "$summary"
  if [ ${#skipped[@]} -gt 0 ]; then
    echo "== Test saltati in $dir/, ciascuno con il motivo che indica:"
    for name in "${skipped[@]}"; do
      echo "$name"
      [ -f "$dir/Testing/Temporary/LastTest.log" ] || continue
      # A Google Test test's reason stands between its "file:line: Skipped" and
      # its "[  SKIPPED ]" lines; any other test's is its whole output.
      awk -v name="$name" '
        /^[0-9]+\/[0-9]+ Test: / {
          line = $0
          sub(/^[0-9]+\/[0-9]+ Test: /, "", line)
          mine = (line == name)
          next
        }
        mine && /^Output:$/ { getline; inside = 1; n = 0; next }
        inside && /^<end of output>$/ {
          from = 1; to = n
          for (i = 1; i <= n; i++) if (lines[i] ~ /: Skipped$/) { from = i + 1; break }
          if (from > 1) for (i = from; i <= n; i++) if (lines[i] ~ /^\[  SKIPPED \]/) { to = i - 1; break }
          for (i = from; i <= to; i++) if (lines[i] != "") print "    " lines[i]
          inside = 0; mine = 0
          next
        }
        inside { lines[++n] = $0 }
      ' "$dir/Testing/Temporary/LastTest.log"
    done
  fi
  if [ "$rc" -ne 0 ]; then exit "$rc"; fi
}

if [ "$plain" = 1 ]; then
  echo "== Compilazione e test in build/"
  ./scripts/build.sh
  run_tests build
fi

if [ "$sanitized" = 1 ]; then
  # The sanitizer options of the test programs (stop at the first error, with
  # its stack) are built into them (tests/test_main.cpp).
  echo "== Compilazione e test con AddressSanitizer e UndefinedBehaviorSanitizer in build-asan/"
  # -O1 with line tables only: stacks keep their file and line, and the build takes far less time.
  cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1" -DKAVELTO_SANITIZE=ON -DKAVELTO_BENCH=OFF > /dev/null
  cmake --build build-asan -j "$jobs"
  # The script checks run the scripts, not the program: the sanitizers add
  # nothing to them, and one of them compiles the whole program again, which
  # under the sanitizers takes hours. They run in build/ alone, whatever the
  # option; --sanitize has said so first.
  run_tests build-asan -LE '^install$'
fi
