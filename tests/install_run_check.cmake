# The run command as a workshop types it, from any folder, on a copy of the
# source folder whose name has a blank and an apostrophe. The machine's set-up
# and the build are stood in for by small programs found first on PATH (every
# package is there, the build has made its program), so what is tried is the
# command's own work: where the program folder is, what goes into it, the start
# of the program there, and what it says when it cannot go on.
# Each folder name of install_names.cmake is tried by a test of its own
# (NAME_ROW, its place in the table), in a folder of its own, so that the names
# run side by side; so do the test of two commands at once (RACE,
# install_run_race.cmake) and that of the program folder's lock (LOCKS,
# install_lock_check.cmake). The test without any tries everything else.
if(RACE)
  set(work ${CMAKE_CURRENT_BINARY_DIR}/install_run_race)
elseif(LOCKS)
  set(work ${CMAKE_CURRENT_BINARY_DIR}/install_lock)
else()
  set(work ${CMAKE_CURRENT_BINARY_DIR}/install_run_check${NAME_ROW})
endif()
# (file(REMOVE_RECURSE) stops at a folder whose name ends in a backslash.)
execute_process(COMMAND rm -rf -- ${work})
set(clone "${work}/kavelto dell'officina")
file(COPY ${SCRIPTS}/ DESTINATION ${clone}/scripts)
# The program is started on a desktop: the run command refuses to build one
# that could open no window. (The stand-in program opens none.)
set(ENV{DISPLAY} ":0")
file(WRITE ${clone}/data/unins000.dll "shipped password file")
# The built program: it notes that it was started, and from where; a race
# (install_race.sh) may hold it while it runs. (Its folder is taken from its
# path as it is: dirname's output would lose the line breaks that end a
# folder's name.)
set(ready ${work}/bin-ready)
set(started "#!/bin/sh\nprintf '%s\\n' \"$0\" > \"\${0%/*}/avviato\"\n'${ready}/race-hold' program\n")
file(WRITE ${clone}/build/kavelto "${started}")
file(CHMOD ${clone}/build/kavelto PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)

