#!/usr/bin/env bash
# The install's sources say where each of their parts is, and say it right:
# each file of src/core/install begins with what it holds (a comment; in a
# header, one before its namespace, after its includes), and each section of
# install_job.h, which ends its heading with the file it is written in
# ("(update.cpp)"), declares only member functions of Installer that this
# file defines, and every one of them. A member function written inline in
# the header is in no file, and is named too, but for an overload that hands
# its call to one its section's file defines.
#
#   install_layout_check.sh SOURCE
#
# Each fault is printed, one to a line; the status is 1 when there is one. It
# reads the source folder alone, and takes seconds.
set -u
dir="$1/src/core/install"
rc=0

for f in "$dir"/*.cpp; do
  case "$(head -n 1 -- "$f")" in
    //*) ;;
    *) echo "$(basename -- "$f"): does not begin with a comment saying what it holds"; rc=1 ;;
  esac
done
for f in "$dir"/*.h; do
  if ! awk '/^\/\// { found = 1; exit } /^namespace/ { exit } END { exit !found }' "$f"; then
    echo "$(basename -- "$f"): says nothing of what it holds before its namespace"
    rc=1
  fi
done

# The member functions declared in each section, as "file name" lines: a
# declaration is a line of the class's body, four spaces in, that is no
# comment and opens a parameter list; the name is the word before it. Before
# the first section (the public part), a declaration's own comment names its
# file.
declared="$(awk '
  /^class Installer / { inClass = 1; next }
  !inClass { next }
  /^};/ { exit }
  /^    \/\/ ----/ { heading = 1; file = ""; text = ""; sections = 1 }
  !sections && /^    \/\// { if (match($0, /\([a-z_]+\.cpp\)/)) file = substr($0, RSTART + 1, RLENGTH - 2) }
  heading && /^    \/\// { text = text " " $0; if (match(text, /\([a-z_]+\.cpp\)/)) { file = substr(text, RSTART + 1, RLENGTH - 2); heading = 0 }; next }
  /^    \/\// || /^     / || /^    (struct|explicit) / { next }
  /^    [^ ].*\(/ {
    line = $0; sub(/\(.*/, "", line)
    if (line ~ /[;=\/]/) next
    n = split(line, w, /[ *&]+/); name = w[n]
    inline = ($0 ~ /\) (const )?\{/) ? "inline" : ""
    print (file == "" ? "-" : file), name, inline
  }' "$dir/install_job.h")"

while read -r file name inline; do
  [ "$name" = "Installer" ] && continue  # the constructor, inline by design
  # (An overload written inline may hand its call to one its file defines.)
  if [ -n "$inline" ] && ! grep -q "Installer::$name(" "$dir/$file" 2>/dev/null; then
    echo "install_job.h: $name is written inline in the header, in no file's section"
    rc=1
    continue
  fi
  if [ "$file" = "-" ]; then
    defs="$(grep -l "Installer::$name(" "$dir"/*.cpp | xargs -r -n 1 basename | tr '\n' ' ')"
    echo "install_job.h: $name is declared outside any section (defined in: ${defs:-none})"
    rc=1
    continue
  fi
  if [ -z "$inline" ] && ! grep -q "Installer::$name(" "$dir/$file"; then
    defs="$(grep -l "Installer::$name(" "$dir"/*.cpp | xargs -r -n 1 basename | tr '\n' ' ')"
    echo "install_job.h: $name is in the section of $file, but is defined in: ${defs:-none}"
    rc=1
  fi
done <<<"$declared"

# And every member function a file defines is declared in that file's section.
for f in "$dir"/*.cpp; do
  base="$(basename -- "$f")"
  for name in $(grep -o 'Installer::[A-Za-z_]*(' "$f" | sed 's/Installer::\(.*\)(/\1/' | sort -u); do
    if ! grep -q "^$base $name\( \|$\)" <<<"$declared"; then
      echo "$base: defines Installer::$name, which install_job.h does not declare in its section"
      rc=1
    fi
  done
done
exit "$rc"
