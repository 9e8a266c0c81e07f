#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Kavelto need.
# apt-get runs only when something is missing.
set -euo pipefail

# Qt 6.4's media player plays through GStreamer: plugins-base gives its
# decoding pipeline and the ALSA output, plugins-good the MP3 decoder (mpg123)
# and the PulseAudio output, so the schedule's alert "Avviso.mp3" is heard.
# Xvfb is the X server that the test command starts for the tests that need
# one (the selection a middle click pastes); qt6-qpa-plugins gives Qt's X11
# platform they run on. x11-utils gives xdpyinfo, with which the run command
# makes sure that the display it is started on answers, before the build.
# The print templates name Arial and Courier New: fonts-liberation2 gives their
# metric-compatible Liberation Sans and Liberation Mono (DejaVu is the fallback).
# clang-format (Debian 12's, version 14) is the formatter whose rules
# .clang-format sets: the test command checks every C++ file against them
# (scripts/format.sh --check).
PACKAGES=(
  build-essential cmake pkg-config lld
  qt6-base-dev qt6-base-dev-tools qt6-charts-dev qt6-multimedia-dev
  libqt6opengl6-dev libqt6svg6 qt6-qpa-plugins libgl-dev
  libsodium-dev zlib1g-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libxml2-utils poppler-utils iso-codes
  fonts-dejavu-core fonts-liberation2 qt6-translations-l10n
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  xvfb x11-utils
  clang-format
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

# The locks of the package system, which one program at a time holds while it
# installs or updates packages: dpkg's (the "frontend" lock that apt-get takes,
# and the database's own), those of apt's package lists and of its downloads.
# The system's own update often runs just after the desktop starts, and a
# package missing here would be asked for while it holds them: the setup then
# waits for them, saying so, for as long as apt is set to wait
# (DPkg::Lock::Timeout) or else ten minutes. apt-get waits of its own for dpkg's
# locks only, not for those of the lists that `apt-get update` takes. Where
# they are, apt's own settings say.
package_locks=()
lock_wait=600
read_package_settings() {
  local lists="" archives="" status="" timeout=""
  eval "$(apt-config shell lists Dir::State::lists/d archives Dir::Cache::archives/d \
                             status Dir::State::status/f timeout DPkg::Lock::Timeout 2>/dev/null)"
  local admin="${status%/*}"
  package_locks=("${admin:-/var/lib/dpkg}/lock-frontend" "${admin:-/var/lib/dpkg}/lock"
                 "${lists:-/var/lib/apt/lists/}lock" "${archives:-/var/cache/apt/archives/}lock")
  if [[ "$timeout" =~ ^[0-9]+$ ]] && [ "$timeout" -gt 0 ]; then lock_wait="$timeout"; fi
}

# The process that holds one of the package system's locks, into `holder`
# ("PID" and the lock file, tab-separated; no process number where the system
# gives none); none: it returns 1.
# The system is asked about each lock file itself, as apt and dpkg ask it when
# they cannot take a lock (fcntl's F_GETLK, on the kind of lock they take):
# whether a write lock on the whole file would be refused, and to which
# process. Any lock another program holds on the file refuses it, a read lock
# as a write lock: apt and dpkg take no read locks, but a program that holds
# one keeps apt-get from taking its own all the same. The question takes
# nothing: apt and dpkg take and let go of their locks meanwhile as ever. (The
# system's table of all locks, /proc/locks, is read in parts: while other
# programs take and let go of locks, as a desktop's do all the time, a line
# moves between two parts and is never read, the line of a lock held
# throughout among them.) The lock files are root's alone: the
# question is asked as root, in Perl (perl-base is on every Debian system; a
# compiler may not be there yet). A lock file that is missing is held by none;
# one that cannot be asked about ends the setup, saying why: a lock that may be
# held is never taken for free.
#
# The answer is one line: "free"; "held", the file's number in the list and
# the process number (-1 for an "open file description" lock, whose process
# the system does not give); or "error", the file's number and the cause.
# (struct flock: two shorts, the start and the length as wide as off_t, then a
# pid_t, each field where the system aligns it.)
package_lock_question='
use strict;
use warnings;
use Config;
use Fcntl qw(:DEFAULT :seek);
# The cause of the last failure, in the language of the user (POSIX, read
# only then: it is the longest to load).
sub error_text {
  my $error = $! + 0;
  require POSIX;
  return POSIX::strerror($error);
}
my $off = $Config{lseeksize};
my $align = $Config{alignbytes} < $off ? $Config{alignbytes} : $off;
my $layout = "s s x!$align x" . (2 * $off) . " i x!$align";
my $n = 0;
for my $file (@ARGV) {
  $n++;
  my $fh;
  if (!sysopen($fh, $file, O_RDONLY | O_NONBLOCK | O_NOCTTY)) {
    next if $!{ENOENT};
    print "error\t$n\t", error_text(), "\n";
    exit 0;
  }
  my $lock = pack($layout, F_WRLCK, SEEK_SET, 0);
  if (!fcntl($fh, F_GETLK, $lock)) {
    print "error\t$n\t", error_text(), "\n";
    exit 0;
  }
  my ($type, $whence, $pid) = unpack($layout, $lock);
  if ($type != F_UNLCK) {
    print "held\t$n\t$pid\n";
    exit 0;
  }
}
print "free\n";
'
package_lock_holder() {
  local answer="" rc=0 kind at about file
  holder=""
  answer="$(as_root perl -e "$package_lock_question" -- "${package_locks[@]}")" || rc=$?
  IFS=$'\t' read -r kind at about <<< "$answer"
  if [[ "$at" =~ ^[1-9][0-9]*$ ]] && [ "$at" -le ${#package_locks[@]} ]; then
    file="${package_locks[at - 1]}"
  fi
  if [ "$rc" -eq 0 ] && [ "$kind" = free ]; then
    return 1
  elif [ "$rc" -eq 0 ] && [ "$kind" = held ] && [ -n "${file:-}" ]; then
    holder="$about"$'\t'"$file"
    return 0
  fi
  if [ "$rc" -eq 0 ] && [ "$kind" = error ] && [ -n "${file:-}" ]; then
    echo "Kavelto: impossibile sapere se un altro programma sta installando o aggiornando i pacchetti del sistema: il suo file di blocco $file non si può esaminare ($about). I pacchetti mancanti non sono stati installati." >&2
    echo "Kavelto: controllare quel file (come amministratore, per esempio con il comando ls -l $(printf '%q' "$file")), poi avviare di nuovo." >&2
  else
    echo "Kavelto: impossibile sapere se un altro programma sta installando o aggiornando i pacchetti del sistema: la domanda al sistema, come amministratore, non ha avuto risposta (stato $rc); i messaggi qui sopra dicono perché. I pacchetti mancanti non sono stati installati." >&2
    echo "Kavelto: risolvere quanto vi è indicato, poi avviare di nuovo." >&2
  fi
  exit 1
}

# "10 minuti", "1 minuto", "45 secondi".
duration() {
  if [ $(( $1 % 60 )) -eq 0 ]; then
    if [ "$1" -eq 60 ]; then echo "1 minuto"; else echo "$(( $1 / 60 )) minuti"; fi
  else
    echo "$1 secondi"
  fi
}

# The holder that package_lock_holder found, in Italian, into `holder_pid`
# (none for a lock that no process number is given for) and `holder_named`.
name_holder() {
  holder_pid="${holder%%$'\t'*}"
  holder_file="${holder#*$'\t'}"
  if [[ "$holder_pid" =~ ^[1-9][0-9]*$ ]]; then
    holder_named="il processo $holder_pid ($(cat "/proc/$holder_pid/comm" 2>/dev/null || echo '?'))"
  else
    holder_pid=""
    holder_named="un altro programma"
  fi
}

# Waits, within the limit (one for the whole setup, from the first wait), until
# no other program holds a lock of the package system, saying so; ends the
# setup when one still holds it at the limit, saying what to do.
lock_deadline=""
wait_for_package_locks() {
  package_lock_holder || return 0
  name_holder
  if [ -z "$lock_deadline" ]; then lock_deadline=$(( SECONDS + lock_wait )); fi
  echo "Kavelto: $holder_named sta installando o aggiornando i pacchetti del sistema, come fa l'aggiornamento automatico poco dopo l'accensione del computer; attendo che finisca (al massimo $(duration "$lock_wait") in tutto)..."
  while package_lock_holder; do
    if [ "$SECONDS" -ge "$lock_deadline" ]; then
      name_holder
      echo "Kavelto: dopo $(duration "$lock_wait") di attesa $holder_named tiene ancora il blocco del sistema dei pacchetti ($holder_file): i pacchetti mancanti non sono stati installati." >&2
      echo "Kavelto: attendere che l'installazione o l'aggiornamento in corso finisca${holder_pid:+ (il comando ps -p $holder_pid mostra se è ancora in corso)}, poi avviare di nuovo. Non interromperlo e non eliminare il file di blocco: un'installazione interrotta a metà può danneggiare il sistema." >&2
      exit 1
    fi
    sleep 1
  done
  echo "Kavelto: il sistema dei pacchetti è libero: si prosegue."
}

# Runs apt-get (as root) with the options given, once no other program holds
# the package system's locks; `what` names the step. A lock that another
# program took meanwhile (apt-get failed, and the lock is held now) is waited
# for in the same way, within the same limit; any other failure ends the
# setup, saying which step failed, with apt-get's status (its messages, above,
# say why) and what to do.
apt_step() {
  local what="$1" rc left
  shift
  while :; do
    wait_for_package_locks
    left="$lock_wait"
    if [ -n "$lock_deadline" ]; then left=$(( lock_deadline > SECONDS ? lock_deadline - SECONDS : 1 )); fi
    rc=0
    as_root apt-get -o DPkg::Lock::Timeout="$left" "$@" || rc=$?
    [ "$rc" -ne 0 ] || return 0
    if [ "$rc" -le 128 ] && package_lock_holder; then continue; fi
    echo "Kavelto: apt-get non è riuscito a completare $what ed è terminato con lo stato $rc; i suoi messaggi qui sopra dicono perché." >&2
    echo "Kavelto: risolvere quanto vi è indicato (per esempio collegare il computer a Internet, o attendere che finisca un'altra installazione in corso), poi avviare di nuovo." >&2
    exit 1
  done
}

# The script checks read this file for its functions alone (they ask many
# times in a row whether a lock is held); run, it does its work.
[ "${BASH_SOURCE[0]}" = "$0" ] || return 0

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
  read_package_settings
  apt_step "l'aggiornamento dell'elenco dei pacchetti (apt-get update)" update -q
  apt_step "l'installazione dei pacchetti mancanti (${missing[*]})" install -y -q --no-install-recommends "${missing[@]}"
fi

# The number tests also run under an Italian (comma-decimal) locale: generate it
# when the machine lacks it.
if ! locale -a 2>/dev/null | grep -qiE '^it_IT\.utf-?8$'; then
  need_root "manca la localizzazione it_IT.UTF-8" "generarla"
  echo "Generazione della localizzazione it_IT.UTF-8"
  if ! dpkg-query -W -f='${Status}' locales 2>/dev/null | grep -q "install ok installed"; then
    export DEBIAN_FRONTEND=noninteractive
    read_package_settings
    apt_step "l'aggiornamento dell'elenco dei pacchetti (apt-get update)" update -q
    apt_step "l'installazione del pacchetto locales" install -y -q --no-install-recommends locales
  fi
  if grep -qE '^[# ]*it_IT\.UTF-8 UTF-8' /etc/locale.gen; then
    as_root sed -i -E 's/^[# ]*(it_IT\.UTF-8 UTF-8)/\1/' /etc/locale.gen
  else
    echo "it_IT.UTF-8 UTF-8" | as_root tee -a /etc/locale.gen >/dev/null
  fi
  as_root locale-gen
fi
