#!/usr/bin/env bash
# A command typed while another process holds the lock it needs:
#
#   install_holder.sh HOLDER... -- COMMAND...   (HOLDER without a "--" of its own)
#
# HOLDER takes the lock, prints "held" once it holds it (then, after a blank,
# the number of a process it started that must be ended at the end, if any)
# and waits for its input to end; a holder that stands for an install of the
# program ends at the first line it reads. Only then is COMMAND started; its
# output is read as it comes. When it says that it waits for another
# installation, the holder is sent a line: the install it stands for ends, and
# whatever it leaves holds the lock. Each step follows what the commands
# report, never a time.
#
# Prints "holder PID" (HOLDER's own process, then the one it started, if any),
# "waited" or "did not wait", then COMMAND's output and "ended <status>".
set -u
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
exec {from_holder}< <(exec {to_holder}>&-; exec "${holder[@]}" <&"$input")
pid=$!
exec {input}<&-
read -r step started <&"$from_holder"
if [ "$step" != held ]; then
  echo "the holder ended before it held the lock: $step"
  exit 1
fi
echo "holder $pid${started:+ $started}"

exec {command}< <(exec {to_holder}>&- {from_holder}<&-; "$@" 2>&1; echo "ended $?")
said="did not wait"
output=""
while IFS= read -r line <&"$command"; do
  output+="$line"$'\n'
  case "$line" in
    "ended "*) break ;;
    *"attendo che finisca"*) said="waited"; echo go >&"$to_holder" ;;
  esac
done
echo "$said"
printf '%s' "$output"

# The holder ends with its input, and so does the process it started.
exec {to_holder}>&-
if [ -n "${started:-}" ]; then
  kill "$started" 2>/dev/null
fi
while read -r _ <&"$from_holder"; do :; done
