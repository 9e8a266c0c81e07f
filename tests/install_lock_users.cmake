# The cases of build/'s lock that take two users, root and the user nobody, run
# by root (install_lock_check.cmake with USERS). SHARED is a folder every user
# can enter, into which a copy of the clone CLONE (kavelto: its scripts and
# data, its build folder the user nobody's), the stand-in tools (bin) and the
# real installer INSTALLER are put.
#
# A command waits only for a command of the program run by its own user or by
# root: the user nobody waits for root's run command, root refuses at once to
# wait for nobody's. Any process of the user nobody that holds the lock (flock
# typed in a terminal with the program it runs, a shell that keeps its
# descriptor, what a keeper hands it to) is named with its user, with every
# process that holds it with it, and root's command refuses at once; so does
# the user nobody's own command, told to end them itself. A holder
# that nobody cannot look into is named all the same, with the processes it
# started; one that nobody cannot see at all (a shell of root's that keeps its
# descriptor) is refused too, with the command that shows it to an
# administrator, which is tried.
cmake_minimum_required(VERSION 3.21)
include(${CMAKE_CURRENT_LIST_DIR}/install_expect.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/install_names.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/install_stand_ins.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/install_lock_holders.cmake)
set(as_nobody setpriv --reuid=65534 --regid=65534 --clear-groups)
set(drivers ${CMAKE_CURRENT_LIST_DIR})
execute_process(COMMAND chmod 0755 "${SHARED}")
set(copy "${SHARED}/kavelto")
set(notes "${SHARED}/notes")
file(MAKE_DIRECTORY "${copy}/build" "${notes}" "${SHARED}/bin")
file(COPY "${CLONE}/scripts" "${CLONE}/data" DESTINATION "${copy}")
file(COPY_FILE "${INSTALLER}" "${SHARED}/kavelto-installa")
stand_ins("${SHARED}/bin" "${notes}" "${SHARED}/kavelto-installa")
# What both users' commands write: the notes of the stand-in tools, and the log
# of the installer's build, which a run of root's would otherwise leave to root
# alone.
foreach(file "${notes}/cmake-runs" "${notes}/cmake-folders" "${notes}/setup-runs" "${copy}/build/installa.log")
  file(TOUCH "${file}")
endforeach()
execute_process(COMMAND chmod -R a+rX,go-w "${SHARED}")
execute_process(COMMAND chmod 0666 "${notes}/cmake-runs" "${notes}/cmake-folders" "${notes}/setup-runs")
execute_process(COMMAND chown -R 65534:65534 "${copy}/build")
set(path "PATH=${SHARED}/bin:$ENV{PATH}")
set(locked "${copy}/build")

# A folder under SHARED that the user nobody can enter, into `out`.
function(shared_folder out name)
  set(dir "${SHARED}/${name}")
  file(MAKE_DIRECTORY "${dir}")
  execute_process(COMMAND chmod 0755 "${dir}")
  set(${out} "${dir}" PARENT_SCOPE)
endfunction()

