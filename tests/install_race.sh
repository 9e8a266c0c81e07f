#!/usr/bin/env bash
# Two commands on one folder, the second typed while the first is working, as
# two terminals (or an impatient second start) give them:
#
#   install_race.sh FIFOS FIRST_DIR FIRST_COMMAND... -- SECOND_DIR SECOND_COMMAND...
#
# The first command runs from FIRST_DIR with RACE_HOLD=FIFOS in its environment:
# the stand-in tools it runs (the copy of an archive, the build) stop there the
# first time, report "held" and wait to be let go. Only then is the second one
# started, from SECOND_DIR; its output is read as it comes. Once it says that it
# waits for the other command (or once it ends), the first one is let go. Each
# step follows what the commands report, never a time.
#
# Prints "first: ended <status>", "second: waited" or "second: did not wait",
# "second: ended <status>", then each command's output (FIFOS/first.log,
# FIFOS/second.log).
set -u
fifos="$1"
first_dir="$2"
shift 2
first=()
while [ "$1" != -- ]; do
  first+=("$1")
  shift
done
second_dir="$2"
shift 2
second=("$@")

rm -f -- "$fifos/held" "$fifos/release"
rm -rf -- "$fifos/taken"
mkfifo -m 0666 "$fifos/held" "$fifos/release"  # (for a command run as another user too)
# Open for reading and writing: no open of the other side blocks, and what is
# written waits in the pipe until it is read.
exec 6<>"$fifos/held" 7<>"$fifos/release"

(cd "$first_dir" && RACE_HOLD="$fifos" "${first[@]}" > "$fifos/first.log" 2>&1
 echo "ended $?" > "$fifos/held") &
read -r step <&6
if [ "$step" != held ]; then
  echo "first: $step before it was held"
  cat "$fifos/first.log"
  exit 1
fi

exec 5< <(cd "$second_dir" && "${second[@]}" 2>&1; echo "second: ended $?")
: > "$fifos/second.log"
said="second: did not wait"
ended=""
while IFS= read -r line <&5; do
  case "$line" in
    "second: ended "*) ended="$line"; break ;;
  esac
  printf '%s\n' "$line" >> "$fifos/second.log"
  case "$line" in
    *"attendo che finisca"*) said="second: waited"; break ;;
  esac
done

echo go >&7
read -r step <&6
while [ -z "$ended" ] && IFS= read -r line <&5; do
  case "$line" in
    "second: ended "*) ended="$line" ;;
    *) printf '%s\n' "$line" >> "$fifos/second.log" ;;
  esac
done
echo "first: $step"
echo "$said"
echo "$ended"
echo "== first:"
cat "$fifos/first.log"
echo "== second:"
cat "$fifos/second.log"
