# Read by run.sh and test.sh: the lock that keeps two commands from building in
# one build folder at once (two terminals, a second start typed while the first
# one builds). The program folder's lock is the installer's own
# (build/kavelto-installa, src/core/install/folder_lock.h), taken on the same
# kind of lock, so that either sees the other's.
# A second command waits for the first, saying so; it then finds the folder as
# the first one left it, whole.
#
# A lock is flock's, on a folder. No lock file is made anywhere: a file in a
# place every user can write (/run/lock, /tmp) could be put there first by
# another user, as a FIFO that blocks its opening, a link that leads the file
# elsewhere, or a file the user cannot read.
#
# Any user who can read a folder can take its lock too, and keep it for as long
# as he likes. So a command that finds the lock taken looks for who holds it
# (see lock_holder): it waits only for a command of this program run by this
# user or by root, and refuses at once anything else, naming every process that
# holds the lock, with its user, and how to end them all: a `kill` of the one
# the system lists alone would leave the lock to the others. While it waits it
# keeps looking: once the command it waited for has ended, whoever holds the
# lock next is judged again.
#
# For the holder to be known to every user, the lock is taken by a process that
# lives as long as the command: a `flock` that takes it and then runs a waiter,
# with the command it keeps the lock for (lock_command: scripts/run.sh or
# scripts/test.sh), the mark "kavelto-lock" and the folder last on its command
# line, which any user can read (/proc/PID/cmdline). The waiter says "held" once the lock is
# taken and then reads from a pipe whose writing end only the command and what
# it starts hold: the lock goes when the last of them ends, however it ends
# (Ctrl+C, a kill, a crash), or when release_locks lets it go. None is ever
# left behind to be cleared by hand.

# For each lock taken: the descriptors "WRITE READ OUTPUT" of its keeper, the
# writing and reading ends of the pipe its waiter reads and the output it
# reports on.
lock_fds=()

# The waiter that the keeping flock runs once it holds the lock, and the mark
# that follows it on the command line, before the folder: a process of flock
# with that mark and that folder is a keeper of this program.
lock_waiter='echo held; read -r _'
lock_mark=kavelto-lock

# The command that takes the locks, set by the script that reads this file
# (scripts/run.sh, scripts/test.sh): its keepers carry it on their command line
# before the mark, so that a command that waits for them says which command it
# waits for. And what a command that waits for the test command can tell the
# user to do meanwhile (lines; none when empty).
lock_command=""
lock_meanwhile=""

# The status flock ends with when another process holds the lock (an exit
# status no other failure of flock gives).
lock_busy=75

# How often, in seconds, a command that waits says again that it still waits,
# and for how long it has: the test command holds build/ for many minutes,
# and a wait that said nothing since its first line would look like a command
# that hangs. (KAVELTO_TEST_LOCK_REPEAT is the script checks' own, shorter
# interval.)
lock_repeat=60
if [[ "${KAVELTO_TEST_LOCK_REPEAT:-}" =~ ^[1-9][0-9]{0,5}$ ]]; then
  lock_repeat="$KAVELTO_TEST_LOCK_REPEAT"
fi

# What stands at `path` instead of a folder, said in Italian, into `standing`.
what_stands() {
  local path="$1"
  if [ -L "$path" ]; then
    standing="un collegamento a $(readlink -- "$path" 2>/dev/null || echo '?') che non porta a una cartella"
  elif [ -p "$path" ]; then
    standing="un canale di comunicazione (FIFO)"
  elif [ -S "$path" ]; then
    standing="un canale di comunicazione (socket)"
  elif [ -b "$path" ] || [ -c "$path" ]; then
    standing="un dispositivo"
  else
    standing="un file"
  fi
}