# Root's command and the user nobody's on one build folder: the first is held
# in its build, the second is typed meanwhile. Each has a program folder of its
# own (the user nobody's in a folder of that user's).
shared_folder(fifos gare)
execute_process(COMMAND chmod 0777 "${fifos}")
shared_folder(homes case)
file(MAKE_DIRECTORY "${homes}/nobody")
execute_process(COMMAND chown 65534:65534 "${homes}/nobody")
foreach(row "by root, then by the user nobody|root|nobody" "by the user nobody, then by root|nobody|root")
  string(REPLACE "|" ";" parts "${row}")
  list(GET parts 0 what)
  list(GET parts 1 first_user)
  list(GET parts 2 second_user)
  file(REMOVE_RECURSE "${homes}/root/Officina" "${homes}/nobody/Officina")
  set(commands "")
  foreach(who ${first_user} -- ${second_user})
    if(who STREQUAL "--")
      list(APPEND commands --)
      continue()
    endif()
    list(APPEND commands "${SHARED}")
    if(who STREQUAL "nobody")
      list(APPEND commands ${as_nobody})
    endif()
    set(hold "")
    if(who STREQUAL first_user)
      set(hold RACE_AT=build)
    endif()
    list(APPEND commands env ${hold} "KAVELTO_HOME=${homes}/${who}/Officina" ${path} "${copy}/scripts/run.sh")
  endforeach()
  execute_process(COMMAND bash ${drivers}/install_race.sh "${fifos}" tool ${commands}
                  TIMEOUT ${wait_limit} RESULT_VARIABLE rc OUTPUT_VARIABLE raced ERROR_VARIABLE err)
  ended("${rc}" "${what}")
  if(second_user STREQUAL "nobody")
    # The user nobody waits for root's command, then installs.
    string(FIND "${raced}" "first: ended 0\nsecond: waited\nsecond: ended 0\n" ended)
    string(FIND "${raced}" "Kavelto: un altro comando di avvio del programma (scripts/run.sh) sta usando la cartella di compilazione ${locked}; attendo che finisca"
           said)
    if(NOT rc EQUAL 0 OR NOT ended EQUAL 0 OR said LESS 0)
      message(FATAL_ERROR "${what}: the second command did not wait for the first as it should, or one failed "
                          "(${rc}):\n${raced}\n${err}")
    endif()
    foreach(who root nobody)
      expect("${homes}/${who}/Officina/avviato" "${homes}/${who}/Officina/kavelto\n")
    endforeach()
  else()
    # Root refuses at once to wait for the user nobody's command, naming it;
    # that command ends well.
    string(FIND "${raced}" "first: ended 0\nsecond: did not wait\nsecond: ended 1\n" ended)
    if(NOT rc EQUAL 0 OR NOT ended EQUAL 0)
      message(FATAL_ERROR "${what}: the second command did not refuse at once, or the first failed "
                          "(${rc}):\n${raced}\n${err}")
    endif()
    expect_refused(1 "${raced}" "${what}"
                   "Kavelto: impossibile lavorare nella cartella ${locked}: il blocco della cartella ${locked} è tenuto dal processo"
                   "dell'utente nobody, che non è un comando di Kavelto di questo utente né dell'amministratore (root):"
                   "kavelto-lock ${locked}"
                   "Kavelto: chiedere all'utente nobody di chiudere quel programma, oppure terminarlo come amministratore con il comando")
    if(EXISTS "${homes}/root/Officina")
      message(FATAL_ERROR "${what}: root's program folder was made:\n${raced}")
    endif()
    expect("${homes}/nobody/Officina/avviato" "${homes}/nobody/Officina/kavelto\n")
  endif()
endforeach()

# Processes of the user nobody that hold the lock stop root's commands at
# once, each named with its user (the keeper of a command of nobody's too:
# root waits for none of it).
set(n 0)
foreach(row "a flock typed in a terminal, and its program|flock|run"
            "a shell that keeps its descriptor|shell|test"
            "a keeper of the user nobody's and what it hands the lock to|handed|run")
  string(REPLACE "|" ";" parts "${row}")
  list(GET parts 0 what)
  list(GET parts 1 kind)
  list(GET parts 2 by)
  math(EXPR n "${n} + 1")
  set(home "${SHARED}/tenuta-${n}/Officina")
  holder_command(holder ${kind} "${locked}" ${as_nobody})
  if(by STREQUAL "run")
    set(command env "KAVELTO_HOME=${home}" ${path} "${copy}/scripts/run.sh")
  else()
    set(command env ${path} "${copy}/scripts/test.sh" --plain)
  endif()
  held_while(${kind} "${what} by the user nobody" nobody "${locked}" "${home}" ${holder} -- ${command})
endforeach()

# The user nobody's own flock and the program it runs, met by that user's
# command (a user who is no administrator): both are named, and the user is
# told to end them with a kill of the user's own.
set(home "${homes}/nobody/Officina-propria")
holder_command(holder flock "${locked}" ${as_nobody})
held_while(flock "the user nobody's own flock" nobody "${locked}" "${home}" ${holder} --
           ${as_nobody} env "KAVELTO_HOME=${home}" ${path} "${copy}/scripts/run.sh")
