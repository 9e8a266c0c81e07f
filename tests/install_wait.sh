# Read by the drivers of the script checks (install_race.sh, install_signal.sh,
# install_holder.sh): how they start a command held inside its work, let it go,
# and wait. Each step follows what the commands report (a line they print, a
# file they make), never a time; each wait has a time limit of its own, well
# below the test's, and a wait that runs out says what it waited for, ends
# what the driver started and fails the check (status 3).
#
# A command is held in one of four ways:
#   - at a stand-in tool: the tool that RACE_AT names (the build, the started
#     program) stops there the first time, writes "held" into FIFOS/held and
#     reads a line from FIFOS/release (the stand-in race-hold);
#   - inside the check of the program folder that the run command has the
#     installer make before the build: the folder that holds the program
#     folder is locked first by a keeper of the driver's (one of the run
#     command's own keepers, by its command line), for which the check waits,
#     saying so; the keeper lets the lock go once it reads a line from
#     FIFOS/release;
#   - inside the real installer, once it holds the program folder's lock and
#     has made the first folder of its copy: its output is a pipe left with no
#     room for the line it writes next (the copy of the earlier archives, which
#     it tells once it holds the lock), so that it waits in that write until
#     the pipe is read. The run command is first held at its build (a
#     stand-in), where nothing writes: the pipe is then filled but for the room
#     of the one line the run command prints before it starts the installer;
#   - inside the writing of a line of the run command, the one it prints once
#     its build has ended: held at its build, its output is a pipe then filled
#     with no room left, so that the line waits until the pipe is read. The
#     run command writes its lines from a subshell (a copy of itself, with its
#     command line): the writing is under way once such a copy of it sleeps
#     with no process of its own (one that waits for a command it started
#     writes nothing).
set -u

# (Each wait of a driver: for one line, or one file, that a command reports.
# The longest takes a whole run command, under a minute at nice 19 beside 16 busy
# loops on 8 processors; the limit is well above that, and well below the
# limit of the whole driver's run, wait_limit of install_expect.cmake, so that
# a wait that runs out is told by the driver, with what it waited for.)
wait_limit="${INSTALL_WAIT_LIMIT:-300}"
started_groups=()

# Ends the driver after a wait that ran out: says what was waited for, shows
# the files named after it (the output so far) and ends every process group it
# started.
gave_up() {
  local what="$1" file
  shift
  echo "waited ${wait_limit} s for $what, in vain"
  for file in "$@"; do
    if [ -f "$file" ]; then
      echo "== $file:"
      grep -av '^#*$' "$file"
    fi
  done
  stop_started
  exit 3
}

# Ends every process group the driver started.
stop_started() {
  local group
  for group in "${started_groups[@]}"; do
    kill -KILL -- "-$group" 2>/dev/null
  done
}

# Reads a line from the descriptor `fd` into `line`, within the limit; `what`
# says what is waited for, the files after it what to show if it never comes.
# Returns 1 at the end of what is read.
line_within() {
  local fd="$1" what="$2" rc=0
  shift 2
  IFS= read -r -t "$wait_limit" line <&"$fd" || rc=$?
  if [ "$rc" -gt 128 ]; then gave_up "$what" "$@"; fi
  return "$rc"
}

# Leaves room for exactly `room` bytes in the pipe of the FIFO `fifo`, whose
# writers are all held: what they wrote so far is read first, onto the
# standard output. A write of more than that room waits until the pipe is read
# again. (The pipe is filled with whole pages, one is read back and a part of
# one written: the next write fits only into what that part leaves.) The
# filling is made of lines of "#".
plug() {
  perl -e '
use strict;
use warnings;
use Fcntl;
use POSIX ();
my ($fifo, $room) = @ARGV;
my $page = POSIX::sysconf(POSIX::_SC_PAGESIZE());
sysopen(my $r, $fifo, O_RDONLY | O_NONBLOCK) or die "$fifo: $!\n";
sysopen(my $w, $fifo, O_WRONLY | O_NONBLOCK) or die "$fifo: $!\n";
binmode STDOUT;
for (;;) {
  my $n = sysread($r, my $got, 65536);
  if (!defined $n) { last if $!{EAGAIN}; die "$fifo: $!\n"; }
  last if $n == 0;
  print $got;
}
my $whole = ("#" x ($page - 1)) . "\n";
for (;;) {
  my $n = syswrite($w, $whole);
  if (!defined $n) { last if $!{EAGAIN}; die "$fifo: $!\n"; }
  die "$fifo: a page written in part\n" if $n != $page;
}
if ($room > 0) {
  die "$fifo: no room of $room bytes in a page\n" if $room >= $page;
  my $n = sysread($r, my $got, $page);
  die "$fifo: a page read in part\n" unless defined $n && $n == $page;
  my $part = ("#" x ($page - $room - 1)) . "\n";
  $n = syswrite($w, $part);
  die "$fifo: the filling written in part\n" unless defined $n && $n == length $part;
}
' "$@"
}

