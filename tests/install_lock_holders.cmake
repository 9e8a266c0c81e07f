# The holders of a lock that are no command of the program, for
# install_lock_check.cmake and install_lock_users.cmake: a command typed while
# they hold build/'s lock refuses, naming every process that holds it, with
# its user, and how to end them all.
set(holder_script "${CMAKE_CURRENT_LIST_DIR}/install_holder.sh")

# The command line, into `out`, of a process that holds the lock of the folder
# `dir` and says so as install_holder.sh wants ("held", the processes the
# refusal must name, "-", those it must not), by `kind`:
#   flock    flock typed in a terminal, which runs a program while it holds the
#            lock, the descriptor open (the process the system lists as the
#            lock's holder, and the one it runs: ending flock alone would leave
#            the lock to its program);
#   shell    a shell that keeps the descriptor it took the lock through (flock,
#            which the system lists, has ended);
#   handed   a keeper of the program (flock with the mark of scripts/lock.sh)
#            that runs its waiter with the descriptor open, and the waiter a
#            program that keeps it too: those two hold the lock with the
#            keeper, which is named only when it is no keeper of this user's
#            or root's (the program, asked to end, is stopped first, as
#            Ctrl+Z would stop it, and ends only once resumed: install_holder.sh
#            resumes it as it waits for its end);
#   becomes  a process with a keeper's command line that holds the lock and,
#            at the first line it reads, runs another program, which keeps it:
#            a command that waited for it judges it again;
#   passes   a keeper of the test command that, at the first line it reads,
#            becomes a keeper of the run command, which keeps the lock until
#            the next line (as a run command that takes the lock as soon as
#            the test command has let it go): a command that waited for the
#            test command waits for the run command, saying so;
#   test     a keeper of the test command that keeps the lock until the first
#            line it reads (a test command at work, for its whole run).
# ARGN is what runs the processes that hold the lock as another user (none:
# this user). (No ";" in what a shell is given: it would split the list.)
function(holder_command out kind dir)
  if(kind STREQUAL "flock")
    set(command ${ARGN} flock "${dir}" sh -c "echo \"held $PPID $$\" && exec cat > /dev/null")
  elseif(kind STREQUAL "shell")
    set(command ${ARGN} bash -c [=[exec 3<"$1/." && flock 3 && echo "held $$" && exec cat > /dev/null]=] shell "${dir}")
  elseif(kind STREQUAL "handed")
    set(keeper "- $PPID")
    if(ARGN)
      set(keeper "$PPID")  # another user's keeper is none of ours
    endif()
    set(command ${ARGN} flock -n "${dir}/." bash -c
                "perl -e '\$SIG{TERM} = sub { kill(STOP => $$), exit }, sleep while 1' < /dev/null > /dev/null 2>&1 &\necho \"held $$ $! ${keeper}\"\nread -r _"
                kavelto-lock "${dir}")
  elseif(kind STREQUAL "passes")
    set(command ${ARGN} bash -c [=[exec -a flock bash -c "$1" scripts/test.sh kavelto-lock "$2"]=] passes
                [=[exec 3<"$2/." && flock -n 3 && echo "held $$" && read -r _ && exec -a flock bash -c 'read -r _' scripts/run.sh kavelto-lock "$2"]=]
                "${dir}")
  elseif(kind STREQUAL "test")
    set(command ${ARGN} bash -c [=[exec -a flock bash -c "$1" scripts/test.sh kavelto-lock "$2"]=] test
                [=[exec 3<"$2/." && flock -n 3 && echo "held $$" && read -r _]=] "${dir}")
  else()
    set(command ${ARGN} bash -c [=[exec -a flock bash -c "$1" kavelto-lock "$2"]=] becomes
                [=[exec 3<"$1/." && flock -n 3 && echo "held $$" && read -r _ && exec sleep infinity]=] "${dir}")
  endif()
  set(${out} ${command} PARENT_SCOPE)
endfunction()

# Runs install_holder.sh with ARGN (the holder, "--", the command) and checks
# that the command refused at once (or, for a holder of `kind` "becomes", once
# it had waited for it), naming every process that holds the lock of `locked`
# that it must name, with its user `user`, and none it must not, with the kill
# of all of them, and that the program folder `home` was not made. `what`
# names the case; `said` gets what the command said.
function(held_while kind what user locked home)
  execute_process(COMMAND bash "${holder_script}" ${ARGN} TIMEOUT ${wait_limit}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  ended("${rc}" "${what}: the holder and the command")
  if(NOT rc EQUAL 0 OR NOT out MATCHES "^holder ([0-9 ]+)(- ([0-9 ]+))?\n([^\n]*)\n(.*)\nended ([0-9]+)\n$")
    message(FATAL_ERROR "${what}: the holder or the command did not go as they should (${rc}):\n${out}\n${err}")
  endif()
  string(STRIP "${CMAKE_MATCH_1}" named)
  string(STRIP "${CMAKE_MATCH_3}" unnamed)
  set(waited "${CMAKE_MATCH_4}")
  set(said "${CMAKE_MATCH_5}")
  set(status "${CMAKE_MATCH_6}")
  set(want "did not wait")
  if(kind STREQUAL "becomes")
    set(want "waited")
  endif()
  if(NOT waited STREQUAL want)
    message(FATAL_ERROR "${what}: the command ${waited}, it should have ${want}:\n${out}")
  endif()
  string(REPLACE " " ";" named "${named}")
  string(REPLACE " " ";" unnamed "${unnamed}")
  list(LENGTH named count)
  set(lines "")
  if(count EQUAL 1)
    expect_refused("${status}" "${said}" "${what}"
                   "il blocco della cartella ${locked} è tenuto dal processo ${named} dell'utente ${user}, che non è un comando di Kavelto di questo utente né dell'amministratore (root):")
  else()
    expect_refused("${status}" "${said}" "${what}"
                   "il blocco della cartella ${locked} è tenuto dai processi seguenti, che non sono comandi di Kavelto di questo utente né dell'amministratore (root):")
    foreach(pid ${named})
      expect_refused("${status}" "${said}" "${what}" "\n  processo ${pid} dell'utente ${user}: ")
    endforeach()
  endif()
  foreach(pid ${unnamed})
    if(said MATCHES "processo ${pid} ")
      message(FATAL_ERROR "${what}: the keeper ${pid} is named:\n${said}")
    endif()
  endforeach()
  # The kill of them all, and of none other, in any order.
  if(NOT said MATCHES "\n  (sudo )?kill ([0-9 ]+)\nKavelto: poi avviare di nuovo\\.")
    message(FATAL_ERROR "${what}: no kill advised:\n${said}")
  endif()
  string(REPLACE " " ";" killed "${CMAKE_MATCH_2}")
  list(SORT killed)
  list(SORT named)
  if(NOT killed STREQUAL named)
    message(FATAL_ERROR "${what}: the kill advised is of ${killed}, the processes that hold the lock are ${named}:\n${said}")
  endif()
  if(EXISTS "${home}")
    message(FATAL_ERROR "${what}: the program folder was made:\n${out}")
  endif()
  set(said "${said}" PARENT_SCOPE)
endfunction()
