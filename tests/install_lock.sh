#!/usr/bin/env bash
# One command started several times at once on one program folder, as several
# terminals (or scripts) give it:
#
#   install_lock.sh HOLD LOGS N COMMAND...
#
# With HOLD a folder, this script first takes that folder's lock (flock, as the
# installer takes the one of the folder that holds the program folder), then
# starts the N commands, reads the output of each as it comes, and once every
# one has said that it waits for another installation (or has ended) lets the
# lock go. With HOLD "-" the N commands simply start together. Each step
# follows what the commands report, never a time.
#
# Prints, for each command i, "i: waited" or "i: did not wait" (with HOLD a
# folder), then "i: ended <status>"; each output is in LOGS/i.log.
set -u
hold="$1"
logs="$2"
n="$3"
shift 3

lock=""
if [ "$hold" != - ]; then
  exec {lock}<"$hold/."
  flock "$lock"
fi

fds=()
for i in $(seq 1 "$n"); do
  : > "$logs/$i.log"
  if [ -n "$lock" ]; then
    exec {fd}< <(exec {lock}<&-; "$@" 2>&1; echo "ended $?")
  else
    exec {fd}< <("$@" 2>&1; echo "ended $?")
  fi
  fds+=("$fd")
done

waited=()
ended=()
for i in $(seq 1 "$n"); do
  fd="${fds[$((i - 1))]}"
  waited[i]="did not wait"
  ended[i]=""
  if [ -n "$lock" ]; then
    while IFS= read -r line <&"$fd"; do
      case "$line" in
        "ended "*) ended[i]="$line"; break ;;
      esac
      printf '%s\n' "$line" >> "$logs/$i.log"
      case "$line" in
        *"attendo che finisca"*) waited[i]="waited"; break ;;
      esac
    done
  fi
done
if [ -n "$lock" ]; then
  exec {lock}<&-
fi
for i in $(seq 1 "$n"); do
  fd="${fds[$((i - 1))]}"
  while [ -z "${ended[i]}" ] && IFS= read -r line <&"$fd"; do
    case "$line" in
      "ended "*) ended[i]="$line" ;;
      *) printf '%s\n' "$line" >> "$logs/$i.log" ;;
    esac
  done
  if [ "$hold" != - ]; then echo "$i: ${waited[i]}"; fi
  echo "$i: ${ended[i]}"
done