# Ends the command when the folder `dir` cannot be opened, saying why in
# Italian and what to do. The "/." makes the opening fail at once on anything
# that is not a folder (a FIFO would keep it waiting for a writer forever), and
# opening a folder can make nothing.
lock_folder_opens() {
  local dir="$1" fd standing
  if { exec {fd}<"$dir/."; } 2>/dev/null; then
    exec {fd}<&-
    return 0
  fi
  if [ ! -e "$dir" ] && [ ! -L "$dir" ]; then
    echo "Kavelto: impossibile usare la cartella $dir: non esiste, oppure l'utente $(id -un 2>/dev/null || id -u) non ha il permesso di raggiungerla. Controllare che il disco che la contiene sia collegato e che l'utente possa aprire le cartelle del suo percorso, poi avviare di nuovo." >&2
  elif [ ! -d "$dir" ]; then
    what_stands "$dir"
    echo "Kavelto: impossibile usare la cartella $dir: al suo posto c'è $standing. Spostare altrove o eliminare $dir, poi avviare di nuovo." >&2
  else
    echo "Kavelto: impossibile leggere la cartella $dir: l'utente $(id -un 2>/dev/null || id -u) non ha il permesso di leggerla. Un amministratore lo concede con il comando" >&2
    printf "  sudo chmod a+rx '%s'\n" "${dir//\'/\'\\\'\'}" >&2
  fi
  exit 1
}

# Starts a keeper of the lock of the folder `dir` (absolute), flock with the
# options given (-n: not to wait; -w 1: to wait a second at most), its waiter
# reading from the descriptor `from`. Into `keeper_out`, the descriptor of its
# output; into `said`, its first line: "held" once it holds the lock, or
# "ended STATUS" when it ended without it. The keeper keeps none of the
# descriptors of the other locks, nor the pipe's writing end `to`: it ends with
# the command, not with another keeper.
lock_keeper() {
  local dir="$1" from="$2" to="$3"
  shift 3
  exec {keeper_out}< <(
    exec 2>/dev/null
    for fd in "${lock_fds[@]}" "$to"; do
      exec {fd}>&-
    done
    status=0
    flock "$@" -o -E "$lock_busy" -- "$dir/." bash -c "$lock_waiter" "$lock_command" "$lock_mark" "$dir" \
      <&"$from" || status=$?
    echo "ended $status"
  )
  IFS= read -r said <&"$keeper_out" || said="ended"
}

# The user of the user id `uid`, by name where the system has one.
user_named() {
  id -nu "$1" 2>/dev/null || echo "$1"
}

# A pattern of grep for the line of a descriptor's information
# (/proc/PID/fdinfo/FD) that tells it holds a lock of flock on an inode of
# number `ino`: "lock:	1: FLOCK  ADVISORY  WRITE 1234 fe:00:5341630 0 EOF".
lock_line() {
  printf '%s' "^lock:[[:space:]]+[0-9]+:[[:space:]]+FLOCK[[:space:]].*[[:space:]][0-9a-f]+:[0-9a-f]+:$1[[:space:]]"
}

# Whether this user may read the descriptors of the process `pid` (root reads
# them all).
lock_fds_readable() {
  local files=("/proc/$1/fdinfo/"*)
  [ -e "${files[0]}" ]
}

