# The run command puts the program into the workshop's program folder outside
# build/: the program files there are replaced, the shipped files added only
# where missing, and the archives and settings already there are left as they are.
set(work ${CMAKE_CURRENT_BINARY_DIR}/install_program_check)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work}/build ${work}/data ${work}/home)
file(WRITE ${work}/build/kavelto "new program")
file(WRITE ${work}/build/kavelto_sound.so "new player")
file(WRITE ${work}/build/Guida.pdf "new manual")
file(WRITE ${work}/build/Clienti.pro "customers kept in the build folder by an earlier version")
file(WRITE ${work}/build/Kavelto.ini "settings kept in the build folder by an earlier version")
file(WRITE ${work}/build/Documenti_Allegati/a.pdf "an attachment")
file(WRITE ${work}/data/unins000.dll "shipped password file")
file(WRITE ${work}/data/Avviso.mp3 "shipped sound")

# The workshop's folder after years of work: an older program, its archives and settings.
file(WRITE ${work}/home/kavelto "old program")
file(WRITE ${work}/home/Guida.pdf "old manual")
file(WRITE ${work}/home/Clienti.pro "the workshop's customers")
file(WRITE ${work}/home/Dorvessa.ini "the workshop's settings")
file(WRITE ${work}/home/unins000.dll "the workshop's own password")
# Dated well before the build's files, as a workshop's are: a copy over them
# would then show (a copy keeps the source's time, and CMake's copy skips a file
# whose time is within a second of its source's).
file(GLOB workshop ${work}/home/*)
execute_process(COMMAND touch -d "2020-01-02 03:04:05" ${workshop} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cannot date the workshop's files")
endif()

function(install_into dst)
  execute_process(COMMAND ${CMAKE_COMMAND} -DBUILD=${work}/build -DDATA=${work}/data -DDST=${dst}
                          -P ${SCRIPT} RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "install_program.cmake failed into ${dst}: ${rc} ${err}")
  endif()
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/install_expect.cmake)

install_into(${work}/home)
foreach(pair "kavelto|new program" "kavelto_sound.so|new player" "Guida.pdf|new manual"
             "Clienti.pro|the workshop's customers" "Dorvessa.ini|the workshop's settings"
             "unins000.dll|the workshop's own password" "Avviso.mp3|shipped sound")
  string(REPLACE "|" ";" parts ${pair})
  list(GET parts 0 name)
  list(GET parts 1 want)
  expect(${work}/home/${name} "${want}")
endforeach()
file(GLOB leftovers ${work}/home/.*)
if(leftovers)
  message(FATAL_ERROR "temporary files left in the program folder: ${leftovers}")
endif()

# The program file can be started.
execute_process(COMMAND test -x ${work}/home/kavelto RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the program file is not executable")
endif()

# Deleting the build folder afterwards takes nothing of the workshop's away.
file(REMOVE_RECURSE ${work}/build)
expect(${work}/home/Clienti.pro "the workshop's customers")
if(EXISTS ${work}/home/Kavelto.ini)
  message(FATAL_ERROR "an existing program folder got files of the build folder")
endif()

# A new machine: the folder is made and gets everything.
file(MAKE_DIRECTORY ${work}/build)
file(WRITE ${work}/build/kavelto "new program")
install_into(${work}/fresh/Kavelto)
expect(${work}/fresh/Kavelto/kavelto "new program")
expect(${work}/fresh/Kavelto/unins000.dll "shipped password file")

# A workshop that ran an earlier version from the build folder: the new program
# folder starts with the archives, settings and attachments found there, and the
# build folder keeps its own copy.
file(MAKE_DIRECTORY ${work}/old/build)
file(WRITE ${work}/old/build/kavelto "new program")
file(WRITE ${work}/old/build/Clienti.pro "customers of years")
file(WRITE ${work}/old/build/Clienti.pro.jrn "a pending journal")
file(WRITE ${work}/old/build/Kavelto.ini "settings")
file(WRITE ${work}/old/build/2025.lav "work cards of 2025")
file(WRITE ${work}/old/build/2026.sca "schedule of 2026")
file(WRITE ${work}/old/build/Clienti.xls "an export")
file(WRITE ${work}/old/build/Guida.pdf "old manual")
file(WRITE ${work}/old/build/unins000.dll "the workshop's own password")
file(WRITE ${work}/old/build/Documenti_Allegati/a.pdf "an attachment")
file(WRITE ${work}/old/build/CMakeCache.txt "build file")
execute_process(COMMAND ${CMAKE_COMMAND} -DBUILD=${work}/old/build -DDATA=${work}/data -DDST=${work}/old/home
                        -P ${SCRIPT} RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "install from an earlier build folder failed: ${rc}")
endif()
foreach(pair "Clienti.pro|customers of years" "Clienti.pro.jrn|a pending journal" "Kavelto.ini|settings"
             "2025.lav|work cards of 2025" "2026.sca|schedule of 2026" "Clienti.xls|an export"
             "unins000.dll|the workshop's own password" "Documenti_Allegati/a.pdf|an attachment"
             "kavelto|new program")
  string(REPLACE "|" ";" parts ${pair})
  list(GET parts 0 name)
  list(GET parts 1 want)
  expect(${work}/old/home/${name} "${want}")
  expect(${work}/old/build/${name} "${want}")
endforeach()
expect(${work}/old/home/Avviso.mp3 "shipped sound")
if(EXISTS ${work}/old/home/CMakeCache.txt)
  message(FATAL_ERROR "a build file was copied into the program folder")
endif()

# Without a built program nothing is touched and the command fails.
file(REMOVE ${work}/build/kavelto)
execute_process(COMMAND ${CMAKE_COMMAND} -DBUILD=${work}/build -DDATA=${work}/data -DDST=${work}/home
                        -P ${SCRIPT} RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
if(rc EQUAL 0)
  message(FATAL_ERROR "an install without a built program reported success")
endif()
expect(${work}/home/kavelto "new program")

# From an earlier version's build folder.
function(install_into_from build dst)
  execute_process(COMMAND ${CMAKE_COMMAND} -DBUILD=${build} -DDATA=${work}/data -DDST=${dst}
                          -P ${SCRIPT} RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "install_program.cmake failed into ${dst}: ${rc} ${err}")
  endif()
endfunction()

# An installation from the earlier build folder that fails (run through the
# command in `prefix`, if any): the command fails and says each of the texts
# after dst, in Italian (CMake's wrapped lines are joined back).
function(install_fails dst)
  execute_process(COMMAND ${prefix} ${CMAKE_COMMAND} -DBUILD=${work}/old/build -DDATA=${work}/data -DDST=${dst}
                          -P ${SCRIPT} RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
  if(rc EQUAL 0)
    message(FATAL_ERROR "an install into ${dst} that could not be done reported success")
  endif()
  string(REGEX REPLACE "\n +" " " err "${err}")
  foreach(said ${ARGN})
    string(FIND "${err}" "${said}" at)
    if(at LESS 0)
      message(FATAL_ERROR "install into ${dst}: '${said}' not said:\n${err}")
    endif()
  endforeach()
endfunction()

# The earlier version's archives are copied whole or not at all. A copy that
# fails half way (here a file size limit, as a full disk would) leaves no program
# folder behind: one left there would be taken for the workshop's on the next
# run, which would add the shipped password file and start on part of the
# archives. The next run, the fault gone, copies everything.
file(REMOVE_RECURSE ${work}/old/home)
string(REPEAT "0123456789abcdef" 512 archive)  # 8 KB, over the 4 KB limit below
file(WRITE ${work}/old/build/Clienti.pro "${archive}")
set(cut ${work}/old/home)
# (the shell's lines apart, not after ";", which would split CMake's list)
set(prefix bash -c "trap '' XFSZ\nulimit -f 4\nexec \"$@\"" limited)
install_fails(${cut} "Impossibile copiare nella nuova cartella del programma ${cut}"
              "La cartella del programma non è stata creata" "il prossimo avvio ripete la copia")
unset(prefix)
file(GLOB left ${work}/old/*)
if(EXISTS ${cut} OR NOT left STREQUAL "${work}/old/build")
  message(FATAL_ERROR "a failed copy left a program folder behind: ${left}")
endif()
install_into_from(${work}/old/build ${cut})
expect(${cut}/Clienti.pro "${archive}")
expect(${cut}/Kavelto.ini "settings")
expect(${cut}/unins000.dll "the workshop's own password")
expect(${cut}/Documenti_Allegati/a.pdf "an attachment")
expect(${cut}/kavelto "new program")

# A run cut off while it filled a new program folder (the computer switched off)
# left the folder under its temporary name: the next run starts the copy again.
file(REMOVE_RECURSE ${cut})
file(WRITE ${work}/old/.home.nuova/Clienti.pro "half a copy")
install_into_from(${work}/old/build ${cut})
expect(${cut}/Clienti.pro "${archive}")
if(EXISTS ${work}/old/.home.nuova)
  message(FATAL_ERROR "the folder of a cut-off run was left")
endif()

# A program folder that cannot be made (a file stands where a folder of its path
# should be, which stops root too) is named, in Italian, and nothing is made.
file(WRITE ${work}/a-file "not a folder")
foreach(dst ${work}/a-file/Kavelto ${work}/a-file/sub/Kavelto)
  install_fails(${dst} "Impossibile creare la cartella del programma ${dst}")
endforeach()
expect(${work}/a-file "not a folder")

# The build folder is no place for the program folder: deleting it would take
# the workshop's archives.
foreach(dst ${work}/old/build ${work}/old/build/officina)
  install_fails(${dst} "non può stare nella cartella di compilazione")
endforeach()
if(EXISTS ${work}/old/build/officina)
  message(FATAL_ERROR "a program folder was made in the build folder")
endif()
