#!/usr/bin/env bash
# Refuses a source folder (the clone) whose path the build tools cannot take,
# before anything is set up, configured or built: the run command and the test
# command call it first. It says in Italian which character, in which folder's
# name, stops the build, and ends with status 1; a path the tools take passes in
# silence.
#
#   scripts/check_source_folder.sh <source folder>
#
# The path is checked as typed (the tools are given that one) and as it is on
# the disk, links resolved. What the tools cannot take (CMake 3.25, make, Qt's
# rcc and moc), each tried by building a small Qt project there:
#   '"' ';' '\'   CMake's own files and lists (its compiler checks fail first);
#   '#' '<' '>'   CMake refuses any file made by a build rule, and every Qt
#                 class makes one (moc) in build/;
#   ':' '|' a tab make reads them as its own in a rule (a target, an
#                 order-only dependency, a separator), where CMake leaves them;
#   "$(", "${"    a variable as make or CMake writes it, "$" then "(", or "$"
#                 then "{" after letters, digits or "/_.+-" ("$ENV{"): CMake
#                 leaves it to be read as one (a lone "$" builds);
#   a line break  (LF or CR) ends a line of CMake's files and of rcc's output;
#   "[" and "]"   CMake reads a "[" as opening a group, up to a "]", inside
#                 which its lists do not split: a path with more of one than of
#                 the other;
#   bytes that are not UTF-8 text, which CMake's files for moc cannot hold.
# Every other character builds (tests/source_folder_build_check.cmake). Ninja
# would take ":" and a tab, but it reads the compiler's list of a source's
# headers wrongly when the path holds "&", an apostrophe, "*", "?" and others,
# and then compiles everything again at every build.
set -euo pipefail
export LC_ALL=C

# Says what is refused in `path` ($1), if anything, and returns 1.
refuse_path() {
  local path="$1" rest folder part char i what=""
  local refused=$'"#;:<>\\|\t\n\r'

  # The first character refused on its own, and the folder whose name holds it.
  rest="${path#/}"
  folder=""
  while [ -z "$what" ]; do
    part="${rest%%/*}"
    folder="$folder/$part"
    for ((i = 0; i < ${#part}; i++)); do
      char="${part:i:1}"
      if [ "$char" = '$' ] && [[ ${path:${#folder}-${#part}+i+1} =~ ^(\(|[A-Za-z0-9/_.+-]*\{) ]]; then
        what="il carattere \"\$\" seguito da \"${BASH_REMATCH[0]}\""
        break
      fi
      case "$refused" in
        *"$char"*)
          case "$char" in
            $'\n') what="un a capo" ;;
            $'\r') what="un ritorno carrello (CR)" ;;
            $'\t') what="una tabulazione" ;;
            *) what="il carattere \"$char\"" ;;
          esac
          break ;;
      esac
    done
    case "$rest" in */*) rest="${rest#*/}" ;; *) break ;; esac
  done

  # Brackets that do not pair over the whole path (CMake only counts them, so
  # "] [" passes): the first "[" that no "]" after it closes when there are more
  # of those, the first "]" that no "[" before it opens otherwise.
  if [ -z "$what" ]; then
    local opens=() closes=() at=""
    for ((i = 0; i < ${#path}; i++)); do
      case "${path:i:1}" in
        "[") opens+=("$i") ;;
        "]") if [ ${#opens[@]} -gt 0 ]; then unset 'opens[-1]'; else closes+=("$i"); fi ;;
      esac
    done
    if [ ${#opens[@]} -gt ${#closes[@]} ]; then
      at="${opens[0]}"
      what="una parentesi \"[\" senza la sua \"]\""
    elif [ ${#closes[@]} -gt ${#opens[@]} ]; then
      at="${closes[0]}"
      what="una parentesi \"]\" senza la sua \"[\""
    fi
    if [ -n "$at" ]; then
      part="${path:at}"
      folder="${path:0:at}${part%%/*}"
    fi
  fi

  # Bytes that are not UTF-8 text.
  if [ -z "$what" ] && [[ $path == *[$'\x80'-$'\xff']* ]] \
     && ! printf '%s' "$path" | LC_ALL=C.UTF-8 grep -qax '.*'; then
    rest="${path#/}"
    folder=""
    while :; do
      part="${rest%%/*}"
      folder="$folder/$part"
      if ! printf '%s' "$part" | LC_ALL=C.UTF-8 grep -qax '.*'; then break; fi
      case "$rest" in */*) rest="${rest#*/}" ;; *) break ;; esac
    done
    what="un carattere che non è testo UTF-8"
  fi

  [ -n "$what" ] || return 0
  echo "Kavelto: il nome della cartella $folder contiene $what:" >&2
  echo "gli strumenti di compilazione (CMake, make) non lo accettano nel percorso dei sorgenti" >&2
  echo "$2, e il programma non si può compilare lì." >&2
  echo "Rinominare la cartella $folder o spostare altrove la cartella dei sorgenti:" >&2
  echo "il percorso dei sorgenti non può contenere i caratteri \" # ; : < > \\ |, una tabulazione," >&2
  echo "un a capo, un ritorno carrello, un \"\$\" seguito da \"(\" o da \"{\" (anche dopo lettere, cifre" >&2
  echo "e / _ . + -), più \"[\" che \"]\" o più \"]\" che \"[\", né caratteri che non sono testo UTF-8;" >&2
  echo "tutti gli altri, spazi compresi, vanno bene." >&2
  return 1
}

source_folder="$1"
refuse_path "$source_folder" "$source_folder" || exit 1
physical="$(cd -- "$source_folder" && pwd -P)"
if [ "$physical" != "$source_folder" ]; then
  refuse_path "$physical" "$source_folder (cioè $physical)" || exit 1
fi
exit 0
