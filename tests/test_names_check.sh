#!/usr/bin/env bash
# The names of the CTest entries of a build folder, which a run's summary, its
# list of skipped tests and `ctest -R` go by: each name is the same in every
# build and can be read. An entry that runs one Google Test test is named after
# its folder of tests/ and the test's own name as its program lists it
# ("common.RecordFileTest.X", "documents_form.BothForms/DocumentoFormTest.X/DDT"),
# and the program lists that name again, the same, each time it is asked (an
# address in a name would change from run to run). No name holds what Google
# Test prints of a parameter (its bytes, an address), nor numbers a case of a
# parameterized suite by its place instead of a name of its own; a name holds
# letters, digits, "_", "." and "/" only.
#
#   test_names_check.sh BUILD CTEST
#
# Each wrong name is printed with why; the status is 1 when there is one.
set -u
build="$1"
ctest="$2"
work="$(mktemp -d)" || exit 1
trap 'rm -rf -- "$work"' EXIT

# The entries are listed from a folder of the check's own that leads to the
# build folder: ctest writes the log of a listing (Testing/Temporary/LastTest.log)
# where it is started, and the build folder's log is the one of the run this
# check is part of.
eq="="
while [[ "$build" == *"]$eq]"* ]]; do eq="$eq="; done
printf 'subdirs([%s[%s]%s])\n' "$eq" "$build" "$eq" >"$work/CTestTestfile.cmake"
# Each command has a time limit of its own (limit seconds): one that would wait
# for ever fails, named. The longest, the listing of every entry, takes under
# a second on an idle machine and about half a minute at nice 19 beside 16
# busy loops on 8 processors (the whole check, four minutes there): the limit
# is well above that, and well below the entry's own (tests/CMakeLists.txt).
limit=600
rc=0
(cd -- "$work" && timeout "$limit" "$ctest" -N -V) >"$work/entries" 2>&1 || rc=$?
if [ "$rc" -ne 0 ]; then
  if [ "$rc" -eq 124 ]; then
    echo "ctest -N -V did not list the entries of $build within $limit s"
  else
    echo "ctest -N -V failed on $build ($rc):"
  fi
  cat "$work/entries"
  exit 1
fi

# One line per entry: its name, its labels, and for an entry that runs one test
# of a Google Test program (the entries gtest_discover_tests makes), the
# program and the test it runs.
awk '
  function tab_free(s) { gsub(/\t/, " ", s); return s }
  /^[0-9]+: Test command: / {
    command = $0
    sub(/^[0-9]+: Test command: /, "", command)
    labels = ""
    next
  }
  /^Labels: / { labels = substr($0, 9); next }
  /^  Test +#[0-9]+: / {
    name = $0
    sub(/^  Test +#[0-9]+: /, "", name)
    program = ""
    test = ""
    at = index(command, " \"--gtest_filter=")
    if (at > 0 && index(command, "\"--gtest_also_run_disabled_tests\"") > 0) {
      program = substr(command, 1, at - 1)
      test = substr(command, at + 17)
      sub(/".*/, "", test)
    }
    printf "%s\t%s\t%s\t%s\n", tab_free(name), tab_free(labels), tab_free(program), tab_free(test)
    command = ""
    labels = ""
  }
' "$work/entries" >"$work/table"

if ! cut -f3 "$work/table" | grep -q .; then
  echo "No entry of $build runs a test of a Google Test program: the names were not checked."
  cat "$work/entries"
  exit 1
fi

# Each program lists its tests twice; a test's full name is its suite's and its
# own, without the comment that follows it (the parameter's printout). A
# listing that takes more than limit seconds fails (status 124).
list_tests() {
  QT_QPA_PLATFORM=offscreen timeout "$limit" "$1" --gtest_list_tests >"$work/raw" || return
  awk '
    /^[^ ]/ { suite = $0; sub(/ +#.*/, "", suite); sub(/\.$/, "", suite); next }
    /^  / { test = $0; sub(/^  /, "", test); sub(/ +#.*/, "", test); print suite "." test }
  ' "$work/raw"
}
: >"$work/problems"
n=0
while IFS= read -r program; do
  n=$((n + 1))
  if ! list_tests "$program" >"$work/listed.$n" 2>"$work/err" || ! list_tests "$program" >"$work/again.$n" 2>>"$work/err"; then
    echo "$program --gtest_list_tests failed, or did not end within $limit s:" >>"$work/problems"
    cat "$work/err" >>"$work/problems"
    continue
  fi
  if ! cmp -s "$work/listed.$n" "$work/again.$n"; then
    echo "$program lists other test names each time it is asked:" >>"$work/problems"
    diff "$work/listed.$n" "$work/again.$n" | head -n 20 >>"$work/problems"
  fi
  # The tests of the entries of this program that it does not list now.
  program="$program" listed="$work/listed.$n" awk -F '\t' '
    BEGIN { while ((getline line < ENVIRON["listed"]) > 0) now[line] = 1 }
    $3 == ENVIRON["program"] && !($4 in now) {
      print $1 ": its test " $4 " is not among those its program lists now (its name changed since the build listed it)"
    }
  ' "$work/table" >>"$work/problems"
done < <(cut -f3 "$work/table" | grep . | sort -u)

# Every name: only letters, digits, "_", "." and "/"; no printout of a
# parameter; no case numbered by its place; an entry of a test named after its
# folder (its label) and the test.
awk -F '\t' '
  {
    name = $1
    if (name ~ /GetParam|TypeParam/) why = "they hold what Google Test prints of a parameter"
    else if (name ~ /-byte object/) why = "they hold the bytes of a parameter"
    else if (name ~ /0x[0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f]/) why = "they hold an address"
    else if (name !~ /^[A-Za-z0-9_.\/]+$/) why = "they hold characters other than letters, digits, \"_\", \".\" and \"/\""
    else if (name ~ /\/[0-9]+$/ || name ~ /\/[0-9]+[.\/]/) why = "a case of a parameterized suite is numbered by its place, not named"
    else if ($4 != "" && name != $2 "." $4) why = "they are not named after their folder (label) and their test"
    else next
    print why "\t" name
  }
' "$work/table" >"$work/wrong"

status=0
if [ -s "$work/problems" ]; then
  echo "Test programs of $build that do not list the same tests as when they were built:"
  head -n 40 "$work/problems"
  status=1
fi
if [ -s "$work/wrong" ]; then
  echo "Entries of $build whose names are not the same in every build, or cannot be read:"
  while IFS= read -r why; do
    echo "- $why ($(grep -c -F -- "$why	" "$work/wrong") entries), such as:"
    grep -F -- "$why	" "$work/wrong" | head -n 5 | cut -f2- | sed 's/^/    /'
  done < <(cut -f1 "$work/wrong" | sort -u)
  status=1
fi
if [ "$status" = 0 ]; then
  echo "$(wc -l <"$work/table") entries checked, $(cut -f3 "$work/table" | grep -c .) of them tests of Google Test programs."
fi
exit "$status"
