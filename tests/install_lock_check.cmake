# The part of install_run_check.cmake (LOCKS) that tries the program folder's
# lock: whatever starts the installer (the run command, a direct `cmake -P`
# call, several of them at once), one install at a time works in a program
# folder, and one that waits says so. The lock is one per folder, however the
# folder is written (through a link, with "..") and for every user, root
# included. Nothing another user puts in a place every user can write changes
# what a run does.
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
      execute_process(COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/install_lock.sh "${hold}" "${logs}" ${calls}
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

# One folder written in two ways, or installed into by two users, meets one
# lock: the second command, typed while the first one is held inside its copy
# of the earlier archives, waits for it and says so, then both end well and the
# folder is whole. Written through a link to the folder above it, with "." and
# "..", through a link to the folder itself (an administrator's empty folder);
# by the run command and by a direct call; by the user nobody and by root.
earlier_in_build(ON)
file(CHMOD "${clone}/build/kavelto" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
     WORLD_READ WORLD_EXECUTE)
set(as_user setpriv --reuid=65534 --regid=65534 --clear-groups)
execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
# The stand-in tools again, for any user.
set(shared "${work}/bin-shared")
file(MAKE_DIRECTORY "${shared}")
foreach(tool race-hold cp)
  file(COPY_FILE "${ready}/${tool}" "${shared}/${tool}")
  file(CHMOD "${shared}/${tool}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
       WORLD_READ WORLD_EXECUTE)
endforeach()
file(READ "${shared}/cp" text)
string(REPLACE "'${ready}/race-hold'" "'${shared}/race-hold'" text "${text}")
file(WRITE "${shared}/cp" "${text}")
set(n 0)
foreach(row "through a link to the folder above|direct|-|@|direct|-|%/link/Officina"
            "with . and ..|direct|-|@|direct|-|%/sopra/./Officina/../Officina"
            "through a link to the folder itself|direct|-|%/link-officina|direct|-|@"
            "by the run command, then a direct call through a link|run|-|%/link/Officina|direct|-|@"
            "by a direct call, then the run command with ..|direct|-|@|run|-|%/sopra/../sopra/Officina"
            "by the user nobody, then by root|direct|nobody|@|direct|-|@")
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
  if(what MATCHES "nobody")
    if(NOT uid STREQUAL "0")
      message(STATUS "Not root: the lock of two users is not tried (${what}).")
      continue()
    endif()
    execute_process(COMMAND chown 65534 "${place}/sopra" "${place}/gare")
    execute_process(COMMAND chmod 0777 "${place}/gare")
  endif()
  set(commands "")
  set(first_said "")
  foreach(at 1 4)
    math(EXPR user_at "${at} + 1")
    math(EXPR dst_at "${at} + 2")
    list(GET parts ${at} kind)
    list(GET parts ${user_at} who)
    list(GET parts ${dst_at} dst)
    string(REPLACE "@" "${home}" dst "${dst}")
    string(REPLACE "%" "${place}" dst "${dst}")
    set(command "")
    if(who STREQUAL "nobody")
      set(command ${as_user})
    endif()
    if(kind STREQUAL "run")
      list(APPEND command env RACE_AT=copy "KAVELTO_HOME=${dst}" "PATH=${shared}:${ready}:$ENV{PATH}"
           "${clone}/scripts/run.sh")
    else()
      list(APPEND command env RACE_AT=copy "PATH=${shared}:$ENV{PATH}" ${direct} "-DDST='${dst}'" -P "${installer}")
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
