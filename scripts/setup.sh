#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Kavelto need.
# apt-get runs only when something is missing.
set -euo pipefail

# Qt 6.4's media player plays through GStreamer: plugins-base gives its
# decoding pipeline and the ALSA output, plugins-good the MP3 decoder (mpg123)
# and the PulseAudio output, so the schedule's alert "Avviso.mp3" is heard.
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
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installazione pacchetti mancanti: ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The number tests also run under an Italian (comma-decimal) locale: generate it
# when the machine lacks it.
if ! locale -a 2>/dev/null | grep -qiE '^it_IT\.utf-?8$'; then
  echo "Generazione della localizzazione it_IT.UTF-8"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  if ! dpkg-query -W -f='${Status}' locales 2>/dev/null | grep -q "install ok installed"; then
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get update -q
    $SUDO apt-get install -y -q --no-install-recommends locales
  fi
  if grep -qE '^[# ]*it_IT\.UTF-8 UTF-8' /etc/locale.gen; then
    $SUDO sed -i -E 's/^[# ]*(it_IT\.UTF-8 UTF-8)/\1/' /etc/locale.gen
  else
    echo "it_IT.UTF-8 UTF-8" | $SUDO tee -a /etc/locale.gen >/dev/null
  fi
  $SUDO locale-gen
fi
