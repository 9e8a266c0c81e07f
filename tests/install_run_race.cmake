# The part of install_run_check.cmake that runs two commands at once (RACE),
# through install_race.sh. The first one is held inside its work: the run
# command in its build (holding build/'s lock) or inside its installer (holding
# the program folder's lock, once it has begun to copy an earlier version's
# archives into a new program folder), the test command in its build, the
# program started. The second one, typed meanwhile from the same source folder
# or another, waits for it and says so, then does its own work. Both end well
# and the folder is whole: every archive, the program, the shipped files,
# nothing half made in it or beside it.
set(other "${work}/un'altra copia")
file(COPY ${clone}/scripts ${clone}/data DESTINATION ${other})
earlier_in_build("${clone}" ON)
earlier_in_build("${other}" ON)
set(n 0)
# The second run command from the same source folder waits for build/, whose
# lock the run and test commands hold for their whole run, saying which
# command holds it; from another source folder, it waits in its installer for
# the program folder's lock (and so does one that names the folder through a
# link to the folder above it). The program a run started holds neither lock:
# the next run, an update, does not wait for it to be closed (the program keeps
# one copy per folder itself). While the test command holds build/ (a run of
# many minutes), the program already installed can be started meanwhile: the
# run command says so, with the command that starts it from the program
# folder, once there is a program there.
set(run_busy "un altro comando di avvio del programma (scripts/run.sh) sta usando la cartella di compilazione ${clone}/build")
set(test_busy "il comando di test (scripts/test.sh) sta usando la cartella di compilazione ${clone}/build")
set(installing "un'altra installazione è in corso nella cartella @")
set(meanwhile "Kavelto: intanto si può avviare il programma già installato nella cartella @, con il comando\n  '@/kavelto'\n")
# A row: what it tries | the first command (run, test) | where it is held
# (build, install, program) | its source folder | the second command's source
# folder | the program folder it names ("@" the first's, "%" the link to the
# folder above it) | what it says while it waits ("-": it does not wait) |
# whether the row works in a folder of its own (new) or in the last row's,
# where the program is installed (last). Each program folder's name holds a
# blank and an apostrophe, which the command that starts the program quotes.
foreach(row "the run command twice|run|build|${clone}|${clone}|@|${run_busy}|new"
            "from two source folders|run|install|${clone}|${other}|@|${installing}|new"
            "from two source folders, the second through a link|run|install|${clone}|${other}|%/Officina d'auto|${installing}|new"
            "the test command, then the run command|test|build|${clone}|${clone}|@|${test_busy}|new"
            "the test command, then the run command, the program installed|test|build|${clone}|${clone}|@|${test_busy}|last"
            "the run command twice, the program installed|run|build|${clone}|${clone}|@|${run_busy}|last"
            "the program running, then the run command|run|program|${clone}|${clone}|@|-|new")
  string(REPLACE "|" ";" parts "${row}")
  list(GET parts 0 what)
  list(GET parts 1 first_kind)
  list(GET parts 2 at)
  list(GET parts 3 first_source)
  list(GET parts 4 second_source)
  list(GET parts 5 second_home)
  list(GET parts 6 waiting)
  list(GET parts 7 folder)
  set(installed OFF)
  if(folder STREQUAL "new")
    math(EXPR n "${n} + 1")
  else()
    set(installed ON)
  endif()
  set(place "${work}/corsa ${n}")
  set(home "${place}/Officina d'auto")
  file(MAKE_DIRECTORY "${place}")
  file(CREATE_LINK "${place}" "${work}/corsa-${n}-collegata" SYMBOLIC)
  string(REPLACE "@" "${home}" waiting "${waiting}")
  string(REPLACE "@" "${home}" second_home "${second_home}")
  string(REPLACE "%" "${work}/corsa-${n}-collegata" second_home "${second_home}")
  if(at STREQUAL "install")
    set(how run "${home}" "${place}/.Officina d'auto.nuova")
    set(hold "")
  else()
    set(how tool)
    set(hold RACE_AT=${at})
  endif()
  if(first_kind STREQUAL "test")
    set(first ${work} env ${hold} ${path} "${first_source}/scripts/test.sh" --plain)
  else()
    set(first ${work} env ${hold} "KAVELTO_HOME=${home}" ${path} "${first_source}/scripts/run.sh")
  endif()
  execute_process(COMMAND bash ${drivers}/install_race.sh ${work} ${how} ${first} --
                          ${work} env "KAVELTO_HOME=${second_home}" ${path} "${second_source}/scripts/run.sh"
                  TIMEOUT ${wait_limit} RESULT_VARIABLE rc OUTPUT_VARIABLE raced ERROR_VARIABLE err)
  ended("${rc}" "${what}")
  if(waiting STREQUAL "-")
    string(FIND "${raced}" "first: ended 0\nsecond: did not wait\nsecond: ended 0\n" ended)
    set(said 0)
  else()
    string(FIND "${raced}" "first: ended 0\nsecond: waited\nsecond: ended 0\n" ended)
    string(FIND "${raced}" "Kavelto: ${waiting}; attendo che finisca… (Ctrl+C per annullare)\n" said)
  endif()
  if(NOT rc EQUAL 0 OR NOT ended EQUAL 0 OR said LESS 0)
    message(FATAL_ERROR "${what}: the second command did not wait for the first as it should, or one failed "
                        "(${rc}):\n${raced}\n${err}")
  endif()
  # What can be done meanwhile: said, right after the wait, while the test
  # command holds build/ and the program is installed; else not said.
  string(REPLACE "'" "'\\''" quoted "${home}")
  string(REPLACE "'@/kavelto'" "'${quoted}/kavelto'" started_by "${meanwhile}")
  string(REPLACE "@" "${home}" started_by "${started_by}")
  string(FIND "${raced}" "; attendo che finisca… (Ctrl+C per annullare)\n${started_by}" told)
  string(FIND "${raced}" "Kavelto: intanto" told_any)
  if(first_kind STREQUAL "test" AND installed)
    if(told LESS 0)
      message(FATAL_ERROR "${what}: the command that starts the installed program meanwhile is not said:\n${raced}")
    endif()
  elseif(told_any GREATER_EQUAL 0)
    message(FATAL_ERROR "${what}: the program is said to be startable meanwhile, and should not be:\n${raced}")
  endif()
  expect_whole("${home}" "${whole}" "${what}" "${raced}")
  file(REMOVE "${work}/corsa-${n}-collegata")
