#!/usr/bin/env bash
# The compiler launcher of the build in a clone whose folder name the build
# tools take (source_folder_build_check.cmake):
#
#   source_folder_compile.sh COMPILER ARGUMENTS...
#
# What such a name can break is how a rule hands the folder's paths to the
# compiler, not what the compiler makes of the code: so a source of the
# program's two libraries (kavelto_core, kavelto_ui) whose object the build
# folder REUSE_OBJECTS holds (the suite's own build folder, made from the same
# sources) is preprocessed by the command make hands over, not compiled: every
# path of it is used (the source, each folder of headers, the precompiled
# header's), and the dependency file is the compiler's own; the object is then
# taken from REUSE_OBJECTS. The sources COMPILED_SOURCES names (paths from the
# source folder, separated by blanks), and every other compile, run as handed
# over. Without REUSE_OBJECTS, or without the object there, the source is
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
case "$object" in
  CMakeFiles/kavelto_core.dir/src/*.o | CMakeFiles/kavelto_ui.dir/src/*.o) ;;
  *) exec "$@" ;;
esac
reuse="${REUSE_OBJECTS:-}"
if [ -z "$reuse" ] || [ ! -f "$reuse/$object" ]; then exec "$@"; fi
for compiled in ${COMPILED_SOURCES:-}; do
  case "$source" in */"$compiled") exec "$@" ;; esac
done

# The same command, stopped after the preprocessor.
preprocess=()
for ((i = 0; i < ${#arguments[@]}; i++)); do
  if [ "${arguments[i]}" = -o ]; then
    preprocess+=(-E -o /dev/null)
    i=$((i + 1))
  else
    preprocess+=("${arguments[i]}")
  fi
done
"${preprocess[@]}" || exit
cp -- "$reuse/$object" "$object"
