#!/usr/bin/env bash
# A command typed while other processes hold the lock it needs:
#
#   install_holder.sh [--repeats N] HOLDER... -- COMMAND...   (HOLDER without a "--" of its own)
#
# HOLDER takes the lock and prints, once it holds it, "held" and the numbers of
# the processes that hold it and must be named, then "-" and those that hold it
# too but must not be (a keeper of the program's own), then waits for its
# input to end; a holder that stands for a command of the program that then
# runs another program does so at the first line it reads. A holder that
# takes the lock later, when what COMMAND runs asks it to, prints "ready" in
# the place of "held", before it takes it. Only then is COMMAND started; its
# output is read as it comes. When it says that it waits
# for another command, the holder is sent a line; with --repeats, only once
# the command has then said N times more that it still waits, as it says
# again while the wait goes on. Each step
# follows what the processes report, never a time, and each wait has a limit
# of its own (install_wait.sh).
#
# Prints "holder NAMED... [- OTHERS...]", "waited" or "did not wait", then
# COMMAND's output and "ended <status>". The holder's processes are ended at
# the end, and the script waits for each of them to end (one that is stopped
# is resumed); one still there at the limit of that wait is named ("holder
# left: PID...") and killed, and the script ends with status 1.
. "$(dirname -- "$0")/install_wait.sh"
repeats=0
if [ "$1" = --repeats ]; then
  repeats="$2"
  shift 2
fi
holder=()
while [ "$1" != -- ]; do
  holder+=("$1")
  shift
done
shift

# The holder's input: a pipe this script alone writes to.
exec {both}<> <(:)
exec {input}<"/dev/fd/$both" {to_holder}>"/dev/fd/$both"
exec {both}<&-
set -m
exec {from_holder}< <(exec {to_holder}>&-; exec "${holder[@]}" <&"$input")
set +m
exec {input}<&-
line_within "$from_holder" "the holder to take the lock" || true
read -r step pids <<< "$line"
if [ "$step" != held ] && [ "$step" != ready ]; then
  echo "the holder ended before it held the lock: $line"
  exit 1
fi
echo "holder $pids"

set -m
exec {command}< <(exec {to_holder}>&- {from_holder}<&-; "$@" 2>&1; echo "ended $?")
started_groups+=($!)
set +m
said="did not wait"
output=""
# The lines that say again that the command waits, still to be seen before the
# holder is sent its line (none: it is sent none).
pending=""
while line_within "$command" "the command to refuse, to say that it waits (again), or to end"; do
  output+="$line"$'\n'
  case "$line" in
    "ended "*) break ;;
    *"attendo che finisca"*) said="waited"; pending="$repeats" ;;
    *"attendo da "*" che finisca"*) if [ -n "$pending" ]; then pending=$((pending - 1)); fi ;;
  esac
  if [ "$pending" = 0 ]; then
    echo go >&"$to_holder"
    pending=""
  fi
done
echo "$said"
printf '%s' "$output"

# The holder ends with its input, and so do the processes it started.
exec {to_holder}>&-
for pid in $pids; do
  [ "$pid" = - ] || kill "$pid" 2>/dev/null
done
while line_within "$from_holder" "the holder to end"; do :; done
# Each of them has ended (gone, or ended and not yet waited for by its
# parent) before this script does: only then has it let the lock go, and the
# next case may take it. A signal sent is not a process ended: on a busy
# processor the end comes later, and a process that is stopped (as Ctrl+Z
# stops one) takes it only once resumed: one seen stopped is resumed. The wait
# for each has the limit of the script's other waits, unless
# INSTALL_HOLDER_END_LIMIT gives it one of its own (the script's own check,
# install_holder_check.cmake, which leaves a process that never ends); at its
# end the process is left to the check below.
end_limit="${INSTALL_HOLDER_END_LIMIT:-$wait_limit}"
for pid in $pids; do
  [ "$pid" = - ] && continue
  waited=0
  while [ -e "/proc/$pid" ]; do
    state="$(cat "/proc/$pid/stat" 2>/dev/null)" || break
    state="${state##*) }"
    state="${state%% *}"
    [ "$state" = Z ] && break
    if [ "$state" = T ]; then kill -CONT "$pid" 2>/dev/null; fi
    [ "$waited" -lt $((end_limit * 20)) ] || break
    sleep 0.05
    waited=$((waited + 1))
  done
done
# None of them is left once the holder has been let go: one still there would
# keep the lock from the next case. It is said, ended, and the script fails.
left=""
for pid in $pids; do
  [ "$pid" = - ] && continue
  state="$(cat "/proc/$pid/stat" 2>/dev/null)" || continue
  state="${state##*) }"
  [ "${state%% *}" = Z ] || left+=" $pid"
done
if [ -n "$left" ]; then
  echo "holder left:$left"
  kill -KILL $left 2>/dev/null
  exit 1
fi
