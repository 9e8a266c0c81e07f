# The run command as a workshop types it, from any folder, on a copy of the
# source folder whose name has a blank and an apostrophe. The machine's set-up
# and the build are stood in for by small programs found first on PATH
# (install_stand_ins.cmake: every package is there, the build takes no time);
# the installer is the real one (INSTALLER, the build's kavelto-installa),
# which the stand-in build puts into the copy's build folder. So what is tried
# is the command's own work and the installer's as the command runs it: where
# the program folder is, what goes into it, the start of the program there,
# and what it says when it cannot go on.
#
# The test without an option tries everything the run command does alone. The
# others run side by side, each in a folder of its own: RACE, two commands at
# once (install_run_race.cmake); LOCKS, the holders of build/'s lock and what
# stands at its place (install_lock_check.cmake), with USERS the cases that take
# two users (install_lock_users.cmake); NAMES, the folder names a workshop may
# give (install_run_names.cmake). ITALIAN: the check's it_IT.UTF-8 twin, which
# first makes sure that the tools speak Italian.
cmake_minimum_required(VERSION 3.21)
if(RACE)
  set(mode race)
elseif(USERS)
  set(mode lock_users)
elseif(LOCKS)
  set(mode lock)
elseif(NAMES)
  set(mode names)
else()
  set(mode run)
endif()
set(work ${CMAKE_CURRENT_BINARY_DIR}/install_${mode}_check)
# What the stand-in tools note (outside `work`, whose listing some cases compare).
set(notes ${CMAKE_CURRENT_BINARY_DIR}/install_${mode}_notes)
include(${CMAKE_CURRENT_LIST_DIR}/install_expect.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/install_names.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/install_stand_ins.cmake)
if(ITALIAN)
  expect_italian()
endif()

# (file(REMOVE_RECURSE) stops at a folder whose name ends in a backslash.)
execute_process(COMMAND rm -rf -- ${work} ${notes})
file(MAKE_DIRECTORY ${notes})
set(clone "${work}/kavelto dell'officina")
file(COPY ${SCRIPTS}/ DESTINATION ${clone}/scripts)
# The program is started on a desktop: the run command refuses to build one
# that could open no window, and asks the display named whether it answers.
# (The stand-in program opens none.) A desktop names no Qt platform: the one
# the test command chooses for the program's tests is none of the workshop's.
set(ENV{DISPLAY} ":0")
unset(ENV{QT_QPA_PLATFORM})
file(WRITE ${clone}/data/unins000.dll "shipped password file")
set(ready ${work}/bin-ready)
stand_ins(${ready} ${notes} ${INSTALLER})
# The built program, as it is copied into the program folder.
file(READ ${ready}/program started)
set(path "PATH=${ready}:$ENV{PATH}")
set(drivers ${CMAKE_CURRENT_LIST_DIR})