# Whether the process `pid` is a keeper of a lock of this program (see
# lock_keeper) on the folder whose "device:inode" is `devino`, whoever runs it.
lock_keeper_of() {
  local pid="$1" devino="$2" args=() last
  mapfile -d '' args 2>/dev/null < "/proc/$pid/cmdline" || return 1
  last=$((${#args[@]} - 1))
  [ "$last" -ge 2 ] && [ "${args[0]##*/}" = flock ] && [ "${args[last - 1]}" = "$lock_mark" ] \
    && [ "$(stat -L -c '%d:%i' -- "${args[last]}/." 2>/dev/null)" = "$devino" ]
}

# The processes the process `pid` started, and those they started, one a line.
lock_descendants() {
  local pid="$1" depth="${2:-0}" child
  [ "$depth" -lt 16 ] || return 0
  for child in $(cat "/proc/$pid/task/$pid/children" 2>/dev/null); do
    echo "$child"
    lock_descendants "$child" $((depth + 1))
  done
}

# The processes the system lists as holders of a lock of flock on the inode
# `ino` of the device `key` ("MAJ:MIN" as /proc/locks writes it), into
# `listed`: those on that device first, then those on an inode of the same
# number on any other (some file systems list a device of their own, btrfs; a
# lock there is the folder's only if its holder proves it). Into
# `holder_key`, the "MAJ:MIN:INODE" of the first lock listed. Returns 1 when
# the list cannot be read.
lock_listed() {
  local key="$1:$2" ino="$2" locks n type mode rw pid dev rest others=()
  listed=()
  # (Read at once: the list changes as locks come and go, and a read in parts
  # could miss a line.)
  locks="$(cat /proc/locks 2>/dev/null)" || return 1
  # "1: FLOCK  ADVISORY  WRITE 1234 fe:00:5341630 0 EOF"; one waiting for the
  # lock is listed after "->".
  while read -r n type mode rw pid dev rest; do
    [ "$type" = FLOCK ] || continue
    if [ "$dev" = "$key" ]; then
      listed+=("$pid")
      holder_key="$dev"
    elif [[ "$dev" == *":$ino" ]]; then
      others+=("$pid")
      if [ -z "$holder_key" ]; then holder_key="$dev"; fi
    fi
  done <<< "$locks"
  listed+=("${others[@]}")
}

# Finds every process that holds the lock of the folder `dir` (absolute, one
# that opens). The system lists only the process that took a lock, and that
# one may have ended or passed its descriptor on: flock(1) typed in a terminal
# runs its command with the descriptor open, so that ending flock leaves its
# command holding the lock; a shell that took it through a descriptor of its
# own keeps it after flock has ended. So every process whose descriptors this
# user can read is looked into (root reads them all), and holds the lock when
# one of its descriptors does; a process the system lists whose descriptors
# this user cannot read holds it as far as this user can tell, and so does
# each process it started whose descriptors this user cannot read either,
# unless it is a keeper of this program, which runs its waiter without the
# descriptor.
#
# Into `holder_pids` (by their numbers), `holder_uids`, `holder_cmds` (the
# command lines, shown) and `holder_ours` (1 for a keeper of this program run
# by this user or by root, 0 for any other process), `holder_command` (the
# command that such a keeper, the first one found, keeps the lock for, as its
# command line names it: scripts/run.sh or scripts/test.sh; empty for a keeper
# that names none), and `holder_kind`:
# "other" when one of them is not a keeper of ours, "ours" when each is,
# "none" when the system lists no holder, or the one it listed let the lock go
# meanwhile, and "unknown" when this user cannot see the holder (a process of
# another user that keeps the lock through a descriptor it was given);
# `holder_key` is then the folder's "MAJ:MIN:INODE" as the system lists its
# locks.
lock_holder() {
  local dir="$1" maj min ino devino key listed=() before files file pid fd child status uid euid args=() shown
  local -A holding=()
  holder_kind=none holder_key="" holder_command="" holder_pids=() holder_uids=() holder_cmds=() holder_ours=()
  read -r maj min ino devino < <(stat -L -c '%Hd %Ld %i %d:%i' -- "$dir/." 2>/dev/null) || return 0
  key="$(printf '%02x:%02x' "$maj" "$min")"
  if ! lock_listed "$key" "$ino"; then
    holder_kind=unknown
    return 0
  fi
  [ ${#listed[@]} -gt 0 ] || return 0
  before="${listed[*]}"
  # (grep's status is not read: a descriptor closed meanwhile is an error of its own.)
  files="$(printf '%s\0' /proc/[0-9]*/fdinfo/* 2>/dev/null \
             | xargs -0 -r grep -lsE "$(lock_line "$ino")" 2>/dev/null)" || true
  while IFS= read -r file; do
    [ -n "$file" ] || continue
    pid="${file#/proc/}"
    pid="${pid%%/*}"
    fd="${file##*/}"
    [ -z "${holding[$pid]:-}" ] || continue
    if [ "$(stat -L -c '%d:%i' -- "/proc/$pid/fd/$fd" 2>/dev/null)" = "$devino" ]; then
      holding[$pid]=1
    fi
  done <<< "$files"
  for pid in "${listed[@]}"; do
    [ "$pid" -gt 0 ] 2>/dev/null && [ -e "/proc/$pid" ] || continue
    lock_fds_readable "$pid" && continue
    holding[$pid]=1
    lock_keeper_of "$pid" "$devino" && continue
    for child in $(lock_descendants "$pid"); do
      lock_fds_readable "$child" || holding[$child]=1
    done
  done
  for pid in $(printf '%s\n' "${!holding[@]}" | sort -n); do
    # A process that has ended, or is ending (a zombie, which no longer holds
    # anything), holds nothing.
    status="$(cat "/proc/$pid/status" 2>/dev/null)" || continue
    [[ "$status" =~ (^|$'\n')State:[[:space:]]*[ZX] ]] && continue
    [[ "$status" =~ (^|$'\n')Uid:[[:space:]]*([0-9]+)[[:space:]]+([0-9]+) ]] || continue
    uid="${BASH_REMATCH[2]}"
    euid="${BASH_REMATCH[3]}"
    args=()
    mapfile -d '' args 2>/dev/null < "/proc/$pid/cmdline" || true
    [ ${#args[@]} -gt 0 ] || continue
    shown="${args[*]}"
    shown="${shown//[[:cntrl:]]/ }"
    if [ ${#shown} -gt 300 ]; then shown="${shown:0:300}…"; fi
    holder_pids+=("$pid")
    holder_uids+=("$uid")
    holder_cmds+=("$shown")
    if lock_keeper_of "$pid" "$devino" && { [ "$uid" = "$UID" ] || [ "$uid" = 0 ]; } \
       && { [ "$euid" = "$UID" ] || [ "$euid" = 0 ]; }; then
      holder_ours+=(1)
      if [ "$holder_kind" = none ]; then
        holder_kind=ours
        # flock ... bash -c WAITER COMMAND kavelto-lock FOLDER
        holder_command="${args[${#args[@]} - 3]}"
      fi
    else
      holder_ours+=(0)
      holder_kind=other
    fi
  done
  # None seen: a holder that has just ended, and the lock with it, is none; one
  # the system still lists is one this user cannot see.
  if [ ${#holder_pids[@]} -eq 0 ] && lock_listed "$key" "$ino" && [ "${listed[*]}" = "$before" ]; then
    holder_kind=unknown
  fi
}

# Ends the command, refusing to wait for the holders of the lock of `dir`
# found by lock_holder, when one of them is no command of this program run by
# this user or by root: names every such process, with its user, and says how
# to end them all. `doing` says what the command cannot do.
lock_refused() {
  local dir="$1" doing="$2" me sudo="" i others=() whom="" user several=""
  me="$(id -un 2>/dev/null || id -u)"
  if [ "$EUID" -ne 0 ]; then sudo="sudo "; fi
  if [ "$holder_kind" = unknown ]; then
    echo "Kavelto: impossibile $doing: il blocco della cartella $dir è tenuto da un processo che l'utente $me non può vedere (di un altro utente). Un amministratore trova il processo, con il suo utente e il suo comando, con il comando" >&2
    printf "  %ssh -c 'grep -lrs \" %s \" /proc/[0-9]*/fdinfo | cut -d/ -f3 | sort -u | xargs -r -n1 ps -o user=,pid=,args= -p'\n" \
           "$sudo" "$holder_key" >&2
    echo "Kavelto: chiudere quel processo (o chiedere a un amministratore di terminarlo), poi avviare di nuovo." >&2
    exit 1
  fi
  for i in "${!holder_pids[@]}"; do
    [ "${holder_ours[i]}" = 1 ] || others+=("$i")
  done
  if [ ${#others[@]} -gt 1 ]; then several=1; fi
  if [ -n "$several" ]; then
    echo "Kavelto: impossibile $doing: il blocco della cartella $dir è tenuto dai processi seguenti, che non sono comandi di Kavelto di questo utente né dell'amministratore (root):" >&2
  else
    i="${others[0]}"
    echo "Kavelto: impossibile $doing: il blocco della cartella $dir è tenuto dal processo ${holder_pids[i]} dell'utente $(user_named "${holder_uids[i]}"), che non è un comando di Kavelto di questo utente né dell'amministratore (root):" >&2
  fi
  local pids=""
  for i in "${others[@]}"; do
    if [ -n "$several" ]; then
      printf "  processo %s dell'utente %s: %s\n" "${holder_pids[i]}" "$(user_named "${holder_uids[i]}")" \
             "${holder_cmds[i]}" >&2
    else
      printf '  %s\n' "${holder_cmds[i]}" >&2
    fi
    pids+=" ${holder_pids[i]}"
    if [ "${holder_uids[i]}" != "$UID" ]; then
      user="$(user_named "${holder_uids[i]}")"
      case ", $whom, " in *", $user, "*) ;; *) whom="${whom:+$whom, }$user" ;; esac
    fi
  done
  local them="quel programma" end="terminarlo"
  if [ -n "$several" ]; then them="quei programmi" end="terminarli"; fi
  if [ -n "$whom" ]; then
    echo "Kavelto: chiedere all'utente $whom di chiudere $them, oppure $end come amministratore con il comando" >&2
  else
    echo "Kavelto: chiudere $them, oppure $end con il comando" >&2
    sudo=""
  fi
  printf '  %skill%s\n' "$sudo" "$pids" >&2
  echo "Kavelto: poi avviare di nuovo." >&2
  exit 1
}

# Writes the lines given on the output: what a command that waits says. The
# script that reads this file may put a function of its own in its place.
lock_print() {
  printf '%s\n' "$@"
}

# What goes on while the command waits, into `going_on`: which command of this
# program holds the lock of the build folder `dir` (found by lock_holder), as
# its keeper's command line names it, or `what` where it names none (a keeper
# of an earlier version).
lock_going_on() {
  local dir="$1" who=""
  going_on="$2"
  case "$holder_command" in
    scripts/run.sh) who="comando di avvio del programma ($holder_command)" ;;
    scripts/test.sh) who="comando di test ($holder_command)" ;;
  esac
  if [ -n "$who" ]; then
    if [ "$holder_command" = "$lock_command" ]; then who="un altro $who"; else who="il $who"; fi
    going_on="$who sta usando la cartella di compilazione $dir"
  fi
}

# Says that the command waits for the command of this program that holds the
# lock of the build folder `dir` (see lock_going_on). While the test command
# holds it, the lines of lock_meanwhile follow: what the user can do meanwhile.
lock_wait_said() {
  local going_on
  lock_going_on "$@"
  lock_print "Kavelto: $going_on; attendo che finisca… (Ctrl+C per annullare)"
  if [ "$holder_command" = scripts/test.sh ] && [ -n "$lock_meanwhile" ]; then
    lock_print "$lock_meanwhile"
  fi
}

# "1 secondo", "45 secondi", "1 minuto", "19 minuti" (the whole minutes).
lock_duration() {
  if [ "$1" -lt 60 ]; then
    if [ "$1" -eq 1 ]; then echo "1 secondo"; else echo "$1 secondi"; fi
  elif [ "$1" -lt 120 ]; then
    echo "1 minuto"
  else
    echo "$(($1 / 60)) minuti"
  fi
}

# Says again that the command still waits for the command that holds the lock
# of the build folder `dir` (see lock_going_on), and that it has waited for
# `waited` seconds.
lock_still_said() {
  local going_on
  lock_going_on "$1" "$2"
  lock_print "Kavelto: ${going_on/ sta usando / sta ancora usando }; attendo da $(lock_duration "$3") che finisca… (Ctrl+C per annullare)"
}

# Takes the lock of the folder `dir` for as long as this command runs. When a
# command of this program run by this user or by root holds it, says that
# `what` is going on and waits until it ends, saying so again whenever another
# such command holds it next (the run command that took the folder once the
# test command it waited for had ended), and again every lock_repeat seconds
# in which it said nothing, with how long it has waited; any other holder is
# refused (see above), saying that the command cannot `doing` (by default:
# work in `dir`). Ends the command, saying why in Italian and what to do, when
# the lock cannot be had at all.
hold_lock() {
  local dir="$1" what="$2" doing="${3:-}"
  case "$dir" in
    /*) ;;
    *) dir="$PWD/$dir" ;;
  esac
  if [ -z "$doing" ]; then doing="lavorare nella cartella $dir"; fi
  lock_folder_opens "$dir"
  # The pipe the waiter reads: one descriptor open on both of its ends, then one
  # for each end (Linux opens a pipe again through /dev/fd).
  local both to from keeper_out said waiting=0 waited_for="" unseen=0 unlisted=0 mode=(-n) began=0 said_at=0
  exec {both}<> <(:)
  exec {from}<"/dev/fd/$both" {to}>"/dev/fd/$both"
  exec {both}<&-
  while :; do
    lock_keeper "$dir" "$from" "$to" "${mode[@]}"
    if [ "$said" = held ]; then
      break
    fi
    exec {keeper_out}<&-
    if [ "$said" != "ended $lock_busy" ]; then
      # What stands at the folder's place may have changed meanwhile.
      lock_folder_opens "$dir"
      # flock fails on a folder of a disk that does not take locks (some network disks).
      echo "Kavelto: impossibile bloccare la cartella $dir, che impedisce a due comandi di lavorare insieme nella stessa cartella: il disco che la contiene non lo consente (un disco di rete?). Indicare con KAVELTO_HOME una cartella su un disco di questo computer." >&2
      exit 1
    fi
    lock_holder "$dir"
    case "$holder_kind" in
      ours)
        unseen=0 unlisted=0
        if [ "$waiting" = 0 ] || [ "$holder_command" != "$waited_for" ]; then
          lock_wait_said "$dir" "$what"
          if [ "$waiting" = 0 ]; then began="$SECONDS"; fi
          waiting=1 waited_for="$holder_command" said_at="$SECONDS"
        elif [ $((SECONDS - said_at)) -ge "$lock_repeat" ]; then
          lock_still_said "$dir" "$what" $((SECONDS - began))
          said_at="$SECONDS"
        fi
        ;;
      other) lock_refused "$dir" "$doing" ;;
      unknown)
        # A holder this user cannot see: refused once it is still unseen at
        # the next try (one that was ending is gone by then).
        unseen=$((unseen + 1))
        if [ "$unseen" -ge 2 ]; then
          lock_refused "$dir" "$doing"
        fi
        ;;
      *)
        # It let the lock go meanwhile: tried again. A lock that is taken at
        # every try while the system lists no holder of it (one on another
        # computer, through a network disk) is refused as one that cannot be
        # seen.
        unlisted=$((unlisted + 1))
        if [ "$unlisted" -ge 5 ]; then
          holder_kind=unknown
          lock_refused "$dir" "$doing"
        fi
        ;;
    esac
    # The next try waits a second at most for the lock: the holder is then
    # looked for again, for as long as the wait lasts.
    mode=(-w 1)
  done
  lock_fds+=("$to" "$from" "$keeper_out")
}

# Lets the locks taken go, and waits until each keeper has ended: a program
# started next holds none of them for as long as it runs.
release_locks() {
  local i to from out line
  for ((i = 0; i < ${#lock_fds[@]}; i += 3)); do
    to="${lock_fds[i]}"
    from="${lock_fds[i + 1]}"
    out="${lock_fds[i + 2]}"
    # The line lets the waiter go even while a process this command started
    # still holds the pipe's writing end; this command keeps the reading end,
    # so that the writing never fails.
    echo go >&"$to"
    exec {to}>&-
    while IFS= read -r line <&"$out"; do :; done
    exec {out}<&- {from}<&-
  done
  lock_fds=()
}
