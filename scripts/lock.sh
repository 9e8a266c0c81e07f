# Read by run.sh and test.sh: the locks that keep two commands from working in
# one folder at once (two terminals, or a second start typed while the first
# one builds). A second command waits for the first, saying so; it then finds
# the folder as the first one left it, whole.
#
# A lock is flock's, held on an open descriptor of a file or folder: the system
# lets it go when the command ends however it ends (Ctrl+C, a kill, a crash),
# so no lock is ever left behind to be cleared by hand.

# The descriptors of the locks taken, to be closed before the command hands
# over to the program it starts.
lock_fds=()

# Takes the lock of `path` (an existing file or folder) for as long as this
# command runs. When another command holds it, says that `what` is going on and
# waits until it ends. Ends the command, saying why in Italian, when the lock
# cannot be had at all.
hold_lock() {
  local path="$1" what="$2" fd
  if ! { exec {fd}<"$path"; } 2>/dev/null; then
    echo "Kavelto: impossibile aprire $path, che impedisce a due comandi di lavorare insieme nella stessa cartella." >&2
    exit 1
  fi
  lock_fds+=("$fd")
  if ! flock -n "$fd"; then
    echo "Kavelto: $what; attendo che finisca… (Ctrl+C per annullare)"
    if ! flock "$fd"; then
      echo "Kavelto: impossibile attendere la fine dell'altro comando su $path." >&2
      exit 1
    fi
  fi
}

# Closes the descriptors of the locks taken: a program started next does not
# hold them for as long as it runs.
release_locks() {
  local fd
  for fd in "${lock_fds[@]}"; do
    exec {fd}<&-
  done
  lock_fds=()
}

# The lock file of the program folder `home`, an absolute path, in `lock_file`.
# The folder may not exist yet, and its parent may be one the user cannot
# write (an administrator's /srv/officina), so the file lies in the system's
# folder of lock files, shared by every user, named after the folder's real
# path (its links resolved as far as it exists): the same folder, however it is
# reached, has one lock, whether it exists yet or not.
program_folder_lock() {
  local home="$1" real dir sum
  if real="$(realpath -m -- "$home" 2>/dev/null && echo x)"; then
    real="${real%$'\n'x}"
  else
    real="$home"  # a loop of links: the installer refuses the folder anyway
  fi
  dir=/run/lock
  if [ ! -d "$dir" ] || [ ! -w "$dir" ]; then dir=/tmp; fi
  sum="$(printf '%s' "$real" | md5sum)"
  lock_file="$dir/kavelto-cartella-${sum%% *}.lock"
  # Readable by every user: another user's command opens it to wait on it.
  if [ ! -e "$lock_file" ]; then (umask 022 && : >> "$lock_file") 2>/dev/null || true; fi
}
