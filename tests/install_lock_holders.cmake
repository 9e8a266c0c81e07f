# The holders of a lock that are no command of the program, for
# install_lock_check.cmake and install_lock_users.cmake: a command typed while
# one of them holds its lock refuses at once, naming it.
set(holder_script "${CMAKE_CURRENT_LIST_DIR}/install_holder.sh")

# The command line, into `out`, of a process that holds the lock of the folder
# `dir` and says so as install_holder.sh wants, by `kind`:
#   flock   flock typed in a terminal, which runs a program while it holds the
#           lock (the process the system lists as the lock's holder);
#   shell   a shell that keeps the descriptor it took the lock through (flock,
#           which the system lists, has ended);
#   handed  an install of the program, as its keeper's command line shows, that
#           hands the lock to a process it started: once the install has ended,
#           that process holds it.
# ARGN is what runs the process that holds the lock as another user (none: this
# user). (No ";" in what a shell is given: it would split the list.)
function(holder_command out kind dir)
  list(JOIN ARGN " " as)
  if(kind STREQUAL "flock")
    set(command ${ARGN} flock "${dir}" sh -c "echo held && exec cat > /dev/null")
  elseif(kind STREQUAL "shell")
    set(command ${ARGN} bash -c [=[exec 3<"$1/." && flock 3 && echo held && exec cat > /dev/null]=] shell "${dir}")
  else()
    set(command env "STRANGER=${as}" flock -n "${dir}/." bash -c
                "$STRANGER sleep infinity < /dev/null > /dev/null 2>&1 &\necho \"held $!\"\nread -r _"
                kavelto-lock "${dir}")
  endif()
  set(${out} ${command} PARENT_SCOPE)
endfunction()

# Runs install_holder.sh with ARGN (the holder, "--", the command) and checks
# that the command refused at once (or, for a lock `kind` "handed", once the
# install it waited for had ended), naming the process that holds the lock of
# `locked`, its user `user` and how to end it, and that the program folder
# `home` was not made. `what` names the case.
function(held_while kind what user locked home)
  execute_process(COMMAND bash "${holder_script}" ${ARGN}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT out MATCHES "^holder ([0-9]+)( ([0-9]+))?\n([^\n]*)\n(.*)\nended ([0-9]+)\n$")
    message(FATAL_ERROR "${what}: the holder or the command did not go as they should (${rc}):\n${out}\n${err}")
  endif()
  set(pid "${CMAKE_MATCH_1}")
  if(NOT "${CMAKE_MATCH_3}" STREQUAL "")
    set(pid "${CMAKE_MATCH_3}")
  endif()
  set(waited "${CMAKE_MATCH_4}")
  set(said "${CMAKE_MATCH_5}")
  set(ended "${CMAKE_MATCH_6}")
  set(want "did not wait")
  if(kind STREQUAL "handed")
    set(want "waited")
  endif()
  if(NOT waited STREQUAL want)
    message(FATAL_ERROR "${what}: the command ${waited}, it should have ${want}:\n${out}")
  endif()
  expect_refused("${ended}" "${said}" "${what}"
                 "il blocco della cartella ${locked} è tenuto dal processo ${pid} dell'utente ${user}, che non è un comando di Kavelto di questo utente né dell'amministratore (root):"
                 "kill ${pid}" "Kavelto: poi avviare di nuovo.")
  if(EXISTS "${home}")
    message(FATAL_ERROR "${what}: the program folder was made:\n${out}")
  endif()
endfunction()
