# The part of install_run_check.cmake (LOCKS) that tries the program folder's
# lock: whatever starts the installer (the run command, a direct `cmake -P`
# call, several of them at once), one install at a time works in a program
# folder, and one that waits says so. The lock is one per folder, however the
# folder is written (through a link, with "..") and for every user, root
# included. Nothing another user puts in a place every user can write changes
# what a run does. A command waits only for a command of the program run by
# this user or by root: any other process that holds a lock is named, and the
# command refuses at once. With USERS, the cases that take two users, which
# only root can run (install_lock_users.cmake).
set(installer "${clone}/scripts/install_program.cmake")
set(earlier "Clienti.pro|customers kept in the build folder" "Kavelto.ini|settings" "2026.sca|schedule of 2026"
            "Documenti_Allegati/a.pdf|an attachment")
string(CONCAT whole_earlier "d Documenti_Allegati\nf 2026.sca\nf Clienti.pro\nf Documenti_Allegati/a.pdf\n"
       "f Kavelto.ini\nf kavelto\nf unins000.dll\n")
set(whole_new "f kavelto\nf unins000.dll\n")

# Puts the earlier version's archives into the clone's build folder (ON), or
# takes them away.
function(earlier_in_build wanted)
  foreach(pair ${earlier})
    string(REPLACE "|" ";" parts "${pair}")
    list(GET parts 0 name)
    list(GET parts 1 text)
    if(wanted)
      file(WRITE "${clone}/build/${name}" "${text}")
    else()
      file(REMOVE "${clone}/build/${name}")
    endif()
  endforeach()
  file(REMOVE_RECURSE "${clone}/build/Documenti_Allegati")
  if(wanted)
    file(WRITE "${clone}/build/Documenti_Allegati/a.pdf" "an attachment")
  endif()
endfunction()

# The program folder `home` is whole: the program that can be started, every
# archive when `with` is ON, the shipped file, nothing more; and nothing was
# left beside it. `what` names the case, `said` the commands' output.
function(expect_whole home with what said)
  contents("${home}" found)
  if(with)
    set(want "${whole_earlier}")
  else()
    set(want "${whole_new}")
  endif()
  get_filename_component(parent "${home}" DIRECTORY)
  execute_process(COMMAND find "${parent}" -mindepth 1 -maxdepth 1 -printf "%f\n" OUTPUT_VARIABLE beside)
  execute_process(COMMAND test -x "${home}/kavelto" RESULT_VARIABLE runnable)
  if(NOT found STREQUAL want OR NOT beside STREQUAL "Officina\n" OR NOT runnable EQUAL 0)
    message(FATAL_ERROR "${what}: the program folder is not whole (kavelto runnable: ${runnable}):\n${found}\n"
                        "beside it:\n${beside}\n${said}")
  endif()
  if(with)
    foreach(pair ${earlier})
      string(REPLACE "|" ";" parts "${pair}")
      list(GET parts 0 name)
      list(GET parts 1 text)
      expect("${home}/${name}" "${text}")
    endforeach()
  endif()
endfunction()

# The installer called directly, as its header shows, on `dst`.
set(direct ${CMAKE_COMMAND} "-DBUILD='${clone}/build'" "-DDATA='${clone}/data'")