# Shows what the first command said: its output (without the filling of its
# pipe) and its errors.
show_first() {
  grep -av '^#*$' "$fifos/first.out"
  cat "$fifos/first.err"
}

# Ends the driver when the first command was not held as it should be: says
# why, with what the command said.
not_held() {
  echo "first: $1"
  if [ -n "${out_hold:-}" ]; then exec {out_hold}<&-; out_hold=""; fi
  if [ -n "${out_read:-}" ]; then
    timeout "$wait_limit" cat <&"$out_read" >> "$fifos/first.out"
  fi
  show_first
  exit 1
}

# Starts `command...` from `dir` as the first of a check, held inside its
# work, in a process group of its own (so that Ctrl+C can be sent to it as a
# terminal sends it). FIFOS is a folder of the driver's: FIFOS/first.out gets
# the command's output, FIFOS/first.err its errors. `how` is how it is held:
#   tool                 at the stand-in tool its RACE_AT names;
#   run HOME MADE        the run command, inside the installer, HOME being the
#                        program folder as the command names it, MADE what the
#                        installer makes once it holds the lock;
#   installer MADE       the installer called directly, inside its work;
#   line                 the run command, inside the writing of the line it
#                        prints once its build has ended;
#   check LOCKED         the run command, inside its check of the program
#                        folder, which waits for the lock of LOCKED (the
#                        folder that holds the program folder).
# Sets `first` (its process group, whose leader waits for the command: the
# command is its only child), `held_made` (MADE, or nothing) and `held_pipe`
# (1 when its output is a pipe of the driver's, held full). Descriptor 6
# reads what the stand-in tools report, then "ended STATUS" once the command
# has ended and, when its output is such a pipe, "output ended" once it has
# been read to the end.
start_held() {
  fifos="$1"
  local how="$2" home="" room=0 hold=() locked=""
  shift 2
  held_made="" held_pipe=""
  case "$how" in
    run) home="$1" held_made="$2" held_pipe=1; shift 2; hold=(RACE_AT=build) ;;
    installer) held_made="$1" held_pipe=1; shift ;;
    line) held_pipe=1 hold=(RACE_AT=build) ;;
    check) locked="$1"; shift ;;
  esac
  local dir="$1"
  shift
  rm -f -- "$fifos/held" "$fifos/release" "$fifos/out" "$fifos/first.out" "$fifos/first.err"
  rm -rf -- "$fifos/taken"
  mkfifo -m 0666 "$fifos/held" "$fifos/release" "$fifos/out"  # (for a command run as another user too)
  # Open for reading and writing: no open of the other side blocks, and what is
  # written waits in the pipe until it is read.
  exec 6<>"$fifos/held" 7<>"$fifos/release"
  : > "$fifos/first.out"
  local output="$fifos/first.out"
  out_hold="" out_read=""
  if [ -n "$held_pipe" ]; then
    output="$fifos/out"
    exec {out_hold}<>"$fifos/out"
    exec {out_read}<"$fifos/out"
  fi
  if [ "$how" = installer ]; then
    plug "$fifos/out" 0 >> "$fifos/first.out" || exit 2
  fi
  if [ "$how" = check ]; then
    # The keeper, in a process group of its own (Ctrl+C to the command does
    # not reach it), waits for a keeper of an earlier case to let the lock go.
    # A driver that fails before it lets the keeper go leaves the lock held
    # for the limit of a wait at most.
    local keep='exec 3<"$3/." && flock 3 && echo locked >&6 && read -r -t "$1" _ <&7 || echo "not locked" >&6'
    set -m
    (
      exec < /dev/null > /dev/null 2> "$fifos/keeper.err"
      exec -a flock bash -c "$keep" keeper "$wait_limit" kavelto-lock "$locked"
    ) &
    started_groups+=("$!")
    set +m
    line_within 6 "the keeper to lock $locked" "$fifos/keeper.err" || true
    [ "$line" = locked ] || not_held "the keeper of $locked said \"$line\" before it held the lock"
  fi
  # The process that waits for the command and reports its end lets Ctrl+C
  # and the like reach the command alone (a shell would end with it).
  set -m
  (
    trap : INT TERM HUP
    if [ -n "$out_hold" ]; then exec {out_hold}<&- {out_read}<&-; fi
    exec 7<&-
    (cd "$dir" && exec env RACE_HOLD="$fifos" "${hold[@]}" "$@") > "$output" 2> "$fifos/first.err" 6<&-
    echo "ended $?" >&6
  ) &
  first=$!
  set +m
  started_groups+=("$first")
  if [ "$how" != installer ] && [ "$how" != check ]; then
    line_within 6 "the first command to be held at its stand-in tool" "$fifos/first.out" "$fifos/first.err" \
      || true
    [ "$line" = held ] || not_held "$line before it was held"
  fi
  if [ "$how" = run ] || [ "$how" = line ]; then
    if [ "$how" = run ]; then
      room="$(printf 'Kavelto: installazione del programma nella cartella %s (archivi e impostazioni che vi si trovano restano come sono)...\n' "$home" | wc -c)"
    fi
    if ! plug "$fifos/out" "$room" >> "$fifos/first.out"; then
      echo "the first command's output could not be filled"
      stop_started
      exit 2
    fi
    echo go >&7
  fi
  if [ -n "$held_made" ]; then
    # Made once the installer holds the lock; it then waits in its write.
    local deadline=$((SECONDS + wait_limit))
    until [ -e "$held_made" ]; do
      if read -r -t 0 <&6; then
        IFS= read -r line <&6
        not_held "$line before its install was held"
      fi
      [ "$SECONDS" -lt "$deadline" ] || gave_up "the installer of the first command to make $held_made" \
        "$fifos/first.err"
      sleep 0.01
    done
  fi
  if [ "$how" = check ]; then
    # The installer says that it waits for the keeper's install.
    local deadline=$((SECONDS + wait_limit))
    until grep -q "attendo che finisca" "$fifos/first.out"; do
      if read -r -t 0 <&6; then
        IFS= read -r line <&6
        not_held "$line before its check waited for the lock"
      fi
      [ "$SECONDS" -lt "$deadline" ] || gave_up "the first command's check to wait for the lock of $locked" \
        "$fifos/first.out" "$fifos/first.err"
      sleep 0.01
    done
  fi
  if [ "$how" = line ]; then
    local deadline=$((SECONDS + wait_limit))
    until writing; do
      if read -r -t 0 <&6; then
        IFS= read -r line <&6
        not_held "$line before it wrote its line"
      fi
      [ "$SECONDS" -lt "$deadline" ] || gave_up "the first command to write its line" "$fifos/first.err"
      sleep 0.01
    done
  fi
  if [ -n "$held_pipe" ]; then
    # The command has opened its output long since: it alone writes there now,
    # and its end (with what it started) ends the reading.
    exec {out_hold}<&-
    out_hold=""
  fi
}

