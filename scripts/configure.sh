#!/usr/bin/env bash
# Configures build/ with the one set of options that both the run command and the
# test command use, so that either can follow the other without recompiling.
# Line tables only (-g1): stacks keep their file and line, and the build takes a
# third less.
#
#   scripts/configure.sh                          build/, with those options
#   scripts/configure.sh <folder> <option>...     another build folder, with its own
#                                                 options (the test command's build-asan/)
#
# The build files are Ninja's: Ninja takes a source folder whose name holds ":"
# or a tab, which make cannot. A build folder that an earlier version configured
# for make is configured again for Ninja (CMake keeps a folder to the generator
# it was made with): its cache and CMake's own folder go, and everything else
# there stays, the archives an earlier version kept in build/ among them. The
# first build after that compiles everything once.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -eq 0 ]; then
  set -- build -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"
fi
dir="$1"
shift
if [ -f "$dir/CMakeCache.txt" ] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$dir/CMakeCache.txt"; then
  rm -rf -- "$dir/CMakeCache.txt" "$dir/CMakeFiles"
fi
cmake -S . -B "$dir" -G Ninja "$@" > /dev/null
