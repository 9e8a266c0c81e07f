#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Kavelto need.
# apt-get runs only when something is missing.
set -euo pipefail

# Qt 6.4's media player plays through GStreamer: plugins-base gives its
# decoding pipeline and the ALSA output, plugins-good the MP3 decoder (mpg123)
# and the PulseAudio output, so the schedule's alert "Avviso.mp3" is heard.
# Xvfb is the X server that the test command starts for the tests that need
# one (the selection a middle click pastes); qt6-qpa-plugins gives Qt's X11
# platform they run on.
# The print templates name Arial and Courier New: fonts-liberation2 gives their
# metric-compatible Liberation Sans and Liberation Mono (DejaVu is the fallback).
PACKAGES=(
  build-essential cmake pkg-config lld
  qt6-base-dev qt6-base-dev-tools qt6-charts-dev qt6-multimedia-dev
  libqt6opengl6-dev libqt6svg6 qt6-qpa-plugins libgl-dev
  libsodium-dev zlib1g-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libxml2-utils poppler-utils iso-codes
  fonts-dejavu-core fonts-liberation2 qt6-translations-l10n
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  xvfb
)

# Commands that change the system run as root: directly when this script is run
# as root, through sudo otherwise.
as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  else
    sudo env DEBIAN_FRONTEND="${DEBIAN_FRONTEND:-}" "$@"
  fi
}

# Without root and without sudo nothing can be installed: before anything is
# announced as being done, the script says what is missing ($1) and, for what
# it takes ($2), what to do, naming itself by its full path: the advice is
# typed in whatever folder the user is in, and the run command starts this
# script from the source folder.
need_root() {
  if [ "$(id -u)" -eq 0 ] || command -v sudo >/dev/null 2>&1; then
    return 0
  fi
  local self command
  self="$(cd "$(dirname "$0")" && pwd)/$(basename "$0")"
  # Quoted for the shell that su starts, then for the one the advice is typed in.
  command="$(printf '%q' "$self")"
  command="${command//\'/\'\\\'\'}"
  echo "Kavelto: su questo computer $1." >&2
  echo "Kavelto: per $2 servono i privilegi di amministratore," >&2
  echo "ma il comando sudo non è presente su questo computer. Eseguire lo script come" >&2
  echo "amministratore (per esempio: su -c '$command') oppure installare sudo (come amministratore:" >&2
  echo "apt-get install sudo, poi aggiungere il proprio utente al gruppo sudo) e riprovare." >&2
  exit 1
}

# One question to the package database for all of them (it runs at every start
# of the run command): a package it does not know, or knows but has not
# installed, is missing.
installed="$(dpkg-query -W -f='${Package}\t${Status}\n' "${PACKAGES[@]}" 2>/dev/null || true)"
missing=()
for p in "${PACKAGES[@]}"; do
  if [[ $'\n'"$installed"$'\n' != *$'\n'"$p"$'\t'"install ok installed"$'\n'* ]]; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  need_root "mancano i pacchetti ${missing[*]}" "installarli"
  echo "Installazione pacchetti mancanti: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  as_root apt-get update -q
  as_root apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The number tests also run under an Italian (comma-decimal) locale: generate it
# when the machine lacks it.
if ! locale -a 2>/dev/null | grep -qiE '^it_IT\.utf-?8$'; then
  need_root "manca la localizzazione it_IT.UTF-8" "generarla"
  echo "Generazione della localizzazione it_IT.UTF-8"
  if ! dpkg-query -W -f='${Status}' locales 2>/dev/null | grep -q "install ok installed"; then
    export DEBIAN_FRONTEND=noninteractive
    as_root apt-get update -q
    as_root apt-get install -y -q --no-install-recommends locales
  fi
  if grep -qE '^[# ]*it_IT\.UTF-8 UTF-8' /etc/locale.gen; then
    as_root sed -i -E 's/^[# ]*(it_IT\.UTF-8 UTF-8)/\1/' /etc/locale.gen
  else
    echo "it_IT.UTF-8 UTF-8" | as_root tee -a /etc/locale.gen >/dev/null
  fi
  as_root locale-gen
fi