# The cases that take two users (install_lock_users.cmake) run as root, who is
# the user nobody too. What the user nobody must reach is copied into a folder
# of its own under /tmp, which every user can enter (the clone's folder may be
# one that other users cannot enter, such as root's /root); the cases run in a
# cmake of their own, so that the folder goes whatever their end.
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
  earlier_in_build(ON)
  file(COPY "${clone}/scripts" "${clone}/data" "${clone}/build" DESTINATION "${shared}/kavelto")
  file(MAKE_DIRECTORY "${shared}/bin")
  foreach(tool race-hold cp)
    file(COPY_FILE "${ready}/${tool}" "${shared}/bin/${tool}")
  endforeach()
  file(READ "${shared}/bin/cp" text)
  string(REPLACE "'${ready}/race-hold'" "'${shared}/bin/race-hold'" text "${text}")
  file(WRITE "${shared}/bin/cp" "${text}")
  execute_process(COMMAND chmod -R a+rX,go-w "${shared}")
  execute_process(COMMAND ${CMAKE_COMMAND} "-DSHARED=${shared}" "-DCLONE=${clone}" "-DREADY=${ready}"
                          -P ${CMAKE_CURRENT_LIST_DIR}/install_lock_users.cmake
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  execute_process(COMMAND rm -rf -- "${shared}")
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${out}${err}")
  endif()
  return()
endif()

# Two or three direct calls at once on one new folder, with and without an
# earlier version's archives in the build folder. First while another install
# holds the folder's lock: each call says that it waits, then all end well, one
# after the other. Then simply started together, two rounds: the folder ends
# whole every time.
set(logs "${work}/logs")
file(MAKE_DIRECTORY "${logs}")
set(n 0)
foreach(with OFF ON)
  earlier_in_build(${with})
  foreach(calls 2 3)
    foreach(round held 1 2)
      math(EXPR n "${n} + 1")
      set(home "${work}/insieme ${n}/Officina")
      file(MAKE_DIRECTORY "${work}/insieme ${n}")
      set(what "${calls} direct calls at once (earlier archives: ${with}, round ${round})")
      if(round STREQUAL "held")
        set(hold "${work}/insieme ${n}")
      else()
        set(hold -)
      endif()
      execute_process(COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/install_lock.sh "${clone}/scripts/lock.sh" "${hold}"
                              "${logs}" ${calls}
                              env ${path} ${direct} "-DDST='${home}'" -P "${installer}"
                      RESULT_VARIABLE rc OUTPUT_VARIABLE raced ERROR_VARIABLE err)
      set(said "${raced}")
      foreach(i RANGE 1 ${calls})
        file(READ "${logs}/${i}.log" log)
        string(APPEND said "== ${i}:\n${log}")
      endforeach()
      set(want "")
      foreach(i RANGE 1 ${calls})
        if(round STREQUAL "held")
          string(APPEND want "${i}: waited\n")
        endif()
        string(APPEND want "${i}: ended 0\n")
      endforeach()
      if(NOT rc EQUAL 0 OR NOT raced STREQUAL want)
        message(FATAL_ERROR "${what}: a call did not wait for the other install, or failed (${rc}):\n${said}\n${err}")
      endif()
      if(round STREQUAL "held")
        string(FIND "${said}" "Kavelto: un'altra installazione è in corso nella cartella ${home}; attendo che finisca"
               told)
        if(told LESS 0)
          message(FATAL_ERROR "${what}: the wait is not told as it should be:\n${said}")
        endif()
      endif()
      expect_whole("${home}" ${with} "${what}" "${said}")
    endforeach()
  endforeach()
endforeach()

# One folder written in two ways meets one lock: the second command, typed
# while the first one is held inside its copy of the earlier archives, waits
# for it and says so, then both end well and the folder is whole. Written
# through a link to the folder above it, with "." and "..", through a link to
# the folder itself (an administrator's empty folder); by the run command and
# by a direct call. (By two users: install_lock_users.cmake.)
earlier_in_build(ON)
set(n 0)
foreach(row "through a link to the folder above|direct|@|direct|%/link/Officina"
            "with . and ..|direct|@|direct|%/sopra/./Officina/../Officina"
            "through a link to the folder itself|direct|%/link-officina|direct|@"
            "by the run command, then a direct call through a link|run|%/link/Officina|direct|@"
            "by a direct call, then the run command with ..|direct|@|run|%/sopra/../sopra/Officina")
  string(REPLACE "|" ";" parts "${row}")
  list(GET parts 0 what)
  math(EXPR n "${n} + 1")
  set(place "${work}/modi ${n}")
  set(home "${place}/sopra/Officina")
  file(MAKE_DIRECTORY "${place}/sopra" "${place}/gare")
  file(CREATE_LINK "${place}/sopra" "${place}/link" SYMBOLIC)
  if(what MATCHES "folder itself")
    file(MAKE_DIRECTORY "${home}")
    file(CREATE_LINK "${home}" "${place}/link-officina" SYMBOLIC)
  endif()
  set(commands "")
  foreach(at 1 3)
    math(EXPR dst_at "${at} + 1")
    list(GET parts ${at} kind)
    list(GET parts ${dst_at} dst)
    string(REPLACE "@" "${home}" dst "${dst}")
    string(REPLACE "%" "${place}" dst "${dst}")
    if(kind STREQUAL "run")
      set(command env RACE_AT=copy "KAVELTO_HOME=${dst}" ${path} "${clone}/scripts/run.sh")
    else()
      set(command env RACE_AT=copy ${path} ${direct} "-DDST='${dst}'" -P "${installer}")
    endif()
    list(APPEND commands "${place}" ${command})
    if(at EQUAL 1)
      list(APPEND commands --)
    else()
      # How the second one names the folder: "." and ".." taken off, its links kept.
      execute_process(COMMAND realpath -m -s -- "${dst}" OUTPUT_VARIABLE dst OUTPUT_STRIP_TRAILING_WHITESPACE)
      set(waiting "Kavelto: un'altra installazione è in corso nella cartella ${dst}; attendo che finisca")
    endif()
  endforeach()
  execute_process(COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/install_race.sh "${place}/gare" ${commands}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE raced ERROR_VARIABLE err)
  string(FIND "${raced}" "first: ended 0\nsecond: waited\nsecond: ended 0\n" ended)
  string(FIND "${raced}" "${waiting}" said)
  if(NOT rc EQUAL 0 OR NOT ended EQUAL 0 OR said LESS 0)
    message(FATAL_ERROR "${what}: the second command did not wait for the first as it should, or one failed "
                        "(${rc}):\n${raced}\n${err}")
  endif()
  file(REMOVE "${home}/avviato")
  file(REMOVE "${place}/link" "${place}/link-officina")
  file(REMOVE_RECURSE "${place}/gare")
  expect_whole("${home}" ON "${what}" "${raced}")
endforeach()
earlier_in_build(OFF)

# A lock that a process of this user holds, which is no command of the program
# (a `flock` typed in a terminal, a shell that keeps the descriptor it took the
# lock through), stops the command at once: it names the process, its user and
# its command line, and how to end it; nothing is installed. So does one that
# such a process holds once the install the command waited for has ended (it
# was handed the lock). The same holds for build/'s lock. (Held by another
# user: install_lock_users.cmake.)
include(${CMAKE_CURRENT_LIST_DIR}/install_lock_holders.cmake)
execute_process(COMMAND id -un OUTPUT_VARIABLE me OUTPUT_STRIP_TRAILING_WHITESPACE)
foreach(row "a flock typed in a terminal|flock|direct" "a shell that keeps its descriptor|shell|run"
            "a process handed the lock by the install waited for|handed|direct"
            "a flock on build/|flock|run|build")
  string(REPLACE "|" ";" parts "${row}")
  list(GET parts 0 what)
  list(GET parts 1 kind)
  list(GET parts 2 by)
  math(EXPR n "${n} + 1")
  set(place "${work}/tenuta ${n}")
  set(home "${place}/Officina")
  set(locked "${place}")
  if(parts MATCHES ";build$")
    set(locked "${clone}/build")
  endif()
  file(MAKE_DIRECTORY "${place}")
  holder_command(holder ${kind} "${locked}" "")
  if(by STREQUAL "run")
    set(command env "KAVELTO_HOME=${home}" ${path} "${clone}/scripts/run.sh")
  else()
    set(command env ${path} ${direct} "-DDST='${home}'" -P "${installer}")
  endif()
  held_while(${kind} "${what}" "${me}" "${locked}" "${home}" ${holder} -- ${command})
endforeach()

# A path to the program folder on which a folder cannot be made is named with
# the reason, told by the state of the folders (a FIFO or a file at the place of
# a folder of the path, a folder this user cannot write), not by the words of a
# tool, which speak the user's language.
foreach(row "fifo|mkfifo|un canale di comunicazione (FIFO)" "file|touch|un file" "closed|-|-")
  string(REPLACE "|" ";" parts "${row}")
  list(GET parts 0 kind)
  list(GET parts 1 make)
  list(GET parts 2 standing)
  set(base "${work}/percorso ${kind}")
  file(MAKE_DIRECTORY "${base}")
  set(home "${base}/in mezzo/sopra/Officina")
  if(kind STREQUAL "closed")
    execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(uid STREQUAL "0")
      continue()  # root writes anyway: tried as the user nobody (install_lock_users.cmake)
    endif()
    file(MAKE_DIRECTORY "${base}/in mezzo")
    file(CHMOD "${base}/in mezzo" PERMISSIONS OWNER_READ OWNER_EXECUTE)
    set(cause "l'utente ${me} non ha il permesso di scrivere nella cartella ${base}/in mezzo")
  else()
    execute_process(COMMAND ${make} "${base}/in mezzo")
    set(cause "al posto della cartella ${base}/in mezzo del suo percorso c'è ${standing}")
  endif()
  execute_process(COMMAND bash -c [=[. "$1" && hold_program_folder_lock "$2"]=] lock "${clone}/scripts/lock.sh"
                          "${home}"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  expect_refused("${rc}" "${err}" "a folder that cannot be made (${kind})"
                 "Kavelto: impossibile creare la cartella ${base}/in mezzo/sopra, che contiene la cartella del programma ${home}: ${cause}. Indicare un'altra cartella con KAVELTO_HOME, oppure rimediare e avviare di nuovo.")
  if(kind STREQUAL "closed")
    file(CHMOD "${base}/in mezzo" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  endif()
endforeach()

# What stands at the place of build/ instead of a folder, a link that leads
# nowhere or to what is no folder, or a socket, stops the run command at once,
# named in Italian with what to do. (A FIFO and a file: install_run_race.cmake;
# a device, which only root can make: install_lock_users.cmake.)
file(RENAME "${clone}/build" "${clone}/build.vera")
foreach(row "un collegamento a ${work}/nessuna-parte che non porta a una cartella|ln|-s|${work}/nessuna-parte"
            "un collegamento a /dev/null che non porta a una cartella|ln|-s|/dev/null"
            "un canale di comunicazione (socket)|perl|-MIO::Socket::UNIX|-e|IO::Socket::UNIX->new(Local => $ARGV[0], Listen => 1) or exit 1")
  string(REPLACE "|" ";" parts "${row}")
  list(GET parts 0 standing)
  list(SUBLIST parts 1 -1 make)
  execute_process(COMMAND ${make} "${clone}/build" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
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
