# The cases of the program folder's lock that take two users, root and the user
# nobody, run by root (install_lock_check.cmake with USERS). SHARED is a folder
# every user can enter, which holds a copy of the clone (kavelto: its scripts,
# data and build folder with an earlier version's archives) and the stand-in
# tools that hold an install (bin); CLONE is the clone itself, READY the folder
# of the stand-in tools.
#
# A command waits only for an install of the program run by its own user or by
# root: the user nobody waits for root's install, root refuses at once to wait
# for nobody's. Any process of the user nobody that holds a lock (flock typed
# in a terminal, a shell that keeps its descriptor, one handed the lock by the
# install waited for) is named with its user, and root's command refuses at
# once. A holder that nobody cannot see (a shell of root's that keeps its
# descriptor) is refused too, with the command that shows it to an
# administrator, which is tried.
include(${CMAKE_CURRENT_LIST_DIR}/install_expect.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/install_names.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/install_lock_holders.cmake)
set(as_nobody setpriv --reuid=65534 --regid=65534 --clear-groups)
set(copy "${SHARED}/kavelto")
set(installer "${copy}/scripts/install_program.cmake")
set(path "PATH=${SHARED}/bin:${READY}:$ENV{PATH}")
set(direct ${CMAKE_COMMAND} "-DBUILD='${copy}/build'" "-DDATA='${copy}/data'")
string(CONCAT whole "d Documenti_Allegati\nf 2026.sca\nf Clienti.pro\nf Documenti_Allegati/a.pdf\nf Kavelto.ini\n"
       "f kavelto\nf unins000.dll\n")

# A folder under SHARED that the user nobody can enter, into `out`.
function(shared_folder out name)
  set(dir "${SHARED}/${name}")
  file(MAKE_DIRECTORY "${dir}")
  execute_process(COMMAND chmod 0755 "${dir}")
  set(${out} "${dir}" PARENT_SCOPE)
endfunction()

# Two program folders side by side share one lock (the folder that holds them):
# A, root's, and B, the user nobody's (an administrator made it and gave it to
# the user). The first command is held inside its copy of the earlier archives;
# the second is typed meanwhile.
shared_folder(fifos gare)
execute_process(COMMAND chmod 0777 "${fifos}")
foreach(row "by root, then by the user nobody|root|A|nobody|B"
            "by the user nobody, then by root|nobody|B|root|A")
  string(REPLACE "|" ";" parts "${row}")
  list(GET parts 0 what)
  list(GET parts 1 first_user)
  list(GET parts 2 first_home)
  list(GET parts 3 second_user)
  list(GET parts 4 second_home)
  string(MAKE_C_IDENTIFIER "${first_user}" name)
  shared_folder(place "due-${name}")
  file(MAKE_DIRECTORY "${place}/B")
  execute_process(COMMAND chown 65534:65534 "${place}/B")
  set(commands "")
  foreach(who ${first_user} -- ${second_user})
    if(who STREQUAL "--")
      list(APPEND commands --)
      continue()
    endif()
    if(who STREQUAL first_user)
      set(home "${place}/${first_home}")
    else()
      set(home "${place}/${second_home}")
    endif()
    list(APPEND commands "${SHARED}")
    if(who STREQUAL "nobody")
      list(APPEND commands ${as_nobody})
    endif()
    list(APPEND commands env RACE_AT=copy ${path} ${direct} "-DDST='${home}'" -P "${installer}")
  endforeach()
  execute_process(COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/install_race.sh "${fifos}" ${commands}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE raced ERROR_VARIABLE err)
  if(second_user STREQUAL "nobody")
    # The user nobody waits for root's install, then installs.
    string(FIND "${raced}" "first: ended 0\nsecond: waited\nsecond: ended 0\n" ended)
    string(FIND "${raced}" "Kavelto: un'altra installazione è in corso nella cartella ${place}/B; attendo che finisca"
           said)
    if(NOT rc EQUAL 0 OR NOT ended EQUAL 0 OR said LESS 0)
      message(FATAL_ERROR "${what}: the second command did not wait for the first as it should, or one failed "
                          "(${rc}):\n${raced}\n${err}")
    endif()
    foreach(home A B)
      contents("${place}/${home}" found)
      if(NOT found STREQUAL whole)
        message(FATAL_ERROR "${what}: the program folder ${home} is not whole:\n${found}\n${raced}")
      endif()
    endforeach()
  else()
    # Root refuses at once to wait for the user nobody's install, naming it;
    # that install ends well.
    string(FIND "${raced}" "first: ended 0\nsecond: did not wait\nsecond: ended 1\n" ended)
    if(NOT rc EQUAL 0 OR NOT ended EQUAL 0)
      message(FATAL_ERROR "${what}: the second command did not refuse at once, or the first failed "
                          "(${rc}):\n${raced}\n${err}")
    endif()
    expect_refused(1 "${raced}" "${what}"
                   "Kavelto: impossibile installare nella cartella ${place}/A: il blocco della cartella ${place} è tenuto dal processo"
                   "dell'utente nobody, che non è un comando di Kavelto di questo utente né dell'amministratore (root):"
                   "kavelto-lock ${place}"
                   "Kavelto: chiedere all'utente nobody di chiudere quel programma, oppure terminarlo come amministratore con il comando")
    if(EXISTS "${place}/A")
      message(FATAL_ERROR "${what}: root's program folder was made:\n${raced}")
    endif()
    contents("${place}/B" found)
    if(NOT found STREQUAL whole)
      message(FATAL_ERROR "${what}: the user nobody's program folder is not whole:\n${found}\n${raced}")
    endif()
  endif()
