#!/usr/bin/env bash
# Sets up the machine, builds the program alone (not its tests), puts it into the
# workshop's program folder and starts it from there.
#
# The program keeps its archives and settings in the folder of its program file.
# That folder is ~/Kavelto, or the one named by KAVELTO_HOME, never build/: the
# build folder can be deleted and made again without losing a single card. Each
# run replaces only the program files there (kavelto, kavelto_sound.so,
# Guida.pdf) and adds what a new installation ships where it is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

home="${KAVELTO_HOME:-$HOME/Kavelto}"

echo "Kavelto: controllo dei pacchetti necessari..."
./scripts/setup.sh

echo "Kavelto: compilazione del programma in build/ (la prima volta richiede qualche minuto)..."
./scripts/configure.sh
cmake --build build --target kavelto -j "$(nproc)"

echo "Kavelto: aggiornamento del programma nella cartella $home (archivi e impostazioni restano come sono)..."
cmake -DBUILD="$PWD/build" -DDATA="$PWD/data" -DDST="$home" -P scripts/install_program.cmake

echo "Kavelto: avvio del programma."
exec "$home/kavelto"
