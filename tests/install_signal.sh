#!/usr/bin/env bash
# A command ended by a signal while it is at work, as Ctrl+C or a kill ends it:
#
#   install_signal.sh FIFOS SIGNAL WHOM HOW... DIR COMMAND...
#
# COMMAND runs from DIR, held inside its work as HOW says (see start_held in
# install_wait.sh: "tool", "run HOME MADE", "installer MADE", "line" or
# "check LOCKED").
# SIGNAL is then sent to the command alone (WHOM=command, a kill of it), to
# the installer it runs (WHOM=installer), to both, the command first
# (WHOM=command+installer), or to its whole process group, as the terminal
# sends Ctrl+C to what runs in it (WHOM=group). Once the signal is sent, the
# command is let go (a command that waits for a tool before it answers a
# signal then answers it). The script ends when the command has ended and its
# output has been read to its end. Each step follows what the processes
# report, never a time, and each wait has a limit of its own.
#
# Prints "ended <status>" (the command's), then the command's output.
. "$(dirname -- "$0")/install_wait.sh"
fifos="$1" sig="$2" whom="$3"
how=("$4")
shift 4
case "${how[0]}" in
  run) how+=("$1" "$2"); shift 2 ;;
  installer | check) how+=("$1"); shift ;;
esac

start_held "$fifos" "${how[@]}" "$@"
# The installer the command runs: among what it started, the program file of
# that name (looked for before any signal is sent).
installer=""
if [[ "+$whom+" == *+installer+* ]]; then
  for pid in $(cat "/proc/$(first_command)/task/$(first_command)/children" 2>/dev/null); do
    exe="$(readlink "/proc/$pid/exe" 2>/dev/null)"
    if [ "${exe##*/}" = kavelto-installa ]; then installer="$pid"; fi
  done
  if [ -z "$installer" ]; then
    not_held "no installer among the processes the command started"
  fi
fi
for one in ${whom//+/ }; do
  case "$one" in
    group) kill -s "$sig" -- "-$first" ;;
    command) kill -s "$sig" "$(first_command)" ;;
    installer) kill -s "$sig" "$installer" ;;
    *) echo "no such process to signal: $one"; stop_started; exit 2 ;;
  esac
done
let_go
wait_first
echo "ended $first_status"
show_first