endforeach()

# A lock that a process of the user nobody holds stops root's commands at once,
# the process named with its user.
set(n 0)
foreach(row "a flock typed in a terminal|flock|run" "a shell that keeps its descriptor|shell|direct"
            "a process handed the lock by the install waited for|handed|run")
  string(REPLACE "|" ";" parts "${row}")
  list(GET parts 0 what)
  list(GET parts 1 kind)
  list(GET parts 2 by)
  math(EXPR n "${n} + 1")
  shared_folder(place "tenuta-${n}")
  set(home "${place}/Officina")
  holder_command(holder ${kind} "${place}" ${as_nobody})
  if(by STREQUAL "run")
    set(command env "KAVELTO_HOME=${home}" "PATH=${READY}:$ENV{PATH}" "${CLONE}/scripts/run.sh")
  else()
    set(command env ${path} ${direct} "-DDST='${home}'" -P "${installer}")
  endif()
  held_while(${kind} "${what} by the user nobody" nobody "${place}" "${home}" ${holder} -- ${command})
endforeach()

# A shell of root's that keeps the descriptor it took the lock through: the
# user nobody may not look into root's descriptors, and the process the system
# lists (flock) has ended. The command refuses, saying so, with the command
# that finds the holder for an administrator: typed by root, it names it.
shared_folder(place "nascosta")
execute_process(COMMAND chown 65534:65534 "${place}")
holder_command(holder shell "${place}")
execute_process(COMMAND bash "${holder_script}" ${holder} -- ${as_nobody}
                        env ${path} ${direct} "-DDST='${place}/Officina'" -P "${installer}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "^holder ([0-9]+)\ndid not wait\n(.*)\nended ([0-9]+)\n$")
  message(FATAL_ERROR "a holder the user nobody cannot see: the holder or the command did not go as they should "
                      "(${rc}):\n${out}\n${err}")
endif()
set(pid "${CMAKE_MATCH_1}")
set(said "${CMAKE_MATCH_2}")
expect_refused("${CMAKE_MATCH_3}" "${said}" "a holder the user nobody cannot see"
               "Kavelto: impossibile installare nella cartella ${place}/Officina: il blocco della cartella ${place} è tenuto da un processo che l'utente nobody non può vedere (di un altro utente)."
               "Un amministratore trova il processo, con il suo utente e il suo comando, con il comando")
if(NOT said MATCHES "\n +sudo (sh -c '[^\n]*')\n")
  message(FATAL_ERROR "a holder the user nobody cannot see: no command for an administrator:\n${said}")
endif()
set(advice "${CMAKE_MATCH_1}")
# (Held again to try the command: the holder of the case above has ended.)
execute_process(COMMAND bash "${holder_script}" ${holder} -- bash -c "${advice}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "^holder ([0-9]+)\ndid not wait\nroot +([0-9]+) +cat\nended 0\n$"
   OR NOT CMAKE_MATCH_1 STREQUAL CMAKE_MATCH_2)
  message(FATAL_ERROR "the administrator's command does not name the holder:\n${advice}\n${out}\n${err}")
endif()
if(EXISTS "${place}/Officina")
  message(FATAL_ERROR "a holder the user nobody cannot see: the program folder was made")
endif()

# A folder of the path to the program folder that the user cannot write is
# named as that, and the folder that would hold the lock is not made.
shared_folder(place "chiusa")
set(home "${place}/sopra/Officina")
execute_process(COMMAND ${as_nobody} bash -c [=[. "$1" && hold_program_folder_lock "$2"]=] lock
                        "${copy}/scripts/lock.sh" "${home}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
expect_refused("${rc}" "${err}" "a folder the user nobody cannot write"
               "Kavelto: impossibile creare la cartella ${place}/sopra, che contiene la cartella del programma ${home}: l'utente nobody non ha il permesso di scrivere nella cartella ${place}. Indicare un'altra cartella con KAVELTO_HOME, oppure rimediare e avviare di nuovo.")

# A device at the place of build/ stops the run command at once, named in
# Italian with what to do.
file(RENAME "${CLONE}/build" "${CLONE}/build.vera")
execute_process(COMMAND mknod "${CLONE}/build" c 1 3 RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  file(RENAME "${CLONE}/build.vera" "${CLONE}/build")
  message(FATAL_ERROR "cannot make a device at ${CLONE}/build: ${err}")
endif()
execute_process(COMMAND env "KAVELTO_HOME=${SHARED}/non-avviato" "PATH=${READY}:$ENV{PATH}" "${CLONE}/scripts/run.sh"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(REMOVE "${CLONE}/build")
file(RENAME "${CLONE}/build.vera" "${CLONE}/build")
expect_refused("${rc}" "${err}" "a device in the place of build/"
               "Kavelto: impossibile usare la cartella ${CLONE}/build: al suo posto c'è un dispositivo."
               "Spostare altrove o eliminare ${CLONE}/build, poi avviare di nuovo.")
