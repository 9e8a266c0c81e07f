# Read by run.sh, test.sh and the installer (install_program.cmake): the locks
# that keep two commands from working in one folder at once (two terminals, a
# second start typed while the first one builds, an installer called directly).
# A second command waits for the first, saying so; it then finds the folder as
# the first one left it, whole.
#
# A lock is flock's, held on an open descriptor of a folder: the system lets it
# go when the command ends however it ends (Ctrl+C, a kill, a crash), so no lock
# is ever left behind to be cleared by hand. No lock file is made anywhere: a
# file in a place every user can write (/run/lock, /tmp) could be put there
# first by another user, as a FIFO that blocks its opening, a link that leads
# the file elsewhere, or a file the user cannot read.

# The descriptors of the locks taken, to be closed before the command hands
# over to the program it starts.
lock_fds=()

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

# Takes the lock of the folder `dir` for as long as this command runs. When
# another command holds it, says that `what` is going on and waits until it
# ends. Ends the command, saying why in Italian and what to do, when the lock
# cannot be had at all.
hold_lock() {
  local dir="$1" what="$2" fd rc standing
  # The "/." makes the opening fail at once on anything that is not a folder (a
  # FIFO would keep it waiting for a writer forever), and opening a folder can
  # make nothing.
  if ! { exec {fd}<"$dir/."; } 2>/dev/null; then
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
  fi
  lock_fds+=("$fd")
  flock -n "$fd" 2>/dev/null && rc=0 || rc=$?
  if [ "$rc" -eq 1 ]; then
    echo "Kavelto: $what; attendo che finisca… (Ctrl+C per annullare)"
    flock "$fd" 2>/dev/null && rc=0 || rc=$?
  fi
  if [ "$rc" -ne 0 ]; then
    # flock fails on a folder of a disk that does not take locks (some network disks).
    echo "Kavelto: impossibile bloccare la cartella $dir, che impedisce a due comandi di lavorare insieme nella stessa cartella: il disco che la contiene non lo consente (un disco di rete?). Indicare con KAVELTO_HOME una cartella su un disco di questo computer." >&2
    exit 1
  fi
}

# The folder whose lock is the program folder `home`'s (an absolute path), into
# `lock_dir`: the folder that holds it, by its real path. A folder's own inode is
# the same however its path is written (through a link, with "..") and for
# every user, root included; only whoever may write the folder above it can
# put anything in its place. (The program folder itself would not do: a new one
# is filled under another name and renamed into place, which changes the
# inode its lock is held on. Two program folders side by side share one lock,
# which costs no more than a short wait.) The installer finds the same folder
# (install_program.cmake).
program_folder_lock_dir() {
  local real
  # (A command's output loses the line breaks that end it: the "x" after it keeps them.)
  if real="$(realpath -m -- "$1" 2>/dev/null && echo x)"; then
    real="${real%$'\n'x}"
  else
    real="$1"  # a loop of links: the installer refuses the folder anyway
  fi
  lock_dir="${real%/*}"
  if [ -z "$lock_dir" ]; then lock_dir=/; fi
}

# Takes the lock of the program folder `home` (an absolute path, one the
# installer's check accepted) for as long as this command runs; the folder that
# holds it is made first if missing. KAVELTO_LOCK_HELD then tells the installer
# run under this command which lock is held already: it does not wait for the
# command that started it.
hold_program_folder_lock() {
  local home="$1" lock_dir
  program_folder_lock_dir "$home"
  local said cause
  if [ ! -d "$lock_dir/." ] && ! said="$(LC_ALL=C mkdir -p -- "$lock_dir" 2>&1)"; then
    case "$said" in
      *"Permission denied"*) cause="l'utente $(id -un 2>/dev/null || id -u) non ha il permesso di scrivere nella cartella che la contiene" ;;
      *"Read-only file system"*) cause="il disco è in sola lettura" ;;
      *"No space left"*|*"quota exceeded"*) cause="il disco è pieno" ;;
      *"Not a directory"*|*"File exists"*) cause="al posto di una cartella del suo percorso c'è un file" ;;
      *) cause="$said" ;;
    esac
    echo "Kavelto: impossibile creare la cartella $lock_dir, che contiene la cartella del programma $home: $cause. Indicare un'altra cartella con KAVELTO_HOME, oppure rimediare e avviare di nuovo." >&2
    exit 1
  fi
  hold_lock "$lock_dir" "un'altra installazione è in corso nella cartella $home"
  export KAVELTO_LOCK_HELD="$lock_dir"
}

# Closes the descriptors of the locks taken: a program started next does not
# hold them for as long as it runs.
release_locks() {
  local fd
  for fd in "${lock_fds[@]}"; do
    exec {fd}<&-
  done
  lock_fds=()
  unset KAVELTO_LOCK_HELD
}