endforeach()

# A display that does not answer is said at once, also while another run
# command holds build/ (held in its build): the second command does not wait
# for the first one's whole run to say so, and makes no program folder; the
# first one ends well.
set(home "${work}/schermo spento/Officina")
set(second_home "${work}/schermo spento/Seconda")
file(MAKE_DIRECTORY "${work}/schermo spento")
execute_process(COMMAND bash ${drivers}/install_race.sh ${work} tool
                        ${work} env RACE_AT=build "KAVELTO_HOME=${home}" ${path} "${clone}/scripts/run.sh" --
                        ${work} env DISPLAY=:99 "KAVELTO_HOME=${second_home}" ${path} "${clone}/scripts/run.sh"
                TIMEOUT ${wait_limit} RESULT_VARIABLE rc OUTPUT_VARIABLE raced ERROR_VARIABLE err)
ended("${rc}" "a display that does not answer while build/ is held")
string(FIND "${raced}" "first: ended 0\nsecond: did not wait\nsecond: ended 1\n" at)
if(NOT rc EQUAL 0 OR NOT at EQUAL 0)
  message(FATAL_ERROR "a display that does not answer while build/ is held: the second command waited, or the first "
                      "failed (${rc}):\n${raced}\n${err}")
endif()
expect_refused(1 "${raced}" "a display that does not answer while build/ is held"
               "Kavelto: lo schermo grafico indicato dalla variabile DISPLAY (:99) non risponde"
               "Kavelto: il programma non è stato avviato.")
expect("${home}/avviato" "${home}/kavelto\n")
if(EXISTS "${second_home}")
  message(FATAL_ERROR "a display that does not answer while build/ is held: the second program folder was made")
endif()

# A place every user can write is never used for a lock: what another user put
# at the names the lock files once had in /run/lock, a FIFO (whose opening
# would wait forever for a writer) or a link (which would have a file made
# where it leads), changes nothing. The FIFO has a writer waiting on it, which
# notes when anything opens it.
if(IS_DIRECTORY /run/lock)
  foreach(kind fifo link)
    set(home "${work}/piantato ${kind}/Officina")
    file(MAKE_DIRECTORY "${work}/piantato ${kind}")
    string(MD5 sum "${home}")
    set(old "/run/lock/kavelto-cartella-${sum}.lock")
    set(noted "${work}/piantato-${kind}-aperto")
    execute_process(COMMAND bash -c [=[
kind="$1" old="$2" noted="$3"
shift 3
rm -f -- "$old" "$noted"
if [ "$kind" = fifo ]; then
  mkfifo -m 0666 "$old" || exit 2
  (exec 3>"$old"; echo opened > "$noted") &
  writer=$!
else
  ln -s "$noted" "$old" || exit 2
fi
"$@" > "$noted.log" 2>&1
rc=$?
opened=no
if [ -e "$noted" ]; then opened=yes; fi
if [ "$kind" = fifo ]; then
  exec 4<>"$old"  # lets the writer go when nothing opened the FIFO
  wait "$writer"
  exec 4<&-
fi
rm -f -- "$old" "$noted"
echo "ended $rc, opened $opened"
cat "$noted.log"]=] plant "${kind}" "${old}" "${noted}" env "KAVELTO_HOME=${home}" ${path} "${clone}/scripts/run.sh"
                    WORKING_DIRECTORY ${work} TIMEOUT ${wait_limit} RESULT_VARIABLE rc OUTPUT_VARIABLE out
                    ERROR_VARIABLE err)
    ended("${rc}" "the run command with a ${kind} at ${old}")
    if(NOT rc EQUAL 0 OR NOT out MATCHES "^ended 0, opened no\n")
      message(FATAL_ERROR "a ${kind} at ${old} changed what the run command did (${rc}):\n${out}\n${err}")
    endif()
    expect("${home}/avviato" "${home}/kavelto\n")
  endforeach()
else()
  message(STATUS "No /run/lock on this machine: nothing is planted there.")
endif()
