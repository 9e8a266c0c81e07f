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
#
# One run at a time works in build/: a second one waits for the first, saying
# so (scripts/lock.sh). One install at a time works in a program folder: the
# installer holds that folder's lock itself.
set -euo pipefail

# A relative KAVELTO_HOME names a folder of the one the command was started in,
# as any path typed there does: it is made absolute before the command changes
# to the source folder. The installer refuses a program folder inside the source
# folder (it would go with the next `git clean`), "." typed there included.
# An empty KAVELTO_HOME is none; one of blanks and line breaks alone names no
# folder a workshop would mean, and is refused. A name is taken as it is, the
# line breaks that end it included.
refused() {
  printf 'Kavelto: %s\n' "$@" >&2
  echo "Kavelto: il programma non è stato avviato." >&2
  exit 1
}
if [ -n "${KAVELTO_HOME:-}" ]; then
  home="$KAVELTO_HOME"
  if [[ ! "$home" =~ [^[:space:]] ]]; then
    refused "la variabile KAVELTO_HOME contiene solo spazi o ritorni a capo e non indica nessuna cartella." \
            "Indicare con KAVELTO_HOME la cartella del programma (per esempio KAVELTO_HOME=/srv/officina), oppure non impostarla: la cartella del programma è allora ~/Kavelto."
  fi
elif [ -n "${HOME:-}" ]; then
  home="$HOME/Kavelto"
else
  refused "la variabile HOME (la cartella dell'utente) non è impostata, e con lei la cartella del programma ~/Kavelto." \
          "Impostare HOME, oppure indicare la cartella del programma con KAVELTO_HOME (per esempio KAVELTO_HOME=/srv/officina)."