function(stub dir name text)
  file(WRITE ${dir}/${name} "#!/bin/sh\n${text}\n")
  file(CHMOD ${dir}/${name} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endfunction()

# A machine with everything: the packages and the Italian locale are there, the
# build has nothing to do (cmake runs only the installer's scripts), and su runs
# its command as it would for root.
# Every package asked for is installed, as dpkg-query -W -f='${Package}\t${Status}\n' says it.
stub(${ready} dpkg-query "for p in \"$@\"; do case \"$p\" in -*) ;; *) printf '%s\\tinstall ok installed\\n' \"$p\" ;; esac; done")
stub(${ready} locale "echo it_IT.utf8")
# Where a command that install_race.sh runs first stops (RACE_AT names the
# step): the first time it gets there, it reports and waits to be let go.
stub(${ready} race-hold "[ \"\${RACE_AT:-}\" = \"$1\" ] || exit 0
mkdir \"$RACE_HOLD/taken\" 2>/dev/null || exit 0
echo held > \"$RACE_HOLD/held\"
read -r go < \"$RACE_HOLD/release\"")
# A build is noted in cmake-runs; a race may hold it.
stub(${ready} cmake "for a in \"$@\"; do [ \"$a\" = -P ] && exec '${CMAKE_COMMAND}' \"$@\"; done
[ \"$1\" = --build ] && '${ready}/race-hold' build
[ \"$1\" = --build ] && [ -n \"\${BUILD_FAILS:-}\" ] && exec bash '${ready}/build-fails' \"$2\"
echo \"$*\" >> '${work}/cmake-runs'
pwd -P >> '${work}/cmake-folders'")
# A build that fails as the build tools tell it: BUILD_FAILS=limit writes a
# file of the build over a file size limit (the tools run their commands with
# the system's default for the signal SIGXFSZ), which the shell tells in the
# language of the desktop, and make ends with its own status;
# BUILD_FAILS=signal is itself ended by that signal, over a file outside the
# build folder; BUILD_FAILS=error fails to compile.
file(WRITE ${ready}/build-fails "
if [ \"$BUILD_FAILS\" = signal ]; then
  exec env --default-signal=XFSZ head -c 8192 /dev/zero > '${work}/fuori.o'
fi
")
file(APPEND ${ready}/build-fails [=[
if [ "$BUILD_FAILS" = limit ]; then
  env --default-signal=XFSZ head -c 8192 /dev/zero > "$1/kavelto.o"
  echo "gmake[2]: *** [CMakeFiles/kavelto.dir/build.make:97: kavelto] Error $?" >&2
else
  echo "main.cpp:1:1: error: 'x' does not name a type" >&2
  echo "gmake[2]: *** [CMakeFiles/kavelto.dir/build.make:76: main.cpp.o] Error 1" >&2
fi
exit 2
]=])
stub(${ready} ctest "echo '100% tests passed, 0 tests failed out of 0'")
# The copy of an earlier version's archives (cp -a); a race may hold it.
find_program(path_cp cp NO_CACHE REQUIRED)
# With KILL_INSTALLER set, the copy ends the installer by a kill.
stub(${ready} cp "[ \"$1\" = -a ] && '${ready}/race-hold' copy
[ \"$1\" = -a ] && [ -n \"\${KILL_INSTALLER:-}\" ] && kill -KILL $PPID
exec '${path_cp}' \"$@\"")
stub(${ready} su "[ \"$1\" = -c ] || exit 2; exec bash -c \"$2\"")

# A machine where packages are missing, the user is no administrator, and there
# is no sudo: PATH holds only what the commands use besides.
set(bare ${work}/bin-bare)
stub(${bare} dpkg-query "exit 1")
stub(${bare} id "echo 1000")
# The same machine where one package was removed (its settings kept, as
# `apt-get remove` leaves it) and the database knows nothing of another.
set(one_missing ${work}/bin-one-missing)
stub(${one_missing} dpkg-query "for p in \"$@\"; do case \"$p\" in -*|xvfb) ;; lld) printf '%s\\tdeinstall ok config-files\\n' \"$p\" ;; *) printf '%s\\tinstall ok installed\\n' \"$p\" ;; esac; done")
stub(${one_missing} id "echo 1000")
# The same machine with every package but without the Italian locale.
set(no_locale ${work}/bin-no-locale)
stub(${no_locale} dpkg-query "for p in \"$@\"; do case \"$p\" in -*) ;; *) printf '%s\\tinstall ok installed\\n' \"$p\" ;; esac; done")
stub(${no_locale} locale "echo C.utf8")
stub(${no_locale} id "echo 1000")
foreach(tool bash dirname basename realpath grep sed cat mkdir flock md5sum)
  find_program(path_${tool} ${tool} NO_CACHE REQUIRED)
  file(CREATE_LINK ${path_${tool}} ${bare}/${tool} SYMBOLIC)
  file(CREATE_LINK ${path_${tool}} ${no_locale}/${tool} SYMBOLIC)
  file(CREATE_LINK ${path_${tool}} ${one_missing}/${tool} SYMBOLIC)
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
include(${CMAKE_CURRENT_LIST_DIR}/install_names.cmake)

set(path "PATH=${ready}:$ENV{PATH}")

if(DEFINED NAME_ROW)
  include(${CMAKE_CURRENT_LIST_DIR}/install_run_names.cmake)
  execute_process(COMMAND rm -rf -- ${work})
  return()
endif()
if(RACE)
  include(${CMAKE_CURRENT_LIST_DIR}/install_run_race.cmake)
  execute_process(COMMAND rm -rf -- ${work})
  return()
endif()
if(LOCKS)
  include(${CMAKE_CURRENT_LIST_DIR}/install_lock_check.cmake)
  execute_process(COMMAND rm -rf -- ${work})
  return()
endif()

# What the run command says of the first-access password file it puts into a
# new program folder.
string(CONCAT password "Kavelto: per il primo accesso al programma, bisogna utilizzare la parola chiave "
       "\"lucernapolvere\" (scritta senza le virgolette); la si può poi cambiare dal programma.")

# Where the program folder is made, by where the command was started and the
# KAVELTO_HOME given: a relative one is taken from the folder the command was
# started in, as any path typed there is; none gives ~/Kavelto.
foreach(row "${work}|KAVELTO_HOME=officina|${work}/officina"
            "${work}|KAVELTO_HOME=./casa/officina/|${work}/casa/officina"
            "${work}/dentro|KAVELTO_HOME=../fuori|${work}/fuori"
            "${work}/altrove|KAVELTO_HOME=${work}/assoluta|${work}/assoluta"
            "${work}|-u;KAVELTO_HOME;HOME=${work}/utente|${work}/utente/Kavelto"
            # A name is taken as it is, the line breaks that end it included.
            "${work}|KAVELTO_HOME=officina\n\n|${work}/officina\n\n")
  string(REPLACE "|" ";" parts "${row}")
  list(GET parts 0 start)
  list(GET parts -1 home)
  list(SUBLIST parts 1 -1 given)
  list(REMOVE_AT given -1)
  run_from(${start} ${given} ${path})
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${given} from ${start}: the run command failed (${rc}):\n${out}\n${err}")
  endif()
  expect(${home}/kavelto "${started}")
  expect(${home}/unins000.dll "shipped password file")
  expect(${home}/avviato "${home}/kavelto\n")
  string(FIND "${out}" "nella cartella ${home} " said)
  if(said LESS 0)
    message(FATAL_ERROR "${given} from ${start}: the folder is not named as ${home}:\n${out}")
  endif()
  # A new program folder: the first-access password is said, once.
  string(FIND "${out}" "${password}" said)
  string(FIND "${out}" "${password}" last REVERSE)
  if(said LESS 0 OR NOT said EQUAL last)
    message(FATAL_ERROR "${given} from ${start}: the first-access password is not said once:\n${out}")
  endif()
endforeach()
# A later run into the same folder, which has its password file, does not say it.
run_from(${start} ${given} ${path})
string(FIND "${out}" "lucernapolvere" said)
if(NOT rc EQUAL 0 OR said GREATER_EQUAL 0)
  message(FATAL_ERROR "${given} from ${start}, a second time: it failed, or said the first-access password "
                      "(${rc}):\n${out}\n${err}")
endif()
# Nothing went into the source folder but into the one folder asked for.
file(GLOB inside RELATIVE ${clone} ${clone}/*)
if(NOT inside STREQUAL "build;data;scripts")
  message(FATAL_ERROR "the run command made folders in the source folder: ${inside}")
endif()

# The commands started through a link to them (~/bin/kavelto-avvio), from any
# folder: the link leads to the source folder, whether it names its file by a
# full path or one relative to the link's folder, and through another link.
file(MAKE_DIRECTORY ${work}/bin ${work}/lontano)
file(CREATE_LINK ${clone}/scripts/run.sh ${work}/bin/kavelto-avvio SYMBOLIC)
file(RELATIVE_PATH relative ${work}/bin ${clone}/scripts/run.sh)
file(CREATE_LINK ${relative} ${work}/bin/avvio-relativo SYMBOLIC)
file(CREATE_LINK kavelto-avvio ${work}/bin/avvio-di-avvio SYMBOLIC)
file(RELATIVE_PATH relative ${work}/bin ${clone}/scripts/test.sh)
file(CREATE_LINK ${relative} ${work}/bin/kavelto-test SYMBOLIC)
foreach(link kavelto-avvio avvio-relativo avvio-di-avvio kavelto-test)
  set(home ${work}/collegata-${link})
  set(options "")
  if(link STREQUAL "kavelto-test")
    set(options --plain)
  endif()
  execute_process(COMMAND env KAVELTO_HOME=${home} ${path} ${work}/bin/${link} ${options}
                  WORKING_DIRECTORY ${work}/lontano RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "started through the link ${link}: it failed (${rc}):\n${out}\n${err}")
  endif()
  if(link STREQUAL "kavelto-test")
    if(NOT out MATCHES "100% tests passed")
      message(FATAL_ERROR "started through the link ${link}: no test was run:\n${out}\n${err}")
    endif()
  else()
    expect(${home}/avviato "${home}/kavelto\n")
  endif()
endforeach()

# The commands started through a link to the scripts/ folder itself
# (collegamenti/s to the clone's scripts/, named relative to the link's
# folder): each works in the real source folder, not in the link's folder that
# ".." of the path as written names.
file(MAKE_DIRECTORY ${work}/collegamenti)
file(RELATIVE_PATH relative ${work}/collegamenti ${clone}/scripts)
file(CREATE_LINK ${relative} ${work}/collegamenti/s SYMBOLIC)
execute_process(COMMAND realpath -- ${clone} OUTPUT_VARIABLE real_clone OUTPUT_STRIP_TRAILING_WHITESPACE)
foreach(script run.sh test.sh build.sh configure.sh)
  set(home ${work}/collegata-${script})
  set(options "")
  if(script STREQUAL "test.sh")
    set(options --plain)
  endif()
  file(REMOVE ${work}/cmake-folders)
  execute_process(COMMAND env KAVELTO_HOME=${home} ${path} ${work}/collegamenti/s/${script} ${options}
                  WORKING_DIRECTORY ${work}/lontano RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(folders "")
  if(EXISTS ${work}/cmake-folders)
    file(READ ${work}/cmake-folders folders)
  endif()
  string(REPLACE "${real_clone}\n" "" others "${folders}")
  if(NOT rc EQUAL 0 OR folders STREQUAL "" OR NOT others STREQUAL "")
    message(FATAL_ERROR "${script} through a link to the scripts folder: it failed, or built elsewhere than in "
                        "${real_clone} (${rc}):\n${folders}\n${out}\n${err}")
  endif()
  if(script STREQUAL "run.sh")
    expect(${home}/avviato "${home}/kavelto\n")
  endif()
endforeach()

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

# What names no program folder, or one that cannot be used, is refused before
# the build, in Italian, and nothing is made: a KAVELTO_HOME of blanks or line
# breaks alone (not the folder the command is typed in), no HOME to find
# ~/Kavelto in, a link to a disk not plugged in (as the folder, or as a folder
# of its path), named as the link it is.
file(CREATE_LINK ${work}/chiavetta-tolta ${work}/chiavetta SYMBOLIC)
file(REMOVE ${work}/cmake-runs)
file(GLOB_RECURSE before LIST_DIRECTORIES true ${work}/*)
foreach(row "KAVELTO_HOME= |la variabile KAVELTO_HOME contiene solo spazi o ritorni a capo"
            "KAVELTO_HOME=\n|la variabile KAVELTO_HOME contiene solo spazi o ritorni a capo"
            "-u;HOME;-u;KAVELTO_HOME|la variabile HOME (la cartella dell'utente) non è impostata"
            # An empty HOME is none, as an empty KAVELTO_HOME is.
            "-u;KAVELTO_HOME;HOME=|la variabile HOME (la cartella dell'utente) non è impostata"
            "HOME=;KAVELTO_HOME=|la variabile HOME (la cartella dell'utente) non è impostata"
            "KAVELTO_HOME=chiavetta|Impossibile usare la cartella del programma ${work}/chiavetta: è un collegamento a ${work}/chiavetta-tolta, che non esiste"
            "KAVELTO_HOME=chiavetta/officina|la cartella ${work}/chiavetta è un collegamento a ${work}/chiavetta-tolta, che non esiste")
  string(REPLACE "|" ";" parts "${row}")
  list(GET parts -1 said)
  list(REMOVE_AT parts -1)
  file(REMOVE ${work}/cmake-runs)
  run_from(${work} ${parts} ${path})
  expect_refused("${rc}" "${err}" "${parts}" "${said}" "Kavelto: il programma non è stato avviato.")
  if(err MATCHES "CMake Error|unbound" OR EXISTS ${work}/cmake-runs)
    message(FATAL_ERROR "${parts}: English shown or the build run:\n${err}")
  endif()
endforeach()
file(GLOB_RECURSE after LIST_DIRECTORIES true ${work}/*)
if(NOT before STREQUAL after)
  message(FATAL_ERROR "a refused program folder was made:\nbefore: ${before}\nafter: ${after}")
endif()

# With no graphical display in the terminal (no DISPLAY and no
# WAYLAND_DISPLAY: an `su -`, an SSH session, a text console) the program could
# open no window: that is said in Italian, before anything is done (nothing is
# set up, built or installed). A Wayland display alone is a display.
file(REMOVE ${work}/cmake-runs)
run_from(${work} -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM KAVELTO_HOME=senza-schermo ${path})
expect_refused("${rc}" "${err}" "no display"
               "Kavelto: in questo terminale non c'è uno schermo grafico (le variabili DISPLAY e WAYLAND_DISPLAY non sono impostate, come dopo su -, in una sessione SSH o in una console di testo): il programma non potrebbe aprire la sua finestra."
               "Kavelto: avviare il comando da un terminale del desktop (oppure, da un altro computer, con ssh -X)."
               "Kavelto: il programma non è stato avviato.")
if(NOT out STREQUAL "" OR EXISTS ${work}/cmake-runs OR EXISTS ${work}/senza-schermo)
  message(FATAL_ERROR "no display: the command went on (set-up, build or install):\n${out}\n${err}")
endif()
run_from(${work} -u DISPLAY -u QT_QPA_PLATFORM WAYLAND_DISPLAY=wayland-0 KAVELTO_HOME=wayland ${path})
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "a Wayland display alone: the run command failed (${rc}):\n${out}\n${err}")
endif()
expect(${work}/wayland/avviato "${work}/wayland/kavelto\n")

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
# The folder got the shipped password file: the first-access password is said.
# Not so when the earlier version's own password file came with its archives.
string(FIND "${out}" "${password}" said)
if(said LESS 0)
  message(FATAL_ERROR "the first-access password is not said for the administrator's empty folder:\n${out}")
endif()
file(WRITE ${clone}/build/unins000.dll "the workshop's own password")
run_from(${work} KAVELTO_HOME=${work}/propria ${path})
expect(${work}/propria/unins000.dll "the workshop's own password")
string(FIND "${out}" "lucernapolvere" said)
if(NOT rc EQUAL 0 OR said GREATER_EQUAL 0)
  message(FATAL_ERROR "the earlier version's own password file copied: the run failed, or said the first-access "
                      "password (${rc}):\n${out}\n${err}")
endif()
file(REMOVE ${clone}/build/Clienti.pro ${clone}/build/unins000.dll)

# No administrator rights and no sudo: nothing is announced as being installed
# or generated; what is missing is said, with what to do.
foreach(row "${bare}|mancano i pacchetti build-essential cmake pkg-config|Installazione pacchetti mancanti"
            "${one_missing}|mancano i pacchetti lld xvfb.|Installazione pacchetti mancanti"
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

# A build that fails is told in Italian after the build tools' own messages,
# and the program is not started. One that a file size limit set for the user
# (ulimit -f) stopped says so, with what to do: told by the status of the
# build, ended by the signal of the limit, or by a file of the build cut at the
# limit, never by the tools' words, which come in the desktop's language (the
# workshop's is Italian). One that failed for another cause under a limit
# names the limit as the cause to look for; without a limit, it is not named.
execute_process(COMMAND locale -a OUTPUT_VARIABLE locales)
if(NOT locales MATCHES "(^|\n)it_IT\\.utf8(\n|$)")
  message(FATAL_ERROR "the it_IT.UTF-8 locale is missing (scripts/setup.sh makes it): the run command's Italian "
                      "desktop cannot be tried")
endif()
set(stopped "la compilazione si è fermata perché un file ha superato la dimensione massima che questo utente può scrivere: il limite impostato con ulimit -f, ora di 4 blocchi")
set(lift "togliere il limite (nel terminale: ulimit -f unlimited")
set(failed "la compilazione del programma in build/ non è riuscita")
set(why "i messaggi qui sopra dicono perché")
set(maybe "è impostato un limite alla dimensione dei file (ulimit -f, ora di 4 blocchi da 1024 byte)")
foreach(language C.UTF-8 it_IT.UTF-8)
  foreach(row "limit|ulimit -f 4|${stopped}&${lift}|${failed}"
              "signal|ulimit -f 4|${stopped}&${lift}|${failed}"
              "error|ulimit -f 4|${failed}&${why}&${maybe}&${lift}|${stopped}"
              "error|:|${failed}&${why}|ulimit")
    string(REPLACE "|" ";" parts "${row}")
    list(GET parts 0 fault)
    list(GET parts 1 limit)
    list(GET parts 2 said)
    list(GET parts 3 unsaid)
    string(REPLACE "&" ";" said "${said}")
    string(REPLACE "&" ";" unsaid "${unsaid}")
    set(what "a build that fails (${fault}, ${limit}, ${language})")
    execute_process(COMMAND bash -c "${limit}\nexec \"$@\"" limited env LANG=${language} LC_ALL=${language}
                            BUILD_FAILS=${fault} KAVELTO_HOME=fallita ${path} ${clone}/scripts/run.sh
                    WORKING_DIRECTORY ${work} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    expect_refused("${rc}" "${err}" "${what}" ${said} "Kavelto: il programma non è stato avviato.")
    expect_unsaid("${err}" "${what}" ${unsaid})
    if(EXISTS ${work}/fallita)
      message(FATAL_ERROR "${what}: the program folder was made")
    endif()
    file(REMOVE ${clone}/build/kavelto.o ${work}/fuori.o)
  endforeach()
endforeach()

# A file size limit (ulimit -f) that the program file is over ends no tool by
# its signal: the install fails, says why in Italian (the limit, its value and
# how to lift it, not the disk), and leaves nothing half made, in the folder or
# beside it; the program is not started.
file(READ ${clone}/build/kavelto program)
string(REPEAT "#234567890abcdef" 512 padding)  # 8 KB, over the 4 KB limit below
file(WRITE ${clone}/build/kavelto "${program}${padding}\n")
file(WRITE ${clone}/build/Clienti.pro "customers kept in the build folder")
execute_process(COMMAND bash -c "ulimit -f 4\nexec \"$@\"" limited env KAVELTO_HOME=limite ${path}
                        ${clone}/scripts/run.sh
                WORKING_DIRECTORY ${work} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
expect_refused("${rc}" "${err}" "a program file over the file size limit"
               "Impossibile copiare kavelto nella cartella del programma ${work}/limite. La cartella del programma non è stata creata"
               "Causa: un file ha superato la dimensione massima che questo utente può scrivere: il limite impostato con ulimit -f, ora di 4 blocchi da 1024 byte. Togliere il limite (nel terminale: ulimit -f unlimited, poi avviare di nuovo da quel terminale); se lo fissa l'amministratore (in /etc/security/limits.conf), chiedergli di toglierlo."
               "Kavelto: il programma non è stato avviato.")
expect_unsaid("${err}" "a program file over the file size limit" "disco")
file(GLOB left ${work}/limite ${work}/.limite*)
if(left)
  message(FATAL_ERROR "a failed install over the file size limit left ${left}")
endif()
file(WRITE ${clone}/build/kavelto "${program}")

# An installer ended by a signal (a kill) while it copies: the command says so
# in Italian and does not start the program; the next run removes the half
# copy it left and installs everything.
execute_process(COMMAND env KILL_INSTALLER=1 KAVELTO_HOME=ucciso ${path} ${clone}/scripts/run.sh
                WORKING_DIRECTORY ${work} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
expect_refused("${rc}" "${err}" "an installer ended by a kill"
               "Kavelto: l'installazione nella cartella ${work}/ucciso è stata interrotta dal segnale SIGKILL."
               "viene eliminato o completato dal prossimo avvio"
               "Kavelto: il programma non è stato avviato.")
run_from(${work} KAVELTO_HOME=ucciso ${path})
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the run after a killed installer failed (${rc}):\n${out}\n${err}")
endif()
expect(${work}/ucciso/Clienti.pro "customers kept in the build folder")
expect(${work}/ucciso/avviato "${work}/ucciso/kavelto\n")
file(GLOB left ${work}/.ucciso* ${work}/ucciso/.*)
if(left)
  message(FATAL_ERROR "the run after a killed installer left ${left}")
endif()

# The run command itself ended by a signal while the installer copies: Ctrl+C
# or the terminal closed, which end the installer with it, or a kill of the
# command alone, which answers once the installer has ended. It says so in
# Italian, with what it was doing and what that leaves, and does not start the
# program; the next run installs everything.
foreach(row "INT|group|SIGINT (Ctrl+C)" "TERM|command|SIGTERM" "HUP|group|SIGHUP (il terminale è stato chiuso)")
  string(REPLACE "|" ";" parts "${row}")
  list(GET parts 0 sig)
  list(GET parts 1 whom)
  list(GET parts 2 named)
  set(home ${work}/segnale-${sig})
  execute_process(COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/install_signal.sh ${work} ${sig} ${whom} ${work}
                          env RACE_AT=copy KAVELTO_HOME=${home} ${path} ${clone}/scripts/run.sh
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT out MATCHES "^ended [1-9]")
    message(FATAL_ERROR "SIG${sig} to the run command: it was not held, or ended well (${rc}):\n${out}\n${err}")
  endif()
  expect_refused(1 "${out}" "SIG${sig} to the run command"
                 "Kavelto: il comando è stato interrotto dal segnale ${named} durante l'installazione nella cartella ${home}."
                 "viene eliminato o completato dal prossimo avvio"
                 "Kavelto: il programma non è stato avviato.")
  if(EXISTS ${home}/avviato)
    message(FATAL_ERROR "SIG${sig} to the run command: the program was started")
  endif()
  run_from(${work} KAVELTO_HOME=${home} ${path})
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the run after SIG${sig} failed (${rc}):\n${out}\n${err}")
  endif()
  expect(${home}/Clienti.pro "customers kept in the build folder")
  expect(${home}/avviato "${home}/kavelto\n")
  file(GLOB left ${work}/.segnale-${sig}* ${home}/.*)
  if(left)
    message(FATAL_ERROR "the run after SIG${sig} left ${left}")
  endif()
endforeach()

# The installer called directly (`cmake ... -P scripts/install_program.cmake`),
# cut by Ctrl+C while it copies: the cmake typed ends at once, and what was cut,
# with what the next install does with it, is said in Italian all the same. The
# next call installs everything and leaves nothing of the cut one.
set(home ${work}/diretta)
set(direct ${CMAKE_COMMAND} "-DBUILD='${clone}/build'" "-DDATA='${clone}/data'" "-DDST='${home}'"
           -P ${clone}/scripts/install_program.cmake)
execute_process(COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/install_signal.sh ${work} INT group ${work}
                        env RACE_AT=copy ${path} ${direct}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "^ended [1-9]")
  message(FATAL_ERROR "Ctrl+C to a direct installer call: it was not held, or ended well (${rc}):\n${out}\n${err}")
endif()
expect_refused(1 "${out}" "Ctrl+C to a direct installer call"
               "Kavelto: l'installazione nella cartella ${home} è stata interrotta dal segnale SIGINT (Ctrl+C)."
               "Kavelto: quello che l'installazione ha lasciato a metà viene eliminato o completato dalla prossima, che la ripete.")
execute_process(COMMAND env ${path} ${direct} WORKING_DIRECTORY ${work}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the direct call after Ctrl+C failed (${rc}):\n${out}\n${err}")
endif()
expect(${home}/Clienti.pro "customers kept in the build folder")
expect(${home}/kavelto "${started}")
file(GLOB left ${work}/.diretta* ${home}/.*)
if(left)
  message(FATAL_ERROR "the direct call after Ctrl+C left ${left}")
endif()
file(REMOVE ${clone}/build/Clienti.pro)

execute_process(COMMAND rm -rf -- ${work})