if(said MATCHES "sudo" OR NOT said MATCHES "Kavelto: chiudere quei programmi, oppure terminarli con il comando\n  kill ")
  message(FATAL_ERROR "the user nobody's own flock: the user is not told to end them with a kill of the user's own:\n${said}")
endif()

# Root's flock typed in a terminal and the program it runs, met by the user
# nobody's command: nobody may not look into root's descriptors, so the
# process the system lists is taken as a holder, and so are the processes it
# started; both are named, with an administrator's kill of both.
set(home "${homes}/nobody/Officina-radice")
holder_command(holder flock "${locked}")
held_while(flock "root's flock met by the user nobody" root "${locked}" "${home}" ${holder} --
           ${as_nobody} env "KAVELTO_HOME=${home}" ${path} "${copy}/scripts/run.sh")
if(NOT said MATCHES "chiedere all'utente root di chiudere quei programmi, oppure terminarli come amministratore con il comando\n  sudo kill ")
  message(FATAL_ERROR "root's flock met by the user nobody: no administrator's kill of them all:\n${said}")
endif()

# A shell of root's that keeps the descriptor it took the lock through: the
# user nobody may not look into root's descriptors, and the process the system
# lists (flock) has ended. The command refuses, saying so, with the command
# that finds the holder for an administrator: typed by root, it names it.
set(home "${homes}/nobody/Officina-nascosta")
holder_command(holder shell "${locked}")
execute_process(COMMAND bash "${holder_script}" ${holder} -- ${as_nobody}
                        env "KAVELTO_HOME=${home}" ${path} "${copy}/scripts/run.sh"
                TIMEOUT ${wait_limit} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
ended("${rc}" "a holder the user nobody cannot see, and the command")
if(NOT rc EQUAL 0 OR NOT out MATCHES "^holder ([0-9]+)\ndid not wait\n(.*)\nended ([0-9]+)\n$")
  message(FATAL_ERROR "a holder the user nobody cannot see: the holder or the command did not go as they should "
                      "(${rc}):\n${out}\n${err}")
endif()
set(said "${CMAKE_MATCH_2}")
expect_refused("${CMAKE_MATCH_3}" "${said}" "a holder the user nobody cannot see"
               "Kavelto: impossibile lavorare nella cartella ${locked}: il blocco della cartella ${locked} è tenuto da un processo che l'utente nobody non può vedere (di un altro utente)."
               "Un amministratore trova il processo, con il suo utente e il suo comando, con il comando")
if(NOT said MATCHES "\n +sudo (sh -c '[^\n]*')\n")
  message(FATAL_ERROR "a holder the user nobody cannot see: no command for an administrator:\n${said}")
endif()
set(advice "${CMAKE_MATCH_1}")
# (Held again to try the command: the holder of the case above has ended.)
execute_process(COMMAND bash "${holder_script}" ${holder} -- bash -c "${advice}"
                TIMEOUT ${wait_limit} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
ended("${rc}" "the administrator's command that finds the holder")
if(NOT rc EQUAL 0 OR NOT out MATCHES "^holder ([0-9]+)\ndid not wait\nroot +([0-9]+) +cat\nended 0\n$"
   OR NOT CMAKE_MATCH_1 STREQUAL CMAKE_MATCH_2)
  message(FATAL_ERROR "the administrator's command does not name the holder:\n${advice}\n${out}\n${err}")
endif()
if(EXISTS "${home}")
  message(FATAL_ERROR "a holder the user nobody cannot see: the program folder was made")
endif()

# A device at the place of build/ stops the run command at once, named in
# Italian with what to do.
file(RENAME "${locked}" "${locked}.vera")
execute_process(COMMAND mknod "${locked}" c 1 3 RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cannot make a device at ${locked}: ${err}")
endif()
execute_process(COMMAND env "KAVELTO_HOME=${SHARED}/non-avviato" ${path} "${copy}/scripts/run.sh"
                TIMEOUT ${wait_limit} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
ended("${rc}" "the run command with a device at build/'s place")
expect_refused("${rc}" "${err}" "a device in the place of build/"
               "Kavelto: impossibile usare la cartella ${locked}: al suo posto c'è un dispositivo."
               "Spostare altrove o eliminare ${locked}, poi avviare di nuovo.")