fi
case "$home" in
  /*) ;;
  *) home="$PWD/$home" ;;
esac
# (A command's output loses the line breaks that end it: the "x" after it keeps them.)
if ! home="$(realpath -m -s -- "$home" 2>/dev/null && echo x)"; then
  refused "la cartella del programma indicata con KAVELTO_HOME non è un percorso valido (troppo lungo?)."
fi
home="${home%$'\n'x}"

# Started through a link (~/bin/kavelto-avvio to this file), the command works
# in the source folder the link leads to: each link of the script's own name is
# followed, the folders of the path to it are kept as they are written (build/
# keeps the source folder's path as it was first written). Where that path's
# ".." is not the folder the system reaches (a link to scripts/ itself, whose
# ".." as written is the link's own folder), the real source folder is taken.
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
# A source folder whose path the build tools cannot take is refused first.
scripts/check_source_folder.sh "$PWD" || exit 1

# The program opens a window: with no graphical display in this terminal (an
# `su -`, an SSH session, a text console) it could not, and Qt would end it in
# English, after the whole build and install. That is said first, and nothing
# is done. (A platform chosen with QT_QPA_PLATFORM needs no display.)
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "Kavelto: in questo terminale non c'è uno schermo grafico (le variabili DISPLAY e WAYLAND_DISPLAY non sono impostate, come dopo su -, in una sessione SSH o in una console di testo): il programma non potrebbe aprire la sua finestra." >&2
  echo "Kavelto: avviare il comando da un terminale del desktop (oppure, da un altro computer, con ssh -X)." >&2
  echo "Kavelto: il programma non è stato avviato." >&2
  exit 1
fi
. scripts/lock.sh
. scripts/file_limit.sh

# A file size limit (ulimit -f) smaller than the files the build writes would
# stop it half way: said before anything is done (the set-up of the machine
# included, whose package installs would be cut by it too).
refuse_small_file_limit "il programma non è stato avviato"

# A run ended by a signal (Ctrl+C, a kill of this command, the terminal
# closed) says so, what it was doing and what it leaves, and does not start the
# program. Ctrl+C and a closed terminal end the step at work (the build, the
# installer) with the command; a kill of the command alone is answered once the
# step has ended, so that it never cuts the install short. What a step cut off
# leaves half done, the next run removes or completes.
# A signal that comes while the installer or the program's build runs
# (deferring) is answered once it has ended (signalled: the signal), by what
# the step at work (doing) did, as its status says: the install's by what the
# installer did (installed: "ended STATUS"): an installer that ended well has
# put the program in place, and the run says so; one that ended otherwise may
# have been cut off. The check of the program folder, before the build,
# installs nothing, whatever became of it: the next run repeats it. The
# program's build that ended well (built: "ended STATUS") has made the
# program, which was not installed; a build that did not (the installer's,
# answered with no status, is taken as one) has stopped where the next run
# resumes it. The step at work (step, its words; doing, which step) is
# named; between steps, none is.
step=""
doing=""
installed=""
built=""
deferring=""
signalled=""
# What a check of the program folder ended or cut off leaves: nothing.
check_left() {
  echo "Kavelto: l'installazione non era ancora cominciata: il controllo della cartella del programma non vi installa nulla e non tocca archivi né impostazioni; il prossimo avvio lo ripete." >&2
}
interrupted() {
  local sig="$1" how=""
  if [ -n "$deferring" ]; then
    signalled="$sig"
    return 0
  fi
  trap '' INT TERM HUP
  case "$sig" in
    INT) how=" (Ctrl+C)" ;;
    HUP) how=" (il terminale è stato chiuso)" ;;
  esac
  echo "Kavelto: il comando è stato interrotto dal segnale SIG$sig$how${step:+ durante $step}." >&2
  case "$installed" in
    "ended 0")
      echo "Kavelto: l'installazione nella cartella $home è stata completata: il programma è al suo posto." >&2 ;;
    "ended "*)
      echo "Kavelto: l'installazione potrebbe essere stata interrotta prima della fine: quello che avesse lasciato a metà viene eliminato o completato dal prossimo avvio, che la ripete." >&2 ;;
  esac
  case "$doing" in
    check) check_left ;;
    build)
      if [ "$built" = "ended 0" ]; then
        echo "Kavelto: la compilazione del programma in build/ è stata completata, ma il programma non è stato installato nella cartella $home: lo installa il prossimo avvio." >&2
      else
        echo "Kavelto: il prossimo avvio riprende la compilazione da dove si è fermata." >&2
      fi ;;
  esac
  echo "Kavelto: il programma non è stato avviato." >&2
  # Ended by the same signal, as the shell that started the command expects.
  trap - "$sig"
  kill -s "$sig" "$$"
}
for sig in INT TERM HUP; do
  trap "interrupted $sig" "$sig"
done

# What the command says as it goes is written by `say`, which makes sure that
# the output takes it. An output that no longer does (a `| head` that has read
# the lines it wanted and closed its end, a file on a full disk) ends the
# command there, said on the errors (the terminal, as a rule): neither the
# install nor the start of the program follows, since what the command would
# say next (a failure, the first-access password) would be lost with it, and
# the program would write into that same output. The line is written in a
# subshell: its end by SIGPIPE tells a closed pipe, and bash's words for any
# other failure end with the system's cause. A signal that comes while the
# line is written (Ctrl+C ends the subshell with the command; a kill of the
# command alone waits for the line) is answered with the command's own errors
# in place, never sent elsewhere meanwhile: what it says of the signal is
# seen. (A closed output, which the subshell could not be given, is looked
# for first, with the words of that refused redirection going nowhere.)
say() {
  local rc=0 said=""
  if { : 3>&1; } 2>/dev/null; then
    { said="$( { printf '%s\n' "$@" >&3; } 2>&1 )" || rc=$?; } 3>&1
  else
    rc=1
  fi
  [ "$rc" -ne 0 ] || return 0
  local open="" target="" where="" cause
  # (Looked at before any other command substitution, whose pipe would take
  # the place of a closed output.)
  if [ -e "/proc/$$/fd/1" ]; then
    open=1
    target="$(readlink "/proc/$$/fd/1" 2>/dev/null)" || target=""
  fi
  case "$target" in
    pipe:*) where=", passata con | a un altro comando," ;;
    /*) where=", scritta in $target," ;;
  esac
  if [ -z "$open" ]; then
    cause="è chiusa (il comando è stato avviato senza)"
  elif [ "$rc" -eq $((128 + 13)) ]; then
    cause="chi la leggeva ha smesso di leggerla (come fa head dopo le prime righe)"
  else
    cause="${said##*: }"
    if [ -z "$cause" ]; then cause="la scrittura non è riuscita (stato $rc)"; fi
  fi
  echo "Kavelto: l'uscita del comando$where non accetta più testo: $cause." >&2
  echo "Kavelto: il programma non è stato avviato: quello che il comando direbbe andrebbe perso. Avviare di nuovo il comando con un'uscita che accetti tutto il suo testo." >&2
  exit 1
}
lock_print() {
  say "$@"
}

# Runs a step's command (the installer, the program's build), which writes its
# errors where the run writes them (3), when the run was started with any. The
# shell's own words for a command ended by a signal ("Terminated", "Killed",
# "Hangup", with a line number) go nowhere: the run says it in Italian. So
# would the run's own words meanwhile: a signal that comes while it runs is
# answered once it has ended (deferring).
unannounced() {
  if { : 3>&2; } 2>/dev/null; then
    { "$@" 2>&3 3>&-; } 3>&2 2>/dev/null
  else
    "$@"
  fi
}

# Runs the installer that the build put beside the program (build/kavelto-installa)
# on the program folder, with the options given. It says what it does and, in
# Italian, why it fails; it holds the program folder's lock itself, on the folder
# that holds it, for as long as it works there.
# A signal that comes while it runs is answered once it has ended (see
# interrupted); the install itself (no option) is the step `step`, set here,
# and a signal is answered by what it did; the check (--controlla) is the
# step its caller set. (The states that go together are set in one command:
# no signal is answered between them.)
installer() {
  local rc=0
  if [ $# -eq 0 ]; then
    step="l'installazione nella cartella $home" doing=install installed="" deferring=1
  else
    deferring=1
  fi
  unannounced "$PWD/build/kavelto-installa" "$@" "$home" || rc=$?
  if [ $# -eq 0 ]; then
    installed="ended $rc" deferring=""
  else
    deferring=""
  fi
  if [ -n "$signalled" ]; then interrupted "$signalled"; fi
  if [ "$rc" -gt 128 ]; then
    # Ended by a signal (a kill, the machine short of memory): what an install
    # cut off the next run removes or completes; a check cut off installed
    # nothing, and the next run repeats it.
    local sig
    sig="SIG$(kill -l "$rc" 2>/dev/null || echo "$((rc - 128))")"
    if [ $# -eq 0 ]; then
      echo "Kavelto: l'installazione nella cartella $home è stata interrotta dal segnale $sig." >&2
      echo "Kavelto: quello che l'installazione avesse lasciato a metà viene eliminato o completato dal prossimo avvio, che la ripete." >&2
    else
      echo "Kavelto: il controllo della cartella del programma $home è stato interrotto dal segnale $sig." >&2
      check_left
    fi
  fi
  if [ "$rc" -eq 3 ]; then
    # The program was put in place, but the system did not confirm that it
    # was written to the disk (the installer has said so): a power cut could
    # still take it. The next run installs it again.
    echo "Kavelto: l'installazione nella cartella $home non è confermata sul disco: il programma non è stato avviato." >&2
    echo "Kavelto: avviare di nuovo il comando, che ripete l'installazione." >&2
    exit 1
  fi
  if [ "$rc" -ne 0 ]; then
    echo "Kavelto: il programma non è stato avviato." >&2
    exit 1
  fi
}

# The display this terminal names must answer before anything is built: one
# that does not (its X server gone, a DISPLAY left from another session, an
# ssh -X link closed, another user's desktop after an `su` without "-") would
# end the program only after the whole build and install. X is asked by
# xdpyinfo (the setup installs it), within a time limit: a display that does
# not answer at all would keep it waiting. A Wayland display, which a desktop
# without X names alone, is taken when its socket is there. Either one will
# do: Qt takes the one that the session offers. (A platform chosen with
# QT_QPA_PLATFORM is the user's own choice, and is not checked.)
# It is asked first, before this command waits for another one that works in
# build/ (a build, or the tests: minutes) and before the set-up: a display that
# does not answer is said at once. Only an X display named where xdpyinfo is
# not there yet (a first run, before the set-up has installed it) is asked once
# the set-up is done.
display_wait=20
check_display() {
  [ -z "${QT_QPA_PLATFORM:-}" ] || return 0
  step="il controllo dello schermo grafico"
  local answers="" reasons=() like rc socket said
  if [ -n "${DISPLAY:-}" ]; then
    like="(come dopo un su senza -, o in una sessione ssh -X che è stata chiusa)"
    say "Kavelto: controllo che lo schermo grafico indicato dalla variabile DISPLAY ($DISPLAY) risponda (al massimo $display_wait secondi)..."
    rc=0
    timeout --foreground "$display_wait" xdpyinfo < /dev/null > /dev/null 2>&1 || rc=$?
    case "$rc" in
      0) answers=1 ;;
      124) reasons+=("lo schermo grafico indicato dalla variabile DISPLAY ($DISPLAY) non ha risposto entro $display_wait secondi $like") ;;
      126|127)
        echo "Kavelto: impossibile avviare xdpyinfo (pacchetto x11-utils), con cui si controlla che lo schermo grafico risponda: installarlo con $PWD/scripts/setup.sh, poi avviare di nuovo." >&2
        echo "Kavelto: il programma non è stato avviato." >&2
        exit 1 ;;
      *) reasons+=("lo schermo grafico indicato dalla variabile DISPLAY ($DISPLAY) non risponde $like") ;;
    esac
  fi
  if [ -z "$answers" ] && [ -n "${WAYLAND_DISPLAY:-}" ]; then
    # A name that is no path is one of the user's runtime folder.
    socket="$WAYLAND_DISPLAY"
    if [[ "$socket" != /* ]]; then socket="${XDG_RUNTIME_DIR:-}/$socket"; fi
    if [[ "$WAYLAND_DISPLAY" != /* ]] && [ -z "${XDG_RUNTIME_DIR:-}" ]; then
      reasons+=("lo schermo grafico indicato dalla variabile WAYLAND_DISPLAY ($WAYLAND_DISPLAY) non si può raggiungere (non è impostata la variabile XDG_RUNTIME_DIR, che dice dove cercarlo)")
    elif [ -S "$socket" ]; then
      answers=1
    else
      reasons+=("lo schermo grafico indicato dalla variabile WAYLAND_DISPLAY ($WAYLAND_DISPLAY) non c'è (manca il suo canale di comunicazione $socket)")
    fi
  fi
  if [ -z "$answers" ]; then
    said="${reasons[0]}"
    if [ ${#reasons[@]} -gt 1 ]; then said="$said; ${reasons[1]}"; fi
    echo "Kavelto: $said: il programma non potrebbe aprire la sua finestra, e non è stato compilato." >&2
    echo "Kavelto: avviare il comando da un terminale del desktop dell'officina (oppure, da un altro computer, con ssh -X)." >&2
    echo "Kavelto: il programma non è stato avviato." >&2
    exit 1
  fi
  step=""
}
display_checked=""
if [ -z "${DISPLAY:-}" ] || command -v xdpyinfo > /dev/null 2>&1; then
  check_display
  display_checked=1
fi

# From the set-up of the machine to the start of the program, this run alone
# builds in build/ (nor does the test command). While the test command holds
# build/ (for its whole run, many minutes), the program already in the program
# folder can be started from there: the wait says so, with the command.
lock_command=scripts/run.sh
if [ -f "$home/kavelto" ] && [ -x "$home/kavelto" ]; then
  lock_meanwhile="Kavelto: intanto si può avviare il programma già installato nella cartella $home, con il comando
  '${home//\'/\'\\\'\'}/kavelto'"
fi
mkdir -p build 2>/dev/null || true  # what stands in its place is named by hold_lock
hold_lock "$PWD/build" "un altro comando (di avvio o di test) sta usando la cartella di compilazione $PWD/build"

say "Kavelto: controllo dei pacchetti necessari..."
step="il controllo dei pacchetti necessari"
if ! ./scripts/setup.sh; then
  # The setup has said what failed and what to do.
  echo "Kavelto: il programma non è stato avviato." >&2
  exit 1
fi
step=""
if [ -z "$display_checked" ]; then
  check_display
fi

# The installer is built first (a few seconds: it needs nothing of the
# program), and says whether the program folder can be used: a folder that
# cannot (one inside the source folder or inside build/, one that cannot be
# written, one that other users could change) is refused before the build,
# not minutes after it.
say "Kavelto: compilazione in build/ del programma di installazione, che controlla la cartella del programma (la prima volta richiede qualche minuto, di più su un computer occupato)..."
step="la compilazione del programma di installazione in build/" doing=build
./scripts/configure.sh
if ! cmake --build build --target kavelto-installa -j "$(nproc)" > build/installa.log 2>&1; then
  cat build/installa.log >&2
  echo "Kavelto: la compilazione del programma di installazione in build/ non è riuscita; i messaggi qui sopra dicono perché." >&2
  echo "Kavelto: il programma non è stato avviato." >&2
  exit 1
fi
step="" doing=""
say "Kavelto: controllo della cartella del programma $home..."
step="il controllo della cartella del programma $home" doing=check
installer --controlla
step="" doing=""

# A signal that comes during the build is answered once the build has ended
# (Ctrl+C and a closed terminal end it with the command): by whether it ended
# well.
say "Kavelto: compilazione del programma in build/ (la prima volta può richiedere molto tempo, anche decine di minuti su un computer occupato)..."
step="la compilazione del programma in build/" doing=build built="" deferring=1
rc=0
unannounced cmake --build build --target kavelto -j "$(nproc)" || rc=$?
built="ended $rc" deferring=""
if [ -n "$signalled" ]; then interrupted "$signalled"; fi
if [ "$rc" -ne 0 ]; then
  echo "Kavelto: la compilazione del programma in build/ non è riuscita; i messaggi qui sopra dicono perché." >&2
  echo "Kavelto: il programma non è stato avviato." >&2
  exit 1
fi
step="" doing=""

say "Kavelto: installazione del programma nella cartella $home (archivi e impostazioni che vi si trovano restano come sono)..."
installer
step="" doing=""

# The first-access password is the shipped password file's: it is said as the
# program starts, each time while the program folder's password file is the
# shipped one, byte for byte (until the password is changed in the program).
# So a start that failed or was cut short takes nothing from the next one, and
# a folder whose password is another (an earlier version's own, one changed)
# is told nothing.
if cmp -s -- data/unins000.dll "$home/unins000.dll"; then
  say "Kavelto: per il primo accesso al programma, bisogna utilizzare la parola chiave \"lucernapolvere\" (scritta senza le virgolette); la si può poi cambiare dal programma."
fi

# The lock of build/ goes before the program starts: the next update does not
# wait for the program to be closed (the program has a lock of its own, one
# copy per program folder).
say "Kavelto: avvio del programma."
release_locks
trap - INT TERM HUP
# The program works in its own folder (the installer has checked it): a file
# named without a folder (the one a print dialog offers, a name typed without
# one) goes there with the workshop's files, not into the source folder, which
# is cleaned and deleted without a loss.
if ! cd -- "$home"; then
  echo "Kavelto: impossibile entrare nella cartella del programma $home: il programma non è stato avviato." >&2
  exit 1
fi
exec "$home/kavelto"
