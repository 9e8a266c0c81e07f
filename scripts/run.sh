#!/usr/bin/env bash
# Sets up the machine, builds the program alone (not its tests), puts it into the
# workshop's program folder and starts it from there.
#
# The program keeps its archives and settings in the folder of its program file.
# That folder is ~/Kavelto, or the one named by KAVELTO_HOME, never the source
# folder, build/ or a folder inside them: those are cleaned, deleted and made
# again without losing a single card. Each run replaces only the program files
# there (kavelto, kavelto_sound.so, Guida.pdf) and adds what a new installation
# ships where it is missing.
set -euo pipefail

# A relative KAVELTO_HOME names a folder of the one the command was started in,
# as any path typed there does: it is made absolute before the command changes
# to the source folder. The installer refuses a program folder inside the source
# folder (it would go with the next `git clean`), "." typed there included.
home="${KAVELTO_HOME:-$HOME/Kavelto}"
case "$home" in
  /*) ;;
  *) home="$PWD/$home" ;;
esac
home="$(realpath -m -s -- "$home")"

cd "$(dirname "$0")/.."
# A source folder whose path the build tools cannot take is refused first.
scripts/check_source_folder.sh "$PWD" || exit 1

# Runs the installer on the program folder with the options given. It says what
# failed in Italian; CMake's own line before it ("CMake Error at ...") and the
# call stack after it are left out. Each folder goes between single quotes, which
# cmake takes off: it drops the blanks that end a -D value otherwise.
installer() {
  local err
  if ! { err="$(cmake -DBUILD="'$PWD/build'" -DDATA="'$PWD/data'" -DDST="'$home'" "$@" \
                  -P scripts/install_program.cmake 2>&1 1>&3 3>&-)"; } 3>&1; then
    printf '%s\n' "$err" | sed -e '/^CMake Error at /d' -e '/^Call Stack /,/^$/d' -e 's/^  //' >&2
    echo "Kavelto: il programma non è stato avviato." >&2
    exit 1
  fi
  if [ -n "$err" ]; then printf '%s\n' "$err" >&2; fi
}

echo "Kavelto: controllo dei pacchetti necessari..."
./scripts/setup.sh

# A folder that cannot be the program folder (one inside the source folder or
# inside build/) is refused before the build, not minutes after it.
installer -DCHECK_ONLY=ON

echo "Kavelto: compilazione del programma in build/ (la prima volta richiede qualche minuto)..."
./scripts/configure.sh
cmake --build build --target kavelto -j "$(nproc)"

echo "Kavelto: aggiornamento del programma nella cartella $home (archivi e impostazioni restano come sono)..."
installer

echo "Kavelto: avvio del programma."
exec "$home/kavelto"
