# Read by run.sh and test.sh: a file size limit set for the user (ulimit -f)
# that the build's own files would pass stops the command before the build.
#
# The build writes files of up to about 200 MB (the precompiled headers, the
# test programs), and needs a limit of 1 GiB at least (below): under a smaller
# one the compiler or the linker could be ended half way by the limit's signal,
# and the build tools would tell it in the desktop's language, with their own
# status. The limit's value is read instead, before anything is built: the
# limit is told as the cause, with what the build needs and what to do, and
# nothing is started.

# The smallest limit the build gets through, in blocks of 1024 bytes (1 GiB,
# five times the largest file it writes).
file_limit_needed=1048576

# Ends the command, saying that `$1` (what did not happen: "il programma non è
# stato avviato"), when the file size limit is smaller than the build needs.
refuse_small_file_limit() {
  local limit
  limit="$(ulimit -f)"
  if [ "$limit" = unlimited ] || [ "$limit" -ge "$file_limit_needed" ]; then
    return 0
  fi
  echo "Kavelto: per questo utente è impostato un limite alla dimensione dei file (ulimit -f, ora di $limit blocchi da 1024 byte) più piccolo di quanto richiede la compilazione, almeno 1 GiB ($file_limit_needed blocchi): la compilazione si fermerebbe a metà, e non è stata avviata." >&2
  echo "Kavelto: aprire un nuovo terminale e avviare di nuovo da lì: il limite impostato con ulimit -f vale solo per il terminale in cui è stato dato, dove un utente spesso non lo può più togliere. Se il limite c'è anche nel nuovo terminale, lo fissa l'amministratore (in /etc/security/limits.conf): chiedergli di toglierlo." >&2
  echo "Kavelto: $1." >&2
  exit 1
}
