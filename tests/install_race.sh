#!/usr/bin/env bash
# Two commands on one folder, the second typed while the first is working, as
# two terminals (or an impatient second start) give them:
#
#   install_race.sh FIFOS HOW... FIRST_DIR FIRST_COMMAND... -- SECOND_DIR SECOND_COMMAND...
#
# The first command runs from FIRST_DIR, held inside its work as HOW says (see
# start_held in install_wait.sh: "tool", "run HOME MADE" or "installer MADE").
# Only then is the second one started, from SECOND_DIR; its output is read as
# it comes. Once it says that it waits for the other command (or once it
# ends), the first one is let go. Each step follows what the commands report,
# never a time, and each wait has a limit of its own.
#
# Prints "first: ended <status>", "second: waited" or "second: did not wait",
# "second: ended <status>", then each command's output.
. "$(dirname -- "$0")/install_wait.sh"
fifos="$1"
how=("$2")
shift 2
case "${how[0]}" in
  run) how+=("$1" "$2"); shift 2 ;;
  installer) how+=("$1"); shift ;;
esac
first_dir="$1"
shift
first_command=()
while [ "$1" != -- ]; do
  first_command+=("$1")
  shift
done
second_dir="$2"
shift 2

start_held "$fifos" "${how[@]}" "$first_dir" "${first_command[@]}"

rm -f -- "$fifos/second"
mkfifo "$fifos/second"
exec 5<>"$fifos/second"
set -m
(cd "$second_dir" && "$@" > "$fifos/second" 2>&1 5<&- 6<&- 7<&-; echo "second: ended $?" >&5) &
started_groups+=($!)
set +m
: > "$fifos/second.log"
said="second: did not wait"
ended=""
while line_within 5 "the second command to say that it waits, or to end" "$fifos/second.log"; do
  case "$line" in
    "second: ended "*) ended="$line"; break ;;
  esac
  printf '%s\n' "$line" >> "$fifos/second.log"
  case "$line" in
    *"attendo che finisca"*) said="second: waited"; break ;;
  esac
done

let_go
wait_first
while [ -z "$ended" ] && line_within 5 "the second command to end" "$fifos/second.log"; do
  case "$line" in
    "second: ended "*) ended="$line" ;;
    *) printf '%s\n' "$line" >> "$fifos/second.log" ;;
  esac
done
echo "first: ended $first_status"
echo "$said"
echo "$ended"
echo "== first:"
show_first
echo "== second:"
cat "$fifos/second.log"
