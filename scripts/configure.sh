#!/usr/bin/env bash
# Configures build/ with the one set of options that both the run command and the
# test command use, so that either can follow the other without recompiling.
# Line tables only (-g1): stacks keep their file and line, and the build takes a
# third less.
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
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" > /dev/null
