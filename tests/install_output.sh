#!/usr/bin/env bash
# A command whose output stops taking text:
#
#   install_output.sh FIFOS HOW DIR COMMAND...
#
# COMMAND runs from DIR, its output being, by HOW:
#   closed   a pipe whose reading end was closed before it started (as when the
#            command after | has ended);
#   full     /dev/full, which takes nothing (as a file on a full disk);
#   none     no output at all (started with it closed, `>&-`);
#   build    a pipe that is read by none once the command is held at its build
#            (RACE_AT=build, the stand-in race-hold): the reading end is closed
#            there, and the command let go.
# FIFOS is a folder of the driver's. Each step follows what the command and the
# stand-in tools report, within a limit of its own (install_wait.sh).
#
# Prints "ended <status>" (the command's), then what it wrote on its errors.
. "$(dirname -- "$0")/install_wait.sh"
fifos="$1" how="$2" dir="$3"
shift 3
rm -f -- "$fifos/held" "$fifos/release" "$fifos/err"
rm -rf -- "$fifos/taken"
mkfifo "$fifos/held" "$fifos/release" || exit 2
# Open for reading and writing: no open of the other side blocks.
exec 6<>"$fifos/held" 7<>"$fifos/release"
hold=()
case "$how" in
  closed) run=(perl -e 'pipe(my $r, my $w) or die "pipe: $!\n"; close $r; open(STDOUT, ">&", $w) or die "$!\n";
                        close $w; exec { $ARGV[0] } @ARGV or die "$ARGV[0]: $!\n"' --) ;;
  full) run=(sh -c 'exec "$@" > /dev/full' full) ;;
  none) run=(sh -c 'exec "$@" >&-' none) ;;
  build)
    # A pipe, as | makes it: one descriptor open on both of its ends, then one
    # for each end (Linux opens a pipe again through /dev/fd).
    exec {both}<> <(:)
    exec {reading}<"/dev/fd/$both" {writing}>"/dev/fd/$both"
    exec {both}<&-
    run=(bash -c 'exec "$@" >&"$0"' "$writing")
    hold=(RACE_AT=build)
    ;;
  *) echo "no such way: $how"; exit 2 ;;
esac
set -m
(
  exec 7<&-
  if [ -n "${reading:-}" ]; then exec {reading}<&-; fi
  (cd "$dir" && exec "${run[@]}" env RACE_HOLD="$fifos" "${hold[@]}" "$@") 2> "$fifos/err" 6<&-
  echo "ended $?" >&6
) &
started_groups+=($!)
set +m
if [ -n "${writing:-}" ]; then exec {writing}>&-; fi
if [ "$how" = build ]; then
  line_within 6 "the command to be held at its build" "$fifos/err" || true
  if [ "$line" != held ]; then
    echo "the command was not held at its build: $line"
    cat "$fifos/err"
    stop_started
    exit 1
  fi
  exec {reading}<&-
  echo go >&7
fi
line_within 6 "the command to end" "$fifos/err" || gave_up "the command to end" "$fifos/err"
echo "$line"
cat "$fifos/err"
