# The part of install_run_check.cmake (LOCKS) that tries build/'s lock
# (scripts/lock.sh), which keeps two run or test commands from building in one
# build folder at once. A command waits only for a command of the program run
# by this user or by root (install_run_race.cmake), and says again now and
# then that it still waits: any other process that holds the lock is named,
# with every process that holds it with it, and the command refuses at once;
# so does one that holds it once the command it waited for has ended. What stands at build/'s place instead of a folder stops
# the command at once, named in Italian with what to do. With USERS, the cases
# that take two users, which only root can run (install_lock_users.cmake).
#
# (The program folder's lock is the installer's own: the run command's checks
# try it through the run command, install_run_race.cmake and
# install_run_names.cmake, and the installer's own tests the rest.)
include(${CMAKE_CURRENT_LIST_DIR}/install_lock_holders.cmake)

# The cases that take two users run as root, who is the user nobody too. What
# the user nobody must reach is copied into a folder of its own under /tmp,
# which every user can enter (the clone's folder may be one that other users
# cannot enter, such as root's /root); the cases run in a cmake of their own,
# so that the folder goes whatever their end. Its limit is that of all of them
# together (each command among them has its own, wait_limit): they take a few
# seconds on an idle machine, some two and a half minutes at nice 19 beside 16
# busy loops on 8 processors.
if(USERS)
  execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT uid STREQUAL "0")
    message("Skipped: one user's lock met by another user's command is tried as root, who runs commands as the "
            "user nobody too.")
    return()
  endif()
  execute_process(COMMAND mktemp -d /tmp/kavelto-lock-XXXXXX OUTPUT_VARIABLE shared RESULT_VARIABLE rc
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cannot make a folder under /tmp (${rc})")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} "-DSHARED=${shared}" "-DCLONE=${clone}" "-DINSTALLER=${INSTALLER}" -P ${CMAKE_CURRENT_LIST_DIR}/install_lock_users.cmake
                  TIMEOUT 2400 RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  execute_process(COMMAND rm -rf -- "${shared}")
  ended("${rc}" "the cases of two users" 2400)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${out}${err}")
  endif()
  return()
endif()

# A lock of build/ that processes of this user hold, which are no command of
# the program, stops the run and test commands at once: each of those
# processes is named, with its user and its command line, with how to end them
# all; nothing is built or installed. A flock typed in a terminal and the
# program it runs; a shell that keeps the descriptor it took the lock through;
# what a keeper of the program runs with its descriptor (the keeper itself,
# this user's, is not named). A process that looked like a command of the
# program, which the command waited for, and then runs another program with
# the lock is judged again: the command refuses, naming it. (Held by another
# user: install_lock_users.cmake.)
execute_process(COMMAND id -un OUTPUT_VARIABLE me OUTPUT_STRIP_TRAILING_WHITESPACE)
set(locked "${clone}/build")
file(MAKE_DIRECTORY "${locked}")
set(n 0)
foreach(row "a flock typed in a terminal, and its program|flock|run"
            "a shell that keeps its descriptor|shell|test"
            "what a keeper of the program hands the lock to|handed|run"
            "a command waited for that then runs another program|becomes|test")
  string(REPLACE "|" ";" parts "${row}")
  list(GET parts 0 what)
  list(GET parts 1 kind)
  list(GET parts 2 by)
  math(EXPR n "${n} + 1")
  set(home "${work}/tenuta ${n}/Officina")
  holder_command(holder ${kind} "${locked}")
  if(by STREQUAL "run")
    set(command env "KAVELTO_HOME=${home}" ${path} "${clone}/scripts/run.sh")
  else()
    set(command env ${path} "${clone}/scripts/test.sh" --plain)
  endif()
  forget_builds()
  held_while(${kind} "${what}" "${me}" "${locked}" "${home}" ${holder} -- ${command})
  builds()
  if(ran)
    message(FATAL_ERROR "${what}: the command built")
  endif()
endforeach()

# A command that waits names the command that holds build/ as it is at each
# look: once the test command it waited for has let build/ go to a run
# command, it says that it waits for that run command (and then runs once
# that one has ended).
set(home "${work}/passata/Officina")
holder_command(holder passes "${locked}")
execute_process(COMMAND bash "${holder_script}" ${holder} -- env "KAVELTO_HOME=${home}" ${path} "${clone}/scripts/run.sh"
                TIMEOUT ${wait_limit} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
ended("${rc}" "the run command waiting while build/ passes from the test command to a run command")
set(waits "sta usando la cartella di compilazione ${locked}; attendo che finisca… (Ctrl+C per annullare)\n")
if(NOT rc EQUAL 0 OR NOT out MATCHES "^holder [0-9]+\nwaited\n.*\nended 0\n$")
  message(FATAL_ERROR "build/ passing from the test command to a run command: the command did not wait for both, or "
                      "failed (${rc}):\n${out}\n${err}")
endif()
expect_in_order("${out}" "build/ passing from the test command to a run command"
                "Kavelto: il comando di test (scripts/test.sh) ${waits}"
                "Kavelto: un altro comando di avvio del programma (scripts/run.sh) ${waits}")
expect("${home}/avviato" "${home}/kavelto\n")

# A command that waits says again, now and then, that it still waits, for
# which command and for how long it has: the test command holds build/ for
# many minutes. The interval is shortened to a second (KAVELTO_TEST_LOCK_REPEAT)
# and the test command's keeper lets build/ go once the run command has said
# twice that it still waits; each time it has waited for longer.
set(home "${work}/ripetuta/Officina")
holder_command(holder test "${locked}")
execute_process(COMMAND bash "${holder_script}" --repeats 2 ${holder} --
                        env KAVELTO_TEST_LOCK_REPEAT=1 "KAVELTO_HOME=${home}" ${path} "${clone}/scripts/run.sh"
                TIMEOUT ${wait_limit} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
ended("${rc}" "the run command waiting for the test command, saying again that it waits")
if(NOT rc EQUAL 0 OR NOT out MATCHES "^holder [0-9]+\nwaited\n.*\nended 0\n$")
  message(FATAL_ERROR "a long wait for the test command: the command did not wait, or failed (${rc}):\n${out}\n${err}")
endif()
set(first "Kavelto: il comando di test (scripts/test.sh) sta usando la cartella di compilazione ${locked}; attendo che finisca… (Ctrl+C per annullare)")
set(again "Kavelto: il comando di test (scripts/test.sh) sta ancora usando la cartella di compilazione ${locked}; attendo da ")
string(FIND "${out}" "\n${first}\n" at)
if(at LESS 0)
  message(FATAL_ERROR "a long wait for the test command: the wait is not said:\n${out}")
endif()
string(SUBSTRING "${out}" ${at} -1 rest)
string(LENGTH "${again}" size)
set(repeats 0)
set(before 0)
while(1)
  string(FIND "${rest}" "\n${again}" from)
  if(from LESS 0)
    break()
  endif()
  math(EXPR from "${from} + 1 + ${size}")
  string(SUBSTRING "${rest}" ${from} -1 rest)
  string(FIND "${rest}" "\n" end)
  string(SUBSTRING "${rest}" 0 ${end} waited)
  if(NOT waited MATCHES "^([1-9][0-9]*) second[io] che finisca… \\(Ctrl\\+C per annullare\\)$"
     OR NOT CMAKE_MATCH_1 GREATER before)
    message(FATAL_ERROR "a long wait for the test command: a wait said again as it should not be ('${waited}'):\n${out}")
  endif()
  set(before ${CMAKE_MATCH_1})
  math(EXPR repeats "${repeats} + 1")
endwhile()
if(repeats LESS 2)
  message(FATAL_ERROR "a long wait for the test command: the wait is not said again twice:\n${out}")
endif()
expect("${home}/avviato" "${home}/kavelto\n")

# What stands at the place of build/ instead of a folder, a FIFO or a file, a
# link that leads nowhere or to what is no folder, or a socket, stops the run
# command at once (it waits for no writer), named in Italian with what to do.
# (A device, which only root can make: install_lock_users.cmake.) Each is made
# by its name in the clone's folder, the folder the maker works in: a socket's
# path is bound whole into a field of 108 bytes, which a clone's path alone may
# pass (Perl would then make the socket elsewhere, or refuse).
file(RENAME "${clone}/build" "${clone}/build.vera")
foreach(row "un canale di comunicazione (FIFO)|mkfifo"
            "un file|touch"
            "un collegamento a ${work}/nessuna-parte che non porta a una cartella|ln|-s|${work}/nessuna-parte"
            "un collegamento a /dev/null che non porta a una cartella|ln|-s|/dev/null"
            "un canale di comunicazione (socket)|perl|-MIO::Socket::UNIX|-e|IO::Socket::UNIX->new(Local => $ARGV[0], Listen => 1) or exit 1")
  string(REPLACE "|" ";" parts "${row}")
  list(GET parts 0 standing)
  list(SUBLIST parts 1 -1 make)
  execute_process(COMMAND ${make} build WORKING_DIRECTORY "${clone}" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0 OR NOT (EXISTS "${clone}/build" OR IS_SYMLINK "${clone}/build"))
    message(FATAL_ERROR "cannot make ${standing} at ${clone}/build (${rc})")
  endif()
  run_from(${work} KAVELTO_HOME=${work}/non-avviato ${path})
  expect_refused("${rc}" "${err}" "${standing} in the place of build/"
                 "Kavelto: impossibile usare la cartella ${clone}/build: al suo posto c'è ${standing}."
                 "Spostare altrove o eliminare ${clone}/build, poi avviare di nuovo.")
  if(EXISTS "${work}/non-avviato")
    message(FATAL_ERROR "${standing} in the place of build/: the program folder was made")
  endif()
  file(REMOVE "${clone}/build")
endforeach()
file(RENAME "${clone}/build.vera" "${clone}/build")
