#!/usr/bin/env bash
# A command ended by a signal while a tool it runs is at work, as Ctrl+C or a
# kill ends it:
#
#   install_signal.sh FIFOS SIGNAL WHOM DIR COMMAND...
#
# COMMAND runs from DIR with RACE_HOLD=FIFOS in its environment: the stand-in
# tool that RACE_AT names stops there the first time, reports "held" and waits
# to be let go. SIGNAL is then sent to the command alone (WHOM=command, a kill
# of it) or to its whole process group, as the terminal sends Ctrl+C to what
# runs in it (WHOM=group). Once the signal is sent, the held tool is let go (a
# command that waits for a tool before it answers a signal then answers it).
# The script ends when the command's output has ended: when every process that
# writes it has ended, a tool that goes on alone after the command included.
# Each step follows what the processes report, never a time.
#
# Prints "ended <status>" (the command's), then the command's output.
set -u
fifos="$1" sig="$2" whom="$3" dir="$4"
shift 4

rm -f -- "$fifos/held" "$fifos/release" "$fifos/output"
rm -rf -- "$fifos/taken"
mkfifo "$fifos/held" "$fifos/release" "$fifos/output"
# Open for reading and writing: no open of the other side blocks, and what is
# written waits in the pipe until it is read.
exec 6<>"$fifos/held" 7<>"$fifos/release"

# The output is read to its end; a command that ends before it is held says so
# through the same pipe as the held tool.
(cat "$fifos/output" > "$fifos/signal.log"; echo "ended" > "$fifos/held") &
reader=$!

# In a process group of its own, as a command typed in a terminal: it takes
# Ctrl+C (one started in the background without job control would ignore it).
set -m
(cd "$dir" && RACE_HOLD="$fifos" exec "$@" > "$fifos/output" 2>&1) &
command=$!
set +m

read -r step <&6
if [ "$step" != held ]; then
  wait "$command"
  echo "not held: the command ended ($?) first"
  wait "$reader"
  cat "$fifos/signal.log"
  exit 1
fi
if [ "$whom" = group ]; then
  kill -s "$sig" -- "-$command"
else
  kill -s "$sig" "$command"
fi
echo go >&7
wait "$command"
rc=$?
wait "$reader"
echo "ended $rc"
cat "$fifos/signal.log"
