# The run command as a workshop types it, from any folder, on a copy of the
# source folder whose name has a blank and an apostrophe. The machine's set-up
# and the build are stood in for by small programs found first on PATH (every
# package is there, the build has made its program), so what is tried is the
# command's own work: where the program folder is, what goes into it, the start
# of the program there, and what it says when it cannot go on.
# Each folder name of install_names.cmake is tried by a test of its own
# (NAME_ROW, its place in the table), in a folder of its own, so that the names
# run side by side; the test without NAME_ROW tries everything else.
set(work ${CMAKE_CURRENT_BINARY_DIR}/install_run_check${NAME_ROW})
# (file(REMOVE_RECURSE) stops at a folder whose name ends in a backslash.)
execute_process(COMMAND rm -rf -- ${work})
set(clone "${work}/kavelto dell'officina")
file(COPY ${SCRIPTS}/ DESTINATION ${clone}/scripts)
file(WRITE ${clone}/data/unins000.dll "shipped password file")
# The built program: it notes that it was started, and from where.
file(WRITE ${clone}/build/kavelto "#!/bin/sh\necho \"$0\" > \"$(dirname \"$0\")/avviato\"\n")
file(CHMOD ${clone}/build/kavelto PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)

function(stub dir name text)
  file(WRITE ${dir}/${name} "#!/bin/sh\n${text}\n")
  file(CHMOD ${dir}/${name} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endfunction()

# A machine with everything: the packages and the Italian locale are there, the
# build has nothing to do (cmake runs only the installer's scripts), and su runs
# its command as it would for root.
set(ready ${work}/bin-ready)
stub(${ready} dpkg-query "echo 'install ok installed'")
stub(${ready} locale "echo it_IT.utf8")
# A build is noted in cmake-runs.
stub(${ready} cmake "for a in \"$@\"; do [ \"$a\" = -P ] && exec '${CMAKE_COMMAND}' \"$@\"; done
echo \"$*\" >> '${work}/cmake-runs'")
stub(${ready} su "[ \"$1\" = -c ] || exit 2; exec bash -c \"$2\"")

# A machine where packages are missing, the user is no administrator, and there
# is no sudo: PATH holds only what the commands use besides.
set(bare ${work}/bin-bare)
stub(${bare} dpkg-query "exit 1")
stub(${bare} id "echo 1000")
# The same machine with every package but without the Italian locale.
set(no_locale ${work}/bin-no-locale)
stub(${no_locale} dpkg-query "echo 'install ok installed'")
stub(${no_locale} locale "echo C.utf8")
stub(${no_locale} id "echo 1000")
foreach(tool bash dirname basename realpath grep sed cat)
  find_program(path_${tool} ${tool} NO_CACHE REQUIRED)
  file(CREATE_LINK ${path_${tool}} ${bare}/${tool} SYMBOLIC)
  file(CREATE_LINK ${path_${tool}} ${no_locale}/${tool} SYMBOLIC)
endforeach()

# Runs `env ARGN <the run command>` from `start`, the command named from there.
function(run_from start)
  file(MAKE_DIRECTORY ${start})
  file(RELATIVE_PATH command ${start} "${clone}/scripts/run.sh")
  if(NOT command MATCHES "^\\.")
    set(command "./${command}")
  endif()
  execute_process(COMMAND env ${ARGN} ${command} WORKING_DIRECTORY ${start}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(rc "${rc}" PARENT_SCOPE)
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/install_expect.cmake)

set(path "PATH=${ready}:$ENV{PATH}")

if(DEFINED NAME_ROW)
  include(${CMAKE_CURRENT_LIST_DIR}/install_run_names.cmake)
  execute_process(COMMAND rm -rf -- ${work})
  return()
endif()

# Where the program folder is made, by where the command was started and the
# KAVELTO_HOME given: a relative one is taken from the folder the command was
# started in, as any path typed there is; none gives ~/Kavelto.
foreach(row "${work}|KAVELTO_HOME=officina|${work}/officina"
            "${work}|KAVELTO_HOME=./casa/officina/|${work}/casa/officina"
            "${work}/dentro|KAVELTO_HOME=../fuori|${work}/fuori"
            "${work}/altrove|KAVELTO_HOME=${work}/assoluta|${work}/assoluta"
            "${work}|-u;KAVELTO_HOME;HOME=${work}/utente|${work}/utente/Kavelto")
  string(REPLACE "|" ";" parts "${row}")
  list(GET parts 0 start)
  list(GET parts -1 home)
  list(SUBLIST parts 1 -1 given)
  list(REMOVE_AT given -1)
  run_from(${start} ${given} ${path})
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${given} from ${start}: the run command failed (${rc}):\n${out}\n${err}")
  endif()
  expect(${home}/kavelto "#!/bin/sh\necho \"$0\" > \"$(dirname \"$0\")/avviato\"\n")
  expect(${home}/unins000.dll "shipped password file")
  expect(${home}/avviato "${home}/kavelto\n")
  string(FIND "${out}" "nella cartella ${home} " said)
  if(said LESS 0)
    message(FATAL_ERROR "${given} from ${start}: the folder is not named as ${home}:\n${out}")
  endif()
endforeach()
# Nothing went into the source folder but into the one folder asked for.
file(GLOB inside RELATIVE ${clone} ${clone}/*)
if(NOT inside STREQUAL "build;data;scripts")
  message(FATAL_ERROR "the run command made folders in the source folder: ${inside}")
endif()

# A program folder that cannot be made is said in Italian, without CMake's own
# English line, and the program is not started.
file(WRITE ${work}/un-file "not a folder")
run_from(${work} KAVELTO_HOME=un-file/officina ${path})
expect_refused("${rc}" "${err}" "an unmakeable program folder"
               "Impossibile creare la cartella del programma ${work}/un-file/officina"
               "Kavelto: il programma non è stato avviato.")
if(err MATCHES "CMake Error")
  message(FATAL_ERROR "CMake's English line reached the user:\n${err}")
endif()

# Everything under `dir`, hidden files included.
function(listing dir out)
  file(GLOB_RECURSE found LIST_DIRECTORIES true RELATIVE ${dir} ${dir}/*)
  list(SORT found)
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# A program folder in the source folder, "." or a relative folder typed there,
# is refused as one in the build folder is: their clean-up would take the
# workshop's archives. It is refused before the build (cmake makes nothing), in
# Italian, nothing is made and the program is not started.
listing(${clone} before)
foreach(row "${clone}|.|${clone}|è la cartella dei sorgenti del programma"
            "${clone}|officina|${clone}/officina|sta nella cartella dei sorgenti del programma ${clone}"
            "${clone}/build|officina|${clone}/build/officina|non può stare nella cartella di compilazione")
  string(REPLACE "|" ";" parts "${row}")
  list(GET parts 0 start)
  list(GET parts 1 given)
  list(GET parts 2 home)
  list(GET parts 3 said)
  file(REMOVE ${work}/cmake-runs)
  run_from(${start} KAVELTO_HOME=${given} ${path})
  expect_refused("${rc}" "${err}" "KAVELTO_HOME=${given} in ${start}"
                 "La cartella del programma ${home} ${said}" "Kavelto: il programma non è stato avviato.")
  if(err MATCHES "CMake Error" OR EXISTS ${work}/cmake-runs)
    message(FATAL_ERROR "KAVELTO_HOME=${given} in ${start}: CMake's English line shown or the build run:\n${err}")
  endif()
endforeach()
listing(${clone} after)
if(NOT before STREQUAL after)
  message(FATAL_ERROR "a refused program folder was made:\nbefore: ${before}\nafter: ${after}")
endif()

# An administrator's empty program folder (`mkdir /srv/officina`) is new: the
# archives an earlier version kept in build/ are copied into it, which the
# command says as it says what it does, without a build tool's "-- ".
file(WRITE ${clone}/build/Clienti.pro "customers kept in the build folder")
file(MAKE_DIRECTORY ${work}/srv/officina)
run_from(${work} KAVELTO_HOME=${work}/srv/officina ${path})
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the run into an empty program folder failed (${rc}):\n${out}\n${err}")
endif()
expect(${work}/srv/officina/Clienti.pro "customers kept in the build folder")
string(FIND "${out}" "\nKavelto: copia nella cartella ${work}/srv/officina degli archivi trovati in ${clone}/build"
       said)
if(said LESS 0 OR "${out}${err}" MATCHES "(^|\n)-- ")
  message(FATAL_ERROR "the copy of the earlier archives is not told as it should be:\n${out}\n${err}")
endif()
file(REMOVE ${clone}/build/Clienti.pro)

# No administrator rights and no sudo: nothing is announced as being installed
# or generated; what is missing is said, with what to do.
foreach(row "${bare}|mancano i pacchetti build-essential cmake pkg-config|Installazione pacchetti mancanti"
            "${no_locale}|manca la localizzazione it_IT.UTF-8|Generazione della localizzazione")
  string(REPLACE "|" ";" parts "${row}")
  list(GET parts 0 bin)
  list(GET parts 1 said)
  list(GET parts 2 unsaid)
  run_from(${work} KAVELTO_HOME=officina PATH=${bin})
  string(FIND "${err}" "Kavelto: su questo computer ${said}" at)
  string(FIND "${out}${err}" "${unsaid}" wrong)
  if(rc EQUAL 0 OR at LESS 0 OR wrong GREATER_EQUAL 0 OR NOT err MATCHES "su -c '[^\n]*'\\) oppure")
    message(FATAL_ERROR "${bin}: what is missing not said as it is (${rc}):\n${out}\n${err}")
  endif()
endforeach()

# No administrator rights and no sudo: the advice names the set-up script so
# that it runs from any folder. It is tried as typed, su standing in for root.
run_from(${work} KAVELTO_HOME=officina PATH=${bare})
string(REGEX MATCH "su -c ('[^\n]*')\\) oppure" advice "${err}")
if(rc EQUAL 0 OR NOT advice)
  message(FATAL_ERROR "no advice for a machine without sudo (${rc}):\n${err}")
endif()
file(MAKE_DIRECTORY ${work}/altrove)
execute_process(COMMAND env ${path} bash -c "su -c ${CMAKE_MATCH_1}" WORKING_DIRECTORY ${work}/altrove
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the advised 'su -c ${CMAKE_MATCH_1}' fails from another folder (${rc}):\n${out}\n${err}")
endif()

execute_process(COMMAND rm -rf -- ${work})