# Whether the first command is inside the writing of a line (see above): one
# of the processes it started is a copy of it, asleep, with none of its own.
writing() {
  local command pid children stat
  command="$(first_command)"
  [ -n "$command" ] || return 1
  for pid in $(cat "/proc/$command/task/$command/children" 2>/dev/null); do
    cmp -s -- "/proc/$pid/cmdline" "/proc/$command/cmdline" || continue
    children="$(cat "/proc/$pid/task/$pid/children" 2>/dev/null)" || continue
    [ -z "${children// /}" ] || continue
    # "PID (NAME) STATE ...": the state follows the name's last parenthesis.
    stat="$(cat "/proc/$pid/stat" 2>/dev/null)" || continue
    stat="${stat##*) }"
    [ "${stat%% *}" = S ] && return 0
  done
  return 1
}

# The command the first process group runs (the only child of its leader).
first_command() {
  local children
  children="$(cat "/proc/$first/task/$first/children" 2>/dev/null)"
  echo "${children%% *}"
}

# Lets the first command go on: the stand-in tool it is held at, the keeper of
# the lock its check waits for, or the pipe it writes into, which is then read
# to its end.
let_go() {
  if [ -n "$held_pipe" ]; then
    (cat <&"$out_read" >> "$fifos/first.out"; echo "output ended" >&6) &
    exec {out_read}<&-
    out_read=""
  else
    echo go >&7
  fi
}

# Waits for the first command's end (and its output's, when it was held inside
# the installer), within the limit; sets `first_status`.
wait_first() {
  local output=1
  if [ -n "$held_pipe" ]; then output=0; fi
  first_status=""
  while [ -z "$first_status" ] || [ "$output" = 0 ]; do
    line_within 6 "the first command to end" "$fifos/first.out" "$fifos/first.err" \
      || gave_up "the first command to end" "$fifos/first.out" "$fifos/first.err"
    case "$line" in
      "ended "*) first_status="${line#ended }" ;;
      "output ended") output=1 ;;
    esac
  done
}
