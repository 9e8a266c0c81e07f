#!/usr/bin/env bash
# Formats the C++ sources and headers (.cpp, .h) of src/, tests/, bench/ and
# tools/ by the rules of .clang-format, with the clang-format of Debian 12
# (clang-format 14, which scripts/setup.sh installs; another version may lay
# out some lines otherwise).
#
#   ./scripts/format.sh           rewrites each file that differs from the rules,
#                                 naming it, and no other
#   ./scripts/format.sh --check   changes nothing: names each file that differs,
#                                 with the command that formats it, and ends with
#                                 status 1 when there is one (the test command
#                                 runs it: the CTest entry "format")
#
# The files are those found in the four folders when the command runs, not a
# list that git keeps: a source folder copied without .git is checked as a
# clone is, and a new file before it is committed. The files are formatted in a
# few runs of clang-format, not one run each: the check takes seconds.
set -euo pipefail
# Started through a link to this file, the command works in the source folder
# the link leads to (as scripts/build.sh does).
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

check=0
case "${1:-}" in
  "") ;;
  --check) check=1 ;;
  *) echo "Uso: $0 [--check]" >&2; exit 2 ;;
esac

if ! command -v clang-format >/dev/null 2>&1; then
  echo "Kavelto: il comando clang-format non è presente su questo computer: lo installa" \
       "$(printf '%q' "$PWD")/scripts/setup.sh (pacchetto clang-format)." >&2
  exit 1
fi
version="$(clang-format --version)"

files=()
while IFS= read -r -d '' f; do files+=("$f"); done \
  < <(find src tests bench tools -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | LC_ALL=C sort -z)
if [ ${#files[@]} -eq 0 ]; then
  echo "Kavelto: nessun file .cpp o .h in src/, tests/, bench/ e tools/ di $PWD." >&2
  exit 1
fi

# The files that differ from the rules, in their order, into `differing`: a
# copy of each, beside a copy of .clang-format, is formatted (a few runs of
# clang-format for all of them), then compared with its original byte for
# byte. Each step is judged by its status alone, never by what a tool says: a
# failure (a file that cannot be read or copied, a .clang-format that
# clang-format cannot take) ends the command, with the tool's own messages.
copy="$(mktemp -d)"
trap 'rm -rf -- "$copy"' EXIT
failed() {
  echo "Kavelto: $1 (stato $2): i messaggi qui sopra dicono perché." >&2
  exit 1
}
rc=0
# The rules are read once first: rules that clang-format cannot take are told
# once, by the file's own name, not once for each copy.
clang-format --dump-config >/dev/null || rc=$?
[ "$rc" -eq 0 ] || failed "clang-format ($version) non accetta le regole del file $(printf '%q' "$PWD")/.clang-format" "$rc"
cp -- .clang-format "$copy/" || rc=$?
[ "$rc" -eq 0 ] || failed "impossibile copiare .clang-format in $copy" "$rc"
printf '%s\0' "${files[@]}" | xargs -0 cp --parents -t "$copy" -- || rc=$?
[ "$rc" -eq 0 ] || failed "impossibile copiare i file C++ in $copy" "$rc"
(cd -- "$copy" && printf '%s\0' "${files[@]}" | xargs -0 clang-format -i --) || rc=$?
[ "$rc" -eq 0 ] || failed "clang-format ($version) non è riuscito a formattare le copie dei file" "$rc"
differing=()
for f in "${files[@]}"; do
  rc=0
  cmp -s -- "$f" "$copy/$f" || rc=$?
  case "$rc" in
    0) ;;
    1) differing+=("$f") ;;
    *) failed "impossibile confrontare $(printf '%q' "$f") con la sua copia formattata" "$rc" ;;
  esac
done

where="$(printf '%q' "$PWD")"
if [ "$check" = 1 ]; then
  if [ ${#differing[@]} -eq 0 ]; then
    echo "I ${#files[@]} file C++ di src/, tests/, bench/ e tools/ seguono le regole di .clang-format ($version)."
    exit 0
  fi
  echo "Kavelto: ${#differing[@]} dei ${#files[@]} file C++ di src/, tests/, bench/ e tools/ non seguono le regole di .clang-format ($version):"
  printf '  %s\n' "${differing[@]}"
  echo "Kavelto: li formatta tutti il comando $where/scripts/format.sh"
  echo "(un file solo: cd $where && clang-format -i $(printf '%q' "${differing[0]}"))."
  exit 1
fi

if [ ${#differing[@]} -eq 0 ]; then
  echo "I ${#files[@]} file C++ di src/, tests/, bench/ e tools/ seguono già le regole di .clang-format: nessun file è stato cambiato."
  exit 0
fi
rc=0
clang-format -i -- "${differing[@]}" || rc=$?
[ "$rc" -eq 0 ] || failed "clang-format ($version) non è riuscito a formattare i file" "$rc"
echo "Formattati secondo .clang-format ($version) ${#differing[@]} dei ${#files[@]} file C++ di src/, tests/, bench/ e tools/:"
printf '  %s\n' "${differing[@]}"
