#!/usr/bin/env bash
# The compiler launcher of the build in a clone whose folder name the build
# tools take (source_folder_build_check.cmake):
#
#   source_folder_compile.sh COMPILER ARGUMENTS...
#
# What such a name can break is how a rule hands the folder's paths to the
# compiler, not what the compiler makes of the code. So a source of the
# program's two libraries (kavelto_core, kavelto_ui), or of the tests' own
# library and the alert-sound tests (with their precompiled headers), whose
# object the build folder REUSE_OBJECTS holds (the suite's own build folder,
# made from the same sources) is not compiled: the command make hands over is
# checked to name every path whole (the source, each folder of headers, the
# precompiled header, the folders of the object and of its dependency file:
# each is there), and the object is taken from REUSE_OBJECTS (at the same
# place below it as below CLONE_BUILD, the clone's build folder). The sources
# COMPILED_SOURCES names (paths from the source folder, separated by blanks),
# and every other compile (the two libraries' precompiled headers and moc
# output, the resources, the installer), run as handed over. Without
# REUSE_OBJECTS and CLONE_BUILD, or without the object there, the source is
# compiled.
set -u
object=""
source=""
arguments=("$@")
for ((i = 1; i + 1 < ${#arguments[@]}; i++)); do
  case "${arguments[i]}" in
    -o) object="${arguments[i + 1]}" ;;
    -c) source="${arguments[i + 1]}" ;;
  esac
done
# The object's place below the clone's build folder (make runs a target's
# rules in the target's own folder of it).
reuse="${REUSE_OBJECTS:-}"
clone_build="${CLONE_BUILD:-}"
if [ -z "$reuse" ] || [ -z "$clone_build" ]; then exec "$@"; fi
case "$PWD/" in
  "$clone_build"/) place="$object" ;;
  "$clone_build"/*) place="${PWD#"$clone_build"/}/$object" ;;
  *) exec "$@" ;;
esac
case "$place" in
  CMakeFiles/kavelto_core.dir/src/*.o | CMakeFiles/kavelto_ui.dir/src/*.o) ;;
  tests/CMakeFiles/kavelto_test_main.dir/*.o | tests/CMakeFiles/kavelto_test_main.dir/cmake_pch.hxx.gch) ;;
  tests/CMakeFiles/test_schedule_form.dir/*.o | tests/CMakeFiles/test_schedule_form.dir/cmake_pch.hxx.gch) ;;
  *) exec "$@" ;;
esac
if [ ! -f "$reuse/$place" ]; then exec "$@"; fi
for compiled in ${COMPILED_SOURCES:-}; do
  case "$source" in */"$compiled") exec "$@" ;; esac
done

# The command as make handed it over names every path whole: the source, each
# folder of headers and the precompiled header's (all exist), and the folders
# of the object and of its dependency file; and it holds no word that is not
# an option or an option's value. (A path that a rule broke apart on a blank,
# or whose quotes the shell read, names nothing that exists, and leaves its
# other pieces as words of their own.)
missing=""
for ((i = 1; i < ${#arguments[@]}; i++)); do
  argument="${arguments[i]}"
  next="${arguments[i + 1]:-}"
  case "$argument" in
    -I | -isystem | -iquote) [ -d "$next" ] || missing="$missing $next"; i=$((i + 1)) ;;
    -I?*) [ -d "${argument#-I}" ] || missing="$missing ${argument#-I}" ;;
    -include | -c) [ -f "$next" ] || missing="$missing $next"; i=$((i + 1)) ;;
    -o | -MF)
      case "$next" in */*) [ -d "${next%/*}" ] || missing="$missing $next" ;; esac
      i=$((i + 1)) ;;
    -MT | -MQ | -x | -D | -U) i=$((i + 1)) ;;
    -*) ;;
    *) missing="$missing $argument" ;;
  esac
done
if [ -n "$missing" ]; then
  echo "source_folder_compile.sh: the command names what is not there, or holds words of no option:$missing" >&2
  echo "  $*" >&2
  exit 1
fi
cp -- "$reuse/$place" "$object"