# Runs `env ARGN <the run command>` from `start`, the command named from there.
function(run_from start)
  file(MAKE_DIRECTORY ${start})
  file(RELATIVE_PATH command ${start} "${clone}/scripts/run.sh")
  if(NOT command MATCHES "^\\.")
    set(command "./${command}")
  endif()
  execute_process(COMMAND env ${ARGN} ${command} WORKING_DIRECTORY ${start} TIMEOUT ${wait_limit}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  ended("${rc}" "the run command (${ARGN}) from ${start}")
  set(rc "${rc}" PARENT_SCOPE)
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

# Into `built`, whether the stand-in build built the program since the notes
# were last cleared (forget_builds), and into `ran`, whether cmake ran at all.
function(forget_builds)
  file(REMOVE ${notes}/cmake-runs ${notes}/cmake-folders)
endfunction()
function(builds)
  set(runs "")
  if(EXISTS ${notes}/cmake-runs)
    file(READ ${notes}/cmake-runs runs)
  endif()
  set(ran OFF PARENT_SCOPE)
  set(built OFF PARENT_SCOPE)
  if(NOT runs STREQUAL "")
    set(ran ON PARENT_SCOPE)
  endif()
  if(runs MATCHES "(^|\n)--build [^\n]*--target kavelto( |\n)")
    set(built ON PARENT_SCOPE)
  endif()
endfunction()

# The earlier version's archives, put into the clone's build folder (ON) or
# taken away.
set(earlier "Clienti.pro|customers kept in the build folder" "Kavelto.ini|settings" "2026.sca|schedule of 2026"
            "Documenti_Allegati/a.pdf|an attachment")
function(earlier_in_build source wanted)
  foreach(pair ${earlier})
    string(REPLACE "|" ";" parts "${pair}")
    list(GET parts 0 name)
    list(GET parts 1 text)
    if(wanted)
      file(WRITE "${source}/build/${name}" "${text}")
    else()
      file(REMOVE "${source}/build/${name}")
    endif()
  endforeach()
  if(NOT wanted)
    file(REMOVE_RECURSE "${source}/build/Documenti_Allegati")
  endif()
endfunction()
# What a program folder holds after a run into it: every earlier archive, the
# program (started: "avviato"), the shipped file.
string(CONCAT whole "d Documenti_Allegati\nf 2026.sca\nf Clienti.pro\nf Documenti_Allegati/a.pdf\nf Guida.pdf\n"
       "f Kavelto.ini\nf avviato\nf kavelto\nf kavelto_sound.so\nf unins000.dll\n")
# The program folder `home` is whole (`want`, as contents() lists it), every
# earlier archive as it was, and nothing was left beside it but `beside_ok`.
function(expect_whole home want what said)
  contents("${home}" found)
  get_filename_component(parent "${home}" DIRECTORY)
  execute_process(COMMAND find "${parent}" -mindepth 1 -maxdepth 1 -name ".*" -printf "%f\n" OUTPUT_VARIABLE hidden)
  if(NOT found STREQUAL want OR NOT hidden STREQUAL "")
    message(FATAL_ERROR "${what}: the program folder is not whole:\n${found}\nhidden beside it:\n${hidden}\n${said}")
  endif()
  if(want MATCHES "Clienti")
    foreach(pair ${earlier})
      string(REPLACE "|" ";" parts "${pair}")
      list(GET parts 0 name)
      list(GET parts 1 text)
      expect("${home}/${name}" "${text}")
    endforeach()
  endif()
endfunction()

if(NOT mode STREQUAL "run")
  if(mode STREQUAL "names")
    include(${CMAKE_CURRENT_LIST_DIR}/install_run_names.cmake)
  elseif(mode STREQUAL "race")
    include(${CMAKE_CURRENT_LIST_DIR}/install_run_race.cmake)
  else()
    include(${CMAKE_CURRENT_LIST_DIR}/install_lock_check.cmake)
  endif()
  execute_process(COMMAND rm -rf -- ${work} ${notes})
  return()
endif()

# What the run command says as it goes, in this order, each line before the
# step it names: the longer steps (the display's answer, which may take 20
# seconds; the installer's build, a minute on a busy machine; the program's
# build) are never silent. The display is asked first, before the command
# waits for build/ and sets up the machine.
set(progress "Kavelto: controllo che lo schermo grafico indicato dalla variabile DISPLAY (:0) risponda (al massimo 20 secondi)...\n"
             "Kavelto: controllo dei pacchetti necessari...\n"
             "Kavelto: compilazione in build/ del programma di installazione, che controlla la cartella del programma (la prima volta richiede qualche minuto, di più su un computer occupato)...\n"
             "Kavelto: controllo della cartella del programma "
             "Kavelto: compilazione del programma in build/ (la prima volta può richiedere molto tempo, anche decine di minuti su un computer occupato)...\n"
             "Kavelto: installazione del programma nella cartella "
             "Kavelto: avvio del programma.\n")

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
  # The program works in its own folder, whatever folder the command was
  # started in: a file it names without a folder (the one its print dialog
  # offers) goes there, not into the source folder. (The stand-in program
  # notes any other working folder.)
  file(READ ${home}/avviato noted)
  if(noted MATCHES "\nworking folder: ")
    message(FATAL_ERROR "${given} from ${start}: the program was not started in its folder ${home}:\n${noted}")
  endif()
  expect(${home}/avviato "${home}/kavelto\n")
  expect_in_order("${out}" "${given} from ${start}" ${progress})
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
# A later run into the same folder says it again while the folder's password
# file is the shipped one (the first start may have failed, or been closed
# before the login); once the password was changed in the program (the file is
# another), it is not said, and the file stays as it is.
run_from(${start} ${given} ${path})
string(FIND "${out}" "${password}" said)
if(NOT rc EQUAL 0 OR said LESS 0)
  message(FATAL_ERROR "${given} from ${start}, a second time: it failed, or did not say the first-access password "
                      "(${rc}):\n${out}\n${err}")
endif()
file(WRITE ${home}/unins000.dll "a password changed in the program")
run_from(${start} ${given} ${path})
string(FIND "${out}" "lucernapolvere" said)
if(NOT rc EQUAL 0 OR said GREATER_EQUAL 0)
  message(FATAL_ERROR "${given} from ${start}, with a password changed: it failed, or said the first-access "
                      "password (${rc}):\n${out}\n${err}")
endif()
expect(${home}/unins000.dll "a password changed in the program")
# Nothing went into the source folder but into the one folder asked for, and
# the build folder's cache names the source folder (the installer takes the
# shipped files from there).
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
  execute_process(COMMAND env KAVELTO_HOME=${home} ${path} ${work}/bin/${link} ${options} TIMEOUT ${wait_limit}
                  WORKING_DIRECTORY ${work}/lontano RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  ended("${rc}" "the command started through the link ${link}")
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
  forget_builds()
  execute_process(COMMAND env KAVELTO_HOME=${home} ${path} ${work}/collegamenti/s/${script} ${options}
                  TIMEOUT ${wait_limit} WORKING_DIRECTORY ${work}/lontano
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  ended("${rc}" "${script} started through a link to the scripts folder")
  set(folders "")
  if(EXISTS ${notes}/cmake-folders)
    file(READ ${notes}/cmake-folders folders)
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

# A program folder that cannot be made is said in Italian, and the program is
# neither built nor started.
file(WRITE ${work}/un-file "not a folder")
forget_builds()
run_from(${work} KAVELTO_HOME=un-file/officina ${path})
expect_refused("${rc}" "${err}" "an unmakeable program folder"
               "Impossibile creare la cartella del programma ${work}/un-file/officina: al posto della cartella ${work}/un-file c'è un file."
               "Kavelto: il programma non è stato avviato.")
builds()
if(built)
  message(FATAL_ERROR "an unmakeable program folder: the program was built")
endif()

# What names no program folder, or one that cannot be used, is refused before
# the program's build, in Italian, and nothing is made: a KAVELTO_HOME of
# blanks or line breaks alone (not the folder the command is typed in), no HOME
# to find ~/Kavelto in (refused before anything is done), a link to a disk not
# plugged in (as the folder, or as a folder of its path), named as the link it
# is (refused by the installer's check, which is built first).
file(CREATE_LINK ${work}/chiavetta-tolta ${work}/chiavetta SYMBOLIC)
file(GLOB_RECURSE before LIST_DIRECTORIES true ${work}/*)
foreach(row "KAVELTO_HOME= |-|la variabile KAVELTO_HOME contiene solo spazi o ritorni a capo"
            "KAVELTO_HOME=\n|-|la variabile KAVELTO_HOME contiene solo spazi o ritorni a capo"
            "-u;HOME;-u;KAVELTO_HOME|-|la variabile HOME (la cartella dell'utente) non è impostata"
            # An empty HOME is none, as an empty KAVELTO_HOME is.
            "-u;KAVELTO_HOME;HOME=|-|la variabile HOME (la cartella dell'utente) non è impostata"
            "HOME=;KAVELTO_HOME=|-|la variabile HOME (la cartella dell'utente) non è impostata"
            "KAVELTO_HOME=chiavetta|check|Impossibile usare la cartella del programma ${work}/chiavetta: è un collegamento a ${work}/chiavetta-tolta, che non esiste"
            "KAVELTO_HOME=chiavetta/officina|check|la cartella ${work}/chiavetta è un collegamento a ${work}/chiavetta-tolta, che non esiste")
  string(REPLACE "|" ";" parts "${row}")
  list(GET parts -1 said)
  list(GET parts -2 when)
  list(REMOVE_AT parts -1 -2)
  forget_builds()
  run_from(${work} ${parts} ${path})
  expect_refused("${rc}" "${err}" "${parts}" "${said}" "Kavelto: il programma non è stato avviato.")
  builds()
  if(err MATCHES "unbound" OR built OR (when STREQUAL "-" AND ran))
    message(FATAL_ERROR "${parts}: a shell's words shown, or cmake run (${ran}, the program built: ${built}):\n${err}")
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
forget_builds()
run_from(${work} -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM KAVELTO_HOME=senza-schermo ${path})
expect_refused("${rc}" "${err}" "no display"
               "Kavelto: in questo terminale non c'è uno schermo grafico (le variabili DISPLAY e WAYLAND_DISPLAY non sono impostate, come dopo su -, in una sessione SSH o in una console di testo): il programma non potrebbe aprire la sua finestra."
               "Kavelto: avviare il comando da un terminale del desktop (oppure, da un altro computer, con ssh -X)."
               "Kavelto: il programma non è stato avviato.")
builds()
if(NOT out STREQUAL "" OR ran OR EXISTS ${work}/senza-schermo)
  message(FATAL_ERROR "no display: the command went on (set-up, build or install):\n${out}\n${err}")
endif()

# A display that is named but cannot be reached (no X server at DISPLAY, one
# that never answers, a Wayland display without its socket) is said in Italian
# first, before the machine is set up and anything is built or installed:
# nothing is configured, no program folder is made, the first-access password
# is not said (the run that starts the program says it). Either display that
# answers will do: a Wayland display alone (its socket in the runtime folder),
# or one beside an X display that does not answer. (The stand-in xdpyinfo:
# ":99" has no server, ":98" never answers.) The socket is made by its name in
# its folder, the folder the maker works in: a socket's path is bound whole
# into a field of 108 bytes, which the path of the test's folder alone may
# pass.
file(MAKE_DIRECTORY ${work}/runtime ${work}/runtime-vuota)
execute_process(COMMAND perl -MIO::Socket::UNIX -e "IO::Socket::UNIX->new(Local => 'wayland-0', Listen => 1) or exit 1"
                WORKING_DIRECTORY ${work}/runtime RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT EXISTS ${work}/runtime/wayland-0)
  message(FATAL_ERROR "cannot make a socket at ${work}/runtime/wayland-0 (${rc})")
endif()
set(gone "(come dopo un su senza -, o in una sessione ssh -X che è stata chiusa)")
foreach(row "DISPLAY=:99|lo schermo grafico indicato dalla variabile DISPLAY (:99) non risponde ${gone}"
            "DISPLAY=:98|lo schermo grafico indicato dalla variabile DISPLAY (:98) non ha risposto entro 20 secondi ${gone}"
            "-u;DISPLAY;WAYLAND_DISPLAY=wayland-0;XDG_RUNTIME_DIR=${work}/runtime-vuota|lo schermo grafico indicato dalla variabile WAYLAND_DISPLAY (wayland-0) non c'è (manca il suo canale di comunicazione ${work}/runtime-vuota/wayland-0)"
            "-u;DISPLAY;-u;XDG_RUNTIME_DIR;WAYLAND_DISPLAY=wayland-0|lo schermo grafico indicato dalla variabile WAYLAND_DISPLAY (wayland-0) non si può raggiungere (non è impostata la variabile XDG_RUNTIME_DIR, che dice dove cercarlo)"
            "DISPLAY=:99;WAYLAND_DISPLAY=${work}/runtime-vuota/wayland-0|lo schermo grafico indicato dalla variabile DISPLAY (:99) non risponde ${gone}<semicolon> lo schermo grafico indicato dalla variabile WAYLAND_DISPLAY (${work}/runtime-vuota/wayland-0) non c'è"
            "-u;DISPLAY;WAYLAND_DISPLAY=wayland-0;XDG_RUNTIME_DIR=${work}/runtime|-"
            "-u;DISPLAY;-u;XDG_RUNTIME_DIR;WAYLAND_DISPLAY=${work}/runtime/wayland-0|-"
            "DISPLAY=:99;WAYLAND_DISPLAY=wayland-0;XDG_RUNTIME_DIR=${work}/runtime|-")
  string(REPLACE "|" ";" parts "${row}")
  list(GET parts -1 said)
  list(REMOVE_AT parts -1)
  string(REPLACE "<semicolon>" ";" said "${said}")
  file(REMOVE_RECURSE ${work}/schermo)
  file(REMOVE ${notes}/setup-runs)
  forget_builds()
  # (env takes every -u before the variables it sets.)
  run_from(${work} -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY ${parts} KAVELTO_HOME=schermo ${path})
  # An X display is asked, saying so first (the answer may take the whole
  # limit); a Wayland display alone is not asked. The packages are checked
  # after the display has answered.
  set(asking "Kavelto: controllo che lo schermo grafico indicato dalla variabile DISPLAY")
  set(checking "Kavelto: controllo dei pacchetti necessari...\n")
  if("${parts}" MATCHES "(^|;)DISPLAY=([^;]*)")
    set(asked "${asking} (${CMAKE_MATCH_2}) risponda (al massimo 20 secondi)...\n")
    if(said STREQUAL "-")
      expect_in_order("${out}" "${parts}" "${asked}" "${checking}")
    else()
      expect_in_order("${out}" "${parts}" "${asked}")
    endif()
  else()
    expect_unsaid("${out}" "${parts}" "${asking}")
  endif()
  if(NOT said STREQUAL "-")
    expect_unsaid("${out}" "${parts}" "${checking}")
    if(EXISTS ${notes}/setup-runs)
      message(FATAL_ERROR "${parts}: the machine was set up for a display that does not answer:\n${out}\n${err}")
    endif()
  endif()
  if(said STREQUAL "-")
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "${parts}: the run command failed (${rc}):\n${out}\n${err}")
    endif()
    expect(${work}/schermo/avviato "${work}/schermo/kavelto\n")
    string(FIND "${out}" "${password}" said)
    if(said LESS 0)
      message(FATAL_ERROR "${parts}: the first-access password is not said as the program starts:\n${out}")
    endif()
    continue()
  endif()
  expect_refused("${rc}" "${err}" "${parts}" "Kavelto: ${said}"
                 "il programma non potrebbe aprire la sua finestra, e non è stato compilato."
                 "Kavelto: avviare il comando da un terminale del desktop dell'officina (oppure, da un altro computer, con ssh -X)."
                 "Kavelto: il programma non è stato avviato.")
  builds()
  if(ran OR EXISTS ${work}/schermo OR "${out}${err}" MATCHES "lucernapolvere")
    message(FATAL_ERROR "${parts}: the command went on (configured, made the program folder or said the password):\n${out}\n${err}")
  endif()
endforeach()

# A file size limit set for the user (ulimit -f) smaller than the 1 GiB the
# build needs (500 MB among them: more than any one file it writes, yet less
# than it needs) is told, with its value and what the build needs, before
# anything is done: the machine is not set up (a package install would be cut
# by it too), nothing is configured or built, no program folder is made. The
# advice is to open a new terminal (where the limit a user set is gone) or to
# ask the administrator.
foreach(limit 100 3000 512000)
  forget_builds()
  file(REMOVE ${notes}/setup-runs)
  execute_process(COMMAND bash -c "ulimit -f ${limit}\nexec \"$@\"" limited env KAVELTO_HOME=limitata ${path}
                          ${clone}/scripts/run.sh
                  WORKING_DIRECTORY ${work} TIMEOUT ${wait_limit} RESULT_VARIABLE rc OUTPUT_VARIABLE out
                  ERROR_VARIABLE err)
  ended("${rc}" "the run command under ulimit -f ${limit}")
  set(what "ulimit -f ${limit}")
  expect_refused("${rc}" "${err}" "${what}"
                 "Kavelto: per questo utente è impostato un limite alla dimensione dei file (ulimit -f, ora di ${limit} blocchi da 1024 byte) più piccolo di quanto richiede la compilazione, almeno 1 GiB (1048576 blocchi):"
                 "Kavelto: aprire un nuovo terminale e avviare di nuovo da lì"
                 "Kavelto: il programma non è stato avviato.")
  builds()
  if(ran OR EXISTS ${notes}/setup-runs OR EXISTS ${work}/limitata OR out MATCHES "controllo dei pacchetti")
    message(FATAL_ERROR "${what}: the command set up the machine, configured or built, or made the program "
                        "folder:\n${out}\n${err}")
  endif()
endforeach()

# A program folder in the source folder, "." or a relative folder typed there,
# is refused as one in the build folder is: their clean-up would take the
# workshop's archives. It is refused before the program's build, in Italian,
# nothing is made and the program is not started.
contents(${clone} before)
foreach(row "${clone}|.|${clone}|è la cartella dei sorgenti del programma"
            "${clone}|officina|${clone}/officina|sta nella cartella dei sorgenti del programma ${clone}"
            "${clone}/build|officina|${clone}/build/officina|non può stare nella cartella di compilazione")
  string(REPLACE "|" ";" parts "${row}")
  list(GET parts 0 start)
  list(GET parts 1 given)
  list(GET parts 2 home)
  list(GET parts 3 said)
  forget_builds()
  run_from(${start} KAVELTO_HOME=${given} ${path})
  expect_refused("${rc}" "${err}" "KAVELTO_HOME=${given} in ${start}"
                 "La cartella del programma ${home} ${said}" "Kavelto: il programma non è stato avviato.")
  builds()
  if(built)
    message(FATAL_ERROR "KAVELTO_HOME=${given} in ${start}: the program was built:\n${err}")
  endif()
endforeach()
contents(${clone} after)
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

# A machine where packages are missing, the user is no administrator, and there
# is no sudo: PATH holds only what the commands use besides. Nothing is
# announced as being installed or generated; what is missing is said, with
# what to do. The same machine where one package was removed (its settings
# kept, as `apt-get remove` leaves it) and the database knows nothing of
# another; the same with every package but without the Italian locale.
set(bare ${work}/bin-bare)
stand_in(${bare} dpkg-query "exit 1")
set(one_missing ${work}/bin-one-missing)
stand_in(${one_missing} dpkg-query "for p in \"$@\"; do case \"$p\" in -*|xvfb) ;; lld) printf '%s\\tdeinstall ok config-files\\n' \"$p\" ;; *) printf '%s\\tinstall ok installed\\n' \"$p\" ;; esac; done")
set(no_locale ${work}/bin-no-locale)
stand_in(${no_locale} dpkg-query "for p in \"$@\"; do case \"$p\" in -*) ;; *) printf '%s\\tinstall ok installed\\n' \"$p\" ;; esac; done")
stand_in(${no_locale} locale "echo C.utf8")
foreach(bin ${bare} ${one_missing} ${no_locale})
  stand_in(${bin} id "echo 1000")
  foreach(tool bash dirname basename realpath grep sed cat mkdir flock md5sum)
    find_program(path_${tool} ${tool} NO_CACHE REQUIRED)
    file(CREATE_LINK ${path_${tool}} ${bin}/${tool} SYMBOLIC)
  endforeach()
endforeach()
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
                TIMEOUT ${wait_limit} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
ended("${rc}" "the advised 'su -c ${CMAKE_MATCH_1}'")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the advised 'su -c ${CMAKE_MATCH_1}' fails from another folder (${rc}):\n${out}\n${err}")
endif()

# A package missing while another program installs or updates packages (the
# system's own update, often just after the desktop starts) and holds a lock of
# the package system: the setup waits for it, saying so in Italian and naming
# the process, and goes on once the lock is free, apt-get given the time left
# to wait for dpkg's locks too. A read lock is held as much as a write lock:
# apt and dpkg take none, but any program that holds one keeps apt-get from
# taking its write lock. A lock taken after the setup's look, before apt-get
# takes it, is waited for in the same way once apt-get has failed on it, and
# apt-get is run again. One that still holds a lock at the limit (how long apt
# is set to wait, DPkg::Lock::Timeout, here 2 seconds; ten minutes where it is
# not set) is named with what to do, and so is an apt-get that fails
# otherwise, by its status: the program is neither built nor started.
# The locks are files of the test (the stand-in apt-config says where), held
# by a process of the test; the stand-in apt-get fails as the real one does
# when it cannot take its lock at once (apt_stand_ins). Where the holder lets
# the lock go, the limit is one the setup never reaches before the step's own
# (wait_limit), however slow the machine: the setup's wait ends as the holder
# lets go.
set(packages ${work}/pacchetti)
file(MAKE_DIRECTORY ${packages}/dpkg ${packages}/lists ${packages}/archives)
file(TOUCH ${packages}/dpkg/lock-frontend ${packages}/dpkg/lock ${packages}/lists/lock ${packages}/archives/lock)
set(apt ${work}/bin-apt)
apt_stand_ins(${apt})
set(apt_path "PATH=${apt}:${ready}:$ENV{PATH}")
# The holder: the lock file, whether it lets the lock go at the first line it
# reads (releases) or keeps it (keeps), the kind of its lock (write, read),
# and, for a lock taken late, the folder of the FIFOs through which the
# stand-in apt-get asks for it at its first call (LATE_LOCK): it then says
# "ready" first, takes the lock when asked and says "held" into the FIFO
# "taken", for apt-get to go on into it.
set(package_holder [=[
use Fcntl;
my ($file, $kind, $type, $late) = @ARGV;
$| = 1;
if ($late) {
  print "ready $$\n";
  open(my $take, "<", "$late/take") or exit 3;
  <$take>;
  close $take;
}
open(my $f, "+<", $file) or exit 2;
fcntl($f, F_SETLK, pack("s s x4 q q i x4", $type eq "read" ? F_RDLCK : F_WRLCK, 0, 0, 0, 0)) or exit 1;
if ($late) {
  open(my $taken, ">", "$late/taken") or exit 3;
  print $taken "held\n";
  close $taken;
} else {
  print "held $$\n";
}
while (<STDIN>) { last if $kind eq "releases" }]=])
set(late ${work}/preso-dopo)
set(n 0)
# A row: the lock held | whether its holder lets it go once the setup says it
# waits (releases) or keeps it (keeps) | LOCK_TIMEOUT | the kind of the lock
# (write, read) | when it is taken: before the command starts (now) or when
# apt-get is first run, after the setup's look (late).
foreach(row "dpkg/lock-frontend|releases|900|write|now" "dpkg/lock-frontend|releases|900|read|now"
            "lists/lock|keeps|2|write|now" "lists/lock|releases|900|write|late")
  string(REPLACE "|" ";" parts "${row}")
  list(GET parts 0 lock)
  list(GET parts 1 kind)
  list(GET parts 2 timeout)
  list(GET parts 3 type)
  list(GET parts 4 when)
  math(EXPR n "${n} + 1")
  set(home ${work}/attesa-${n})
  set(what "a package missing while another program holds a ${type} lock on ${lock} (it ${kind} it)")
  set(late_folder "")
  set(late_asked "")
  if(when STREQUAL "late")
    set(what "${what}, taken after the setup's look")
    execute_process(COMMAND rm -rf -- ${late})
    file(MAKE_DIRECTORY ${late})
    execute_process(COMMAND mkfifo ${late}/take ${late}/taken RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "cannot make the FIFOs of ${late} (${rc})")
    endif()
    set(late_folder ${late})
    set(late_asked "LATE_LOCK=${late}")
  endif()
  file(REMOVE ${packages}/apt-get-runs)
  forget_builds()
  execute_process(COMMAND bash ${drivers}/install_holder.sh
                          perl -e "${package_holder}" ${packages}/${lock} ${kind} ${type} ${late_folder}
                          -- env APT_ROOT=${packages} LOCK_TIMEOUT=${timeout} KAVELTO_HOME=${home} ${late_asked}
                          ${apt_path} ${clone}/scripts/run.sh
                  WORKING_DIRECTORY ${work} TIMEOUT ${wait_limit} RESULT_VARIABLE rc OUTPUT_VARIABLE out
                  ERROR_VARIABLE err)
  ended("${rc}" "${what}")
  if(NOT rc EQUAL 0 OR NOT out MATCHES "^holder ([0-9]+)\n([^\n]*)\n(.*)\nended ([0-9]+)\n$")
    message(FATAL_ERROR "${what}: the holder or the command did not go as they should (${rc}):\n${out}\n${err}")
  endif()
  set(pid ${CMAKE_MATCH_1})
  set(waited "${CMAKE_MATCH_2}")
  set(said "${CMAKE_MATCH_3}")
  set(status ${CMAKE_MATCH_4})
  set(runs "")
  if(EXISTS ${packages}/apt-get-runs)
    file(READ ${packages}/apt-get-runs runs)
  endif()
  set(waiting "Kavelto: il processo ${pid} (perl) sta installando o aggiornando i pacchetti del sistema, come fa l'aggiornamento automatico poco dopo l'accensione del computer; attendo che finisca")
  if(kind STREQUAL "releases")
    string(FIND "${said}" "${waiting} (al massimo 15 minuti in tutto)..." at)
    if(NOT status EQUAL 0 OR NOT waited STREQUAL "waited" OR at LESS 0)
      message(FATAL_ERROR "${what}: the setup did not wait, saying so, or the command failed (${status}):\n${said}")
    endif()
    set(update "-o DPkg::Lock::Timeout=[1-9][0-9]* update -q\n")
    if(when STREQUAL "late")
      # apt-get failed on the lock taken after the look; the setup waited for
      # it, then ran apt-get again.
      string(REPEAT "${update}" 2 update)
      expect_in_order("${said}" "${what}" "E: Could not get lock ${packages}/${lock}." "${waiting}"
                      "Kavelto: il sistema dei pacchetti è libero: si prosegue.\n" "Setting up x11-utils")
    endif()
    if(NOT runs MATCHES "^${update}-o DPkg::Lock::Timeout=[1-9][0-9]* install -y -q --no-install-recommends x11-utils\n$")
      message(FATAL_ERROR "${what}: apt-get was not run as it should be:\n${runs}\n${said}")
    endif()
    expect(${home}/avviato "${home}/kavelto\n")
  else()
    expect_refused("${status}" "${said}" "${what}" "${waiting}"
                   "Kavelto: dopo 2 secondi di attesa il processo ${pid} (perl) tiene ancora il blocco del sistema dei pacchetti (${packages}/${lock}): i pacchetti mancanti non sono stati installati."
                   "Kavelto: attendere che l'installazione o l'aggiornamento in corso finisca (il comando ps -p ${pid} mostra se è ancora in corso), poi avviare di nuovo. Non interromperlo e non eliminare il file di blocco"
                   "Kavelto: il programma non è stato avviato.")
    builds()
    if(ran OR EXISTS ${home} OR NOT runs STREQUAL "")
      message(FATAL_ERROR "${what}: the command went on (apt-get run, configured, or the program folder made):\n${runs}\n${said}")
    endif()
  endif()
endforeach()

# A first run, where xdpyinfo is not installed yet (the setup installs it):
# the X display named is asked once the setup is done, not before (here the
# display :99, which does not answer). The commands found on PATH are the
# stand-ins and the system's own, but for xdpyinfo.
set(first_run ${work}/bin-primo-avvio)
stand_ins(${first_run} ${notes} ${INSTALLER})
apt_stand_ins(${first_run})
file(REMOVE ${first_run}/xdpyinfo ${packages}/bin/xdpyinfo)
set(system ${work}/bin-sistema)
file(MAKE_DIRECTORY ${system})
execute_process(COMMAND bash -c [=[
IFS=:
for dir in $2; do
  [ -d "$dir" ] && cp -s -n -- "$dir"/* "$1"/ 2> /dev/null
done
rm -f -- "$1/xdpyinfo"
PATH="$1" command -v xdpyinfo && exit 1
exit 0]=] system ${system} "$ENV{PATH}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cannot make a folder of the system's commands without xdpyinfo (${rc})")
endif()
run_from(${work} DISPLAY=:99 APT_ROOT=${packages} XDPYINFO=${ready}/xdpyinfo KAVELTO_HOME=primo-avvio
         PATH=${first_run}:${packages}/bin:${system})
expect_refused("${rc}" "${err}" "a first run without xdpyinfo"
               "Kavelto: lo schermo grafico indicato dalla variabile DISPLAY (:99) non risponde"
               "Kavelto: il programma non è stato avviato.")
expect_in_order("${out}" "a first run without xdpyinfo" "Kavelto: controllo dei pacchetti necessari...\n"
                "Installazione pacchetti mancanti: x11-utils\n"
                "Kavelto: controllo che lo schermo grafico indicato dalla variabile DISPLAY (:99) risponda")
expect_unsaid("${err}" "a first run without xdpyinfo" "impossibile avviare xdpyinfo")

# An install that apt-get fails with no lock held: named by apt-get's status,
# with what to do.
file(REMOVE ${packages}/apt-get-runs)
forget_builds()
run_from(${work} APT_ROOT=${packages} APT_FAILS=install KAVELTO_HOME=apt-fallito ${apt_path})
expect_refused("${rc}" "${err}" "apt-get that fails"
               "Kavelto: apt-get non è riuscito a completare l'installazione dei pacchetti mancanti (x11-utils) ed è terminato con lo stato 100; i suoi messaggi qui sopra dicono perché."
               "Kavelto: risolvere quanto vi è indicato"
               "Kavelto: il programma non è stato avviato.")
builds()
if(ran OR EXISTS ${work}/apt-fallito OR "${out}${err}" MATCHES "attendo")
  message(FATAL_ERROR "apt-get that fails: the command went on, or said it waited:\n${out}\n${err}")
endif()

# A lock file that the system cannot be asked about (here a link that leads to
# itself) is no free lock: the setup says which file and why, and runs no
# apt-get; the program is neither built nor started.
file(RENAME ${packages}/lists/lock ${packages}/lists/lock.vero)
file(CREATE_LINK lock ${packages}/lists/lock SYMBOLIC)
file(REMOVE ${packages}/apt-get-runs)
forget_builds()
run_from(${work} APT_ROOT=${packages} KAVELTO_HOME=blocco-illeggibile ${apt_path})
expect_refused("${rc}" "${err}" "a lock file that cannot be asked about"
               "Kavelto: impossibile sapere se un altro programma sta installando o aggiornando i pacchetti del sistema: il suo file di blocco ${packages}/lists/lock non si può esaminare ("
               "I pacchetti mancanti non sono stati installati."
               "Kavelto: il programma non è stato avviato.")
builds()
if(ran OR EXISTS ${work}/blocco-illeggibile OR EXISTS ${packages}/apt-get-runs)
  message(FATAL_ERROR "a lock file that cannot be asked about: the command went on (apt-get, configured, or the "
                      "program folder made):\n${out}\n${err}")
endif()
file(REMOVE ${packages}/lists/lock)
file(RENAME ${packages}/lists/lock.vero ${packages}/lists/lock)

# The look for a process that holds a lock of the package system finds one
# held throughout, however other processes take and let go of locks meanwhile,
# as a desktop's programs do all the time: made 5 times while 2 processes do
# so (install_package_locks.sh), each look names the holder. A read lock on a
# lock file is held as much as a write lock: apt and dpkg take none, but any
# program that holds one keeps apt-get from taking its write lock. (A look
# that missed either would have the setup say that the package system is
# free, and run apt-get into the held lock.) The looks of each kind take a
# tenth of a second on an idle machine, some 15 s at nice 19 beside 16 busy
# loops on 8 processors: well within wait_limit.
foreach(kind write read)
  execute_process(COMMAND env APT_ROOT=${packages} ${apt_path}
                          bash ${drivers}/install_package_locks.sh ${clone}/scripts/setup.sh ${packages} lists/lock
                          ${kind} 5 2
                  WORKING_DIRECTORY ${work} TIMEOUT ${wait_limit} RESULT_VARIABLE rc OUTPUT_VARIABLE out
                  ERROR_VARIABLE err)
  ended("${rc}" "the looks for a ${kind} lock held while other locks come and go")
  if(NOT rc EQUAL 0 OR NOT out MATCHES "^held [0-9]+\nlooked 5, missed 0\n$")
    message(FATAL_ERROR "a ${kind} lock held while other locks come and go: a look did not find its holder "
                        "(${rc}):\n${out}\n${err}")
  endif()
endforeach()

# A build that fails is told in Italian after the build tools' own messages,
# and the program is not started, on the workshop's desktop (it_IT.UTF-8) as
# under C. A file size limit the build gets through (1 GiB and more) is no
# cause of it, and is not named.
foreach(language C.UTF-8 it_IT.UTF-8)
  foreach(limit : "ulimit -f 2097152")
    set(what "a build that fails (${limit}, ${language})")
    execute_process(COMMAND bash -c "${limit}\nexec \"$@\"" limited env LANG=${language} LC_ALL=${language}
                            BUILD_FAILS=error KAVELTO_HOME=fallita ${path} ${clone}/scripts/run.sh
                    WORKING_DIRECTORY ${work} TIMEOUT ${wait_limit} RESULT_VARIABLE rc OUTPUT_VARIABLE out
                    ERROR_VARIABLE err)
    ended("${rc}" "${what}")
    expect_refused("${rc}" "${err}" "${what}" "main.cpp:1:1: error:"
                   "Kavelto: la compilazione del programma in build/ non è riuscita; i messaggi qui sopra dicono perché."
                   "Kavelto: il programma non è stato avviato.")
    expect_unsaid("${err}" "${what}" "ulimit")
    if(EXISTS ${work}/fallita)
      message(FATAL_ERROR "${what}: the program folder was made")
    endif()
  endforeach()
endforeach()

# An output that stops taking text (the command after | has ended: closed
# before the run command starts, or once it has built the program; a full
# disk; none at all) ends the run command where it writes next: it says so in
# Italian on its errors, with the cause, and neither installs nor starts the
# program.
file(MAKE_DIRECTORY ${work}/uscite)
foreach(row "closed|, passata con | a un altro comando, non accetta più testo: chi la leggeva ha smesso di leggerla"
            "build|, passata con | a un altro comando, non accetta più testo: chi la leggeva ha smesso di leggerla"
            "full|, scritta in /dev/full, non accetta più testo: "
            "none| non accetta più testo: è chiusa")
  string(FIND "${row}" "|" bar)
  string(SUBSTRING "${row}" 0 ${bar} how)
  math(EXPR bar "${bar} + 1")
  string(SUBSTRING "${row}" ${bar} -1 said)
  set(home ${work}/uscita-${how})
  set(what "an output that takes no more text (${how})")
  execute_process(COMMAND bash ${drivers}/install_output.sh ${work}/uscite ${how}
                          ${work} env KAVELTO_HOME=${home} ${path} ${clone}/scripts/run.sh
                  TIMEOUT ${wait_limit} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  ended("${rc}" "${what}")
  if(NOT rc EQUAL 0 OR NOT out MATCHES "^ended 1\n")
    message(FATAL_ERROR "${what}: the command did not end as it should (${rc}):\n${out}\n${err}")
  endif()
  expect_refused(1 "${out}" "${what}" "Kavelto: l'uscita del comando${said}"
                 "Kavelto: il programma non è stato avviato: quello che il comando direbbe andrebbe perso.")
  expect_unsaid("${out}" "${what}" "write error" "errore in scrittura")
  if(EXISTS ${home}/kavelto OR EXISTS ${home}/avviato)
    message(FATAL_ERROR "${what}: the program was installed or started:\n${out}")
  endif()
endforeach()

# An install that the system did not confirm on the disk (the installer puts
# the program in place, says so and ends with status 3; here a stand-in): the
# run command says that the install is not confirmed, that the program was not
# started and that a new run repeats the install, and does not start it.
set(unconfirmed ${work}/bin-non-confermata)
file(MAKE_DIRECTORY ${unconfirmed})
file(WRITE ${work}/installa-non-confermata [=[#!/bin/sh
[ "$1" = --controlla ] && exit 0
mkdir -p "$1" && cp "${0%/*}/kavelto" "$1/kavelto" || exit 1
echo "Kavelto: il sistema non ha confermato che il programma nella cartella $1 sia stato scritto sul disco." >&2
exit 3
]=])
file(CHMOD ${work}/installa-non-confermata PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
           GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
stand_ins(${unconfirmed} ${notes} ${work}/installa-non-confermata)
run_from(${work} KAVELTO_HOME=non-confermata PATH=${unconfirmed}:$ENV{PATH})
expect_refused("${rc}" "${err}" "an install not confirmed on the disk"
               "Kavelto: il sistema non ha confermato"
               "Kavelto: l'installazione nella cartella ${work}/non-confermata non è confermata sul disco: il programma non è stato avviato."
               "Kavelto: avviare di nuovo il comando, che ripete l'installazione.")
expect_unsaid("${out}" "an install not confirmed on the disk" "avvio del programma" "lucernapolvere")
if(EXISTS ${work}/non-confermata/avviato)
  message(FATAL_ERROR "an install not confirmed on the disk: the program was started")
endif()

# expect_only_ours(<output> <what>): every line of what a driver of the checks
# printed ("ended STATUS", then the command's output) is the run's or the
# installer's, in Italian: no tool's own words (the shell's for a process it
# saw ended by a signal) reach the user.
function(expect_only_ours output what)
  string(REGEX REPLACE "^ended [0-9]+\n" "" said "${output}")
  string(REGEX REPLACE "(^|\n)Kavelto: [^\n]*" "" others "${said}")
  if(NOT others MATCHES "^\n*$")
    message(FATAL_ERROR "${what}: lines that are not the run's:\n${output}")
  endif()
endfunction()

# A run ended while the installer works in the program folder (it holds the
# folder's lock and has begun the copy of an earlier version's archives into a
# new folder, install_wait.sh): the run command says so in Italian, says what
# became of the install, and does not start the program; the next run removes
# or completes what was left and installs everything. The installer is ended
# by a kill of its own (the machine short of memory); the run command by Ctrl+C
# or the terminal closed, which end the installer with it, or by a kill of the
# command alone, which is answered once the installer has ended, so that the
# install is not cut short: the installer ends well, having said what it
# installed, and the run says that the install was completed (the program is
# in its folder). A kill of the command and of the installer both cuts the
# install, and the run says that it may have been cut off.
# Each line the user sees is the run's or the installer's, in Italian.
# A row: the signal | whom it is sent to | what became of the install: cut
# (the installer did not end well) or done (it did) | the lines that name the
# signal ("@" the program folder).
set(cut_off "viene eliminato o completato dal prossimo avvio, che la ripete.")
set(may_be_cut "Kavelto: l'installazione potrebbe essere stata interrotta prima della fine: quello che avesse lasciato a metà ${cut_off}")
set(completed "Kavelto: l'installazione nella cartella @ è stata completata: il programma è al suo posto.")
set(during "durante l'installazione nella cartella @.")
file(WRITE ${clone}/build/Clienti.pro "customers kept in the build folder")
file(MAKE_DIRECTORY ${work}/segnali)
foreach(row "KILL|installer|cut|Kavelto: l'installazione nella cartella @ è stata interrotta dal segnale SIGKILL."
            "INT|group|cut|Kavelto: il comando è stato interrotto dal segnale SIGINT (Ctrl+C) ${during}|${may_be_cut}"
            "TERM|command|done|Kavelto: il comando è stato interrotto dal segnale SIGTERM ${during}|${completed}"
            "TERM|command+installer|cut|Kavelto: il comando è stato interrotto dal segnale SIGTERM ${during}|${may_be_cut}"
            "HUP|group|cut|Kavelto: il comando è stato interrotto dal segnale SIGHUP (il terminale è stato chiuso) ${during}|${may_be_cut}")
  string(REPLACE "|" ";" parts "${row}")
  list(GET parts 0 sig)
  list(GET parts 1 whom)
  list(GET parts 2 install)
  list(SUBLIST parts 3 -1 named)
  set(name ${sig}-${whom})
  set(home ${work}/segnali/${name})
  string(REPLACE "@" "${home}" named "${named}")
  set(what "SIG${sig} to the run command (${whom})")
  execute_process(COMMAND bash ${drivers}/install_signal.sh ${work} ${sig} ${whom}
                          run ${home} ${work}/segnali/.${name}.nuova
                          ${work} env KAVELTO_HOME=${home} ${path} ${clone}/scripts/run.sh
                  TIMEOUT ${wait_limit} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  ended("${rc}" "the run command ended by SIG${sig} (${whom})")
  if(NOT rc EQUAL 0 OR NOT out MATCHES "^ended [1-9]")
    message(FATAL_ERROR "${what}: it was not held, or ended well (${rc}):\n${out}\n${err}")
  endif()
  expect_refused(1 "${out}" "${what}" ${named} "Kavelto: il programma non è stato avviato.")
  expect_only_ours("${out}" "${what}")
  if(install STREQUAL "cut")
    expect_refused(1 "${out}" "${what}" "${cut_off}")
    expect_unsaid("${out}" "${what}" "è stata completata")
  else()
    # The installer said what it installed, and ended well: the program is
    # in its folder, with the earlier archives.
    expect_refused(1 "${out}" "${what}" "Kavelto: programma installato nella nuova cartella ${home}")
    expect_unsaid("${out}" "${what}" "${cut_off}" "potrebbe")
    expect(${home}/kavelto "${started}")
    expect(${home}/Clienti.pro "customers kept in the build folder")
  endif()
  if(EXISTS ${home}/avviato)
    message(FATAL_ERROR "${what}: the program was started")
  endif()
  run_from(${work} KAVELTO_HOME=${home} ${path})
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the run after ${what} failed (${rc}):\n${out}\n${err}")
  endif()
  expect(${home}/Clienti.pro "customers kept in the build folder")
  expect(${home}/avviato "${home}/kavelto\n")
  file(GLOB left ${work}/segnali/.${name}* ${home}/.*)
  if(left)
    message(FATAL_ERROR "the run after ${what} left ${left}")
  endif()
endforeach()

# A run ended while the installer checks the program folder, before the build
# (held there: a keeper of the run command holds the lock of the folder that
# holds the program folder, and the check waits for it, install_wait.sh). The
# install had not begun: the run says that the check was at work, or that the
# check was ended (the installer ended by a kill of its own), that it installs
# nothing and that the next run repeats it; never that the install was cut off
# or completed. Nothing is built, installed or started, and nothing is left
# beside the program folder; the next run installs the program.
# A row: the signal | whom it is sent to | the line that names the signal ("@"
# the program folder).
string(CONCAT check_left "Kavelto: l'installazione non era ancora cominciata: il controllo della cartella del "
       "programma non vi installa nulla e non tocca archivi né impostazioni; il prossimo avvio lo ripete.")
set(checking "durante il controllo della cartella del programma @.")
set(check_cut "Kavelto: il controllo della cartella del programma @ è stato interrotto dal segnale")
file(MAKE_DIRECTORY ${work}/controlli)
foreach(row "KILL|installer|${check_cut} SIGKILL."
            "TERM|installer|${check_cut} SIGTERM."
            "INT|group|Kavelto: il comando è stato interrotto dal segnale SIGINT (Ctrl+C) ${checking}"
            "TERM|command|Kavelto: il comando è stato interrotto dal segnale SIGTERM ${checking}"
            "TERM|command+installer|Kavelto: il comando è stato interrotto dal segnale SIGTERM ${checking}"
            "HUP|group|Kavelto: il comando è stato interrotto dal segnale SIGHUP (il terminale è stato chiuso) ${checking}")
  string(REPLACE "|" ";" parts "${row}")
  list(GET parts 0 sig)
  list(GET parts 1 whom)
  list(GET parts 2 named)
  set(name ${sig}-${whom})
  set(home ${work}/controlli/${name})
  string(REPLACE "@" "${home}" named "${named}")
  set(what "SIG${sig} to the run command (${whom}) during its check of the program folder")
  forget_builds()
  execute_process(COMMAND bash ${drivers}/install_signal.sh ${work} ${sig} ${whom} check ${work}/controlli
                          ${work} env KAVELTO_HOME=${home} ${path} ${clone}/scripts/run.sh
                  TIMEOUT ${wait_limit} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  ended("${rc}" "the run command ended by SIG${sig} (${whom}) during its check")
  if(NOT rc EQUAL 0 OR NOT out MATCHES "^ended [1-9]")
    message(FATAL_ERROR "${what}: it was not held, or ended well (${rc}):\n${out}\n${err}")
  endif()
  expect_in_order("${out}" "${what}" "\n${named}\n" "${check_left}\n" "Kavelto: il programma non è stato avviato.\n")
  set(install_cut "Kavelto: l'installazione nella cartella ${home} è stata interrotta dal segnale SIG${sig}.")
  expect_unsaid("${out}" "${what}" "${install_cut}" "${cut_off}" "potrebbe essere stata interrotta"
                "è stata completata" "compilazione da dove")
  expect_only_ours("${out}" "${what}")
  builds()
  file(GLOB left ${work}/controlli/* ${work}/controlli/.*)
  if(built OR left)
    message(FATAL_ERROR "${what}: the program was built (${built}), or something was made (${left}):\n${out}")
  endif()
  run_from(${work} KAVELTO_HOME=${home} ${path})
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the run after ${what} failed (${rc}):\n${out}\n${err}")
  endif()
  expect(${home}/avviato "${home}/kavelto\n")
  file(REMOVE_RECURSE ${home})
endforeach()

# A run ended during the program's build (held at the stand-in build). Ctrl+C
# and the terminal closed end the build with the run: it says that the next
# run resumes the build where it stopped. A kill of the run alone is answered
# once the build has ended, here well: the run says that the build was
# completed and that the program was not installed, never that the build is
# resumed. Either way nothing is installed or started, and the next run
# installs the program.
# A row: the signal | whom it is sent to | what became of the build: cut or
# done | how the signal is named.
set(resumes "Kavelto: il prossimo avvio riprende la compilazione da dove si è fermata.")
string(CONCAT build_done "Kavelto: la compilazione del programma in build/ è stata completata, ma il programma "
       "non è stato installato nella cartella @: lo installa il prossimo avvio.")
file(MAKE_DIRECTORY ${work}/compilazioni)
foreach(row "TERM|command|done|SIGTERM" "INT|group|cut|SIGINT (Ctrl+C)" "HUP|group|cut|SIGHUP (il terminale è stato chiuso)")
  string(REPLACE "|" ";" parts "${row}")
  list(GET parts 0 sig)
  list(GET parts 1 whom)
  list(GET parts 2 build)
  list(GET parts 3 how)
  set(home ${work}/compilazioni/${sig})
  set(what "SIG${sig} to the run command (${whom}) during its build")
  file(REMOVE ${clone}/build/kavelto)
  execute_process(COMMAND bash ${drivers}/install_signal.sh ${work} ${sig} ${whom} tool
                          ${work} env RACE_AT=build KAVELTO_HOME=${home} ${path} ${clone}/scripts/run.sh
                  TIMEOUT ${wait_limit} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  ended("${rc}" "the run command ended by SIG${sig} (${whom}) during its build")
  if(NOT rc EQUAL 0 OR NOT out MATCHES "^ended [1-9]")
    message(FATAL_ERROR "${what}: it was not held, or ended well (${rc}):\n${out}\n${err}")
  endif()
  set(named "Kavelto: il comando è stato interrotto dal segnale ${how} durante la compilazione del programma in build/.")
  if(build STREQUAL "done")
    string(REPLACE "@" "${home}" then "${build_done}")
    expect_unsaid("${out}" "${what}" "${resumes}")
    if(NOT EXISTS ${clone}/build/kavelto)
      message(FATAL_ERROR "${what}: the build did not end well:\n${out}")
    endif()
  else()
    set(then "${resumes}")
    expect_unsaid("${out}" "${what}" "è stata completata")
    if(EXISTS ${clone}/build/kavelto)
      message(FATAL_ERROR "${what}: the build was not cut:\n${out}")
    endif()
  endif()
  expect_in_order("${out}" "${what}" "\n${named}\n" "${then}\n" "Kavelto: il programma non è stato avviato.\n")
  expect_only_ours("${out}" "${what}")
  if(EXISTS ${home})
    message(FATAL_ERROR "${what}: the program was installed:\n${out}")
  endif()
  run_from(${work} KAVELTO_HOME=${home} ${path})
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the run after ${what} failed (${rc}):\n${out}\n${err}")
  endif()
  expect(${home}/avviato "${home}/kavelto\n")
endforeach()

# A run ended while it writes one of its lines: each is written from a
# subshell (say), and here the line it writes once its build has ended waits
# in a full output (install_wait.sh). Ctrl+C and the terminal closed end the
# subshell with the run; a kill of the run alone is answered once the line is
# written. Either way the run says on its errors, in Italian, that a signal
# ended it, and ends with a status other than 0; it installs nothing, and says
# nothing of a step it was not at work on.
file(MAKE_DIRECTORY ${work}/righe)
foreach(row "INT|group| (Ctrl+C)" "TERM|command|" "HUP|group| (il terminale è stato chiuso)")
  string(REPLACE "|" ";" parts "${row}")
  list(GET parts 0 sig)
  list(GET parts 1 whom)
  list(GET parts 2 how)
  set(home ${work}/righe/${sig})
  set(what "SIG${sig} to the run command (${whom}) while it writes a line")
  execute_process(COMMAND bash ${drivers}/install_signal.sh ${work} ${sig} ${whom} line
                          ${work} env KAVELTO_HOME=${home} ${path} ${clone}/scripts/run.sh
                  TIMEOUT ${wait_limit} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  ended("${rc}" "the run command ended by SIG${sig} (${whom}) while it writes a line")
  if(NOT rc EQUAL 0 OR NOT out MATCHES "^ended [1-9]")
    message(FATAL_ERROR "${what}: it was not held, or ended well (${rc}):\n${out}\n${err}")
  endif()
  expect_refused(1 "${out}" "${what}" "\nKavelto: il comando è stato interrotto dal segnale SIG${sig}${how}.\n"
                 "Kavelto: il programma non è stato avviato.")
  expect_unsaid("${out}" "${what}" "non accetta più testo" "durante" "compilazione da dove")
  expect_only_ours("${out}" "${what}")
  if(EXISTS ${home}/kavelto OR EXISTS ${home}/avviato)
    message(FATAL_ERROR "${what}: the program was installed or started")
  endif()
endforeach()

# The installer called directly (`build/kavelto-installa CARTELLA`), cut by
# Ctrl+C while it copies: it ends at once, saying in Italian what was cut and
# what the next install does with it. The next call installs everything and
# leaves nothing of the cut one.
set(home ${work}/diretta)
execute_process(COMMAND bash ${drivers}/install_signal.sh ${work} INT group installer ${work}/.diretta.nuova
                        ${work} ${clone}/build/kavelto-installa ${home}
                TIMEOUT ${wait_limit} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
ended("${rc}" "the installer cut by Ctrl+C")
if(NOT rc EQUAL 0 OR NOT out MATCHES "^ended [1-9]")
  message(FATAL_ERROR "Ctrl+C to a direct installer call: it was not held, or ended well (${rc}):\n${out}\n${err}")
endif()
expect_refused(1 "${out}" "Ctrl+C to a direct installer call"
               "Kavelto: l'installazione nella cartella ${home} è stata interrotta dal segnale SIGINT (Ctrl+C)."
               "Kavelto: quello che l'installazione ha lasciato a metà viene eliminato o completato dalla prossima, che la ripete.")
execute_process(COMMAND ${clone}/build/kavelto-installa ${home} WORKING_DIRECTORY ${work} TIMEOUT ${wait_limit}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
ended("${rc}" "the installer called after Ctrl+C")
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

execute_process(COMMAND rm -rf -- ${work} ${notes})
