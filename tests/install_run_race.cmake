# The part of install_run_check.cmake that runs two commands at once on one
# folder (RACE), through install_race.sh. The first one is held inside its work
# (the copy of the earlier archives into a new program folder, or the test
# command's build); the second one, typed meanwhile from the same source folder
# or another, waits for it and says so, then does its own work. Both end well
# and the folder is whole: every archive, the program, the shipped files,
# nothing half made in it or beside it.
set(earlier "Clienti.pro|customers kept in the build folder" "Kavelto.ini|settings" "2026.sca|schedule of 2026"
            "Documenti_Allegati/a.pdf|an attachment")
set(other "${work}/un'altra copia")
file(COPY ${clone}/scripts ${clone}/data ${clone}/build DESTINATION ${other})
foreach(source "${clone}" "${other}")
  foreach(pair ${earlier})
    string(REPLACE "|" ";" parts "${pair}")
    list(GET parts 0 name)
    list(GET parts 1 text)
    file(WRITE "${source}/build/${name}" "${text}")
  endforeach()
endforeach()
string(CONCAT whole "d Documenti_Allegati\nf 2026.sca\nf Clienti.pro\nf Documenti_Allegati/a.pdf\nf Kavelto.ini\n"
       "f avviato\nf kavelto\nf unins000.dll\n")
set(n 0)
#
# (The second run command from the same source folder waits for build/, whose
# lock every command takes before the program folder's.)
# The program a run started holds neither lock: the next run, an update, does
# not wait for it to be closed (the program keeps one copy per folder itself).
foreach(row "the run command twice|copy|${clone}|run|${clone}|un altro comando (di avvio o di test) sta usando la cartella di compilazione ${clone}/build"
            "from two source folders|copy|${clone}|run|${other}|un'altra installazione è in corso nella cartella @"
            "the test command, then the run command|test|${clone}|run|${clone}|un altro comando (di avvio o di test) sta usando la cartella di compilazione ${clone}/build"
            "the program running, then the run command|program|${clone}|run|${clone}|-")
  string(REPLACE "|" ";" parts "${row}")
  list(GET parts 0 what)
  math(EXPR n "${n} + 1")
  set(home "${work}/corsa ${n}/Officina")
  file(MAKE_DIRECTORY "${work}/corsa ${n}")
  list(GET parts -1 waiting)
  string(REPLACE "@" "${home}" waiting "${waiting}")
  set(commands "")
  foreach(at 1 3)
    math(EXPR from "${at} + 1")
    list(GET parts ${at} kind)
    list(GET parts ${from} source)
    if(kind STREQUAL "test")
      list(APPEND commands ${work} env RACE_AT=build ${path} "${source}/scripts/test.sh" --plain)
    else()
      list(APPEND commands ${work} env RACE_AT=${kind} "KAVELTO_HOME=${home}" ${path} "${source}/scripts/run.sh")
    endif()
    if(at EQUAL 1)
      list(APPEND commands --)
    endif()
  endforeach()
  execute_process(COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/install_race.sh ${work} ${commands}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE raced ERROR_VARIABLE err)
  if(waiting STREQUAL "-")
    string(FIND "${raced}" "first: ended 0\nsecond: did not wait\nsecond: ended 0\n" ended)
    set(said 0)
  else()
    string(FIND "${raced}" "first: ended 0\nsecond: waited\nsecond: ended 0\n" ended)
    string(FIND "${raced}" "Kavelto: ${waiting}; attendo che finisca" said)
  endif()
  if(NOT rc EQUAL 0 OR NOT ended EQUAL 0 OR said LESS 0)
    message(FATAL_ERROR "${what}: the second command did not wait for the first as it should, or one failed "
                        "(${rc}):\n${raced}\n${err}")
  endif()
  contents("${home}" found)
  execute_process(COMMAND find "${work}/corsa ${n}" -mindepth 1 -maxdepth 1 -printf "%f\n" OUTPUT_VARIABLE beside)
  if(NOT found STREQUAL whole OR NOT beside STREQUAL "Officina\n")
    message(FATAL_ERROR "${what}: the program folder is not whole:\n${found}\nbeside it:\n${beside}\n${raced}")
  endif()
  foreach(pair ${earlier})
    string(REPLACE "|" ";" parts "${pair}")
    list(GET parts 0 name)
    list(GET parts 1 text)
    expect("${home}/${name}" "${text}")
  endforeach()
endforeach()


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
                    WORKING_DIRECTORY ${work} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT rc EQUAL 0 OR NOT out MATCHES "^ended 0, opened no\n")
      message(FATAL_ERROR "a ${kind} at ${old} changed what the run command did (${rc}):\n${out}\n${err}")
    endif()
    expect("${home}/avviato" "${home}/kavelto\n")
  endforeach()
else()
  message(STATUS "No /run/lock on this machine: nothing is planted there.")
endif()

# What stands in the place of build/ instead of a folder, a FIFO or a file,
# stops the run command at once (it waits for no writer), named in Italian
# with what to do.
file(RENAME "${clone}/build" "${clone}/build.vera")
foreach(kind "un canale di comunicazione (FIFO)|mkfifo" "un file|touch")
  string(REPLACE "|" ";" parts "${kind}")
  list(GET parts 0 standing)
  list(GET parts 1 make)
  execute_process(COMMAND ${make} "${clone}/build")
  run_from(${work} KAVELTO_HOME=${work}/non-avviato ${path})
  expect_refused("${rc}" "${err}" "${standing} in the place of build/"
                 "Kavelto: impossibile usare la cartella ${clone}/build: al suo posto c'è ${standing}."
                 "Spostare altrove o eliminare ${clone}/build, poi avviare di nuovo.")
  file(REMOVE "${clone}/build")
endforeach()
file(RENAME "${clone}/build.vera" "${clone}/build")
