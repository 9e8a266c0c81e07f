#!/usr/bin/env bash
# One command started several times at once on one program folder, as several
# terminals (or scripts) give it:
#
#   install_lock.sh LOCK_SH HOLD LOGS N COMMAND...
#
# With HOLD a folder, this script first takes that folder's lock as a command of
# the program does (LOCK_SH, scripts/lock.sh, whose lock the installer takes on
# the folder that holds the program folder), then starts the N commands, reads
# the output of each as it comes, and once every one has said that it waits
# for another installation (or has ended) lets the lock go. With HOLD "-" the N
# commands simply start together. Each step follows what the commands report,
# never a time.
#
# Prints, for each command i, "i: waited" or "i: did not wait" (with HOLD a
# folder), then "i: ended <status>"; each output is in LOGS/i.log.
set -u
lock_sh="$1"
hold="$2"
logs="$3"
n="$4"
shift 4

held=""
if [ "$hold" != - ]; then
  . "$lock_sh"
  hold_lock "$hold" "the test holds the lock" > /dev/null || exit 1
  held=1
fi

fds=()
for i in $(seq 1 "$n"); do
  : > "$logs/$i.log"
  if [ -n "$held" ]; then
    # (The commands keep nothing of the lock held here.)
    exec {fd}< <(for f in "${lock_fds[@]}"; do exec {f}<&-; done; "$@" 2>&1; echo "ended $?")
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
  if [ -n "$held" ]; then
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
if [ -n "$held" ]; then
  release_locks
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
