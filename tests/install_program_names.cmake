# The folder-name part of install_program_check.cmake, for the row NAME_ROW of
# install_names.cmake.
# Folder names as a workshop gives them (install_names.cmake): the folder above
# the clone, the clone's folder, the earlier build folder and the program folder
# each hold the name (the program folder alone, for a name no clone can have).
# Each is taken as it is, never as a file pattern nor as a CMake list: the
# shipped files, the earlier archives (an export named after the folder among
# them) and the program arrive, and another workshop's folder that the name read
# as a pattern would find gives nothing. A run that said it copied the archives
# and ended well has them all in place.
#
# The archives fit and a program file does not (a file size limit, as a disk
# that fills up while it is copied), the first one or the last one, once the
# others are copied: the install is done whole or not at all, so
# nothing is left of it, in an administrator's empty folder as in one not made
# yet, the cause and the state of the folder are said, and the next run does it
# all. A run after that finds the workshop's archives and copies nothing.
include(${CMAKE_CURRENT_LIST_DIR}/install_names.cmake)

# Runs the installer of `clone` from `build` into `dst` (through the command in
# `prefix`, if any; with the options after `dst`), setting rc, out and err. Each path is given between single
# quotes, which cmake takes off: without them, it drops the blanks that end a -D value.
function(install_named clone build dst)
  execute_process(COMMAND ${prefix} ${CMAKE_COMMAND} "-DBUILD='${build}'" "-DDATA='${clone}/data'" "-DDST='${dst}'"
                          ${ARGN} -P "${clone}/scripts/install_program.cmake"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(rc "${rc}" PARENT_SCOPE)
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

string(REPEAT "0123456789abcdef" 512 program)  # 8 KB, over the 4 KB limit below
set(limited bash -c "trap '' XFSZ\nulimit -f 4\nexec \"$@\"" limited)
set(earlier_archives "Clienti.pro|customers of years" "Kavelto.ini|settings" "2025.lav|work cards of 2025"
                     "Clienti.xls|an export" "unins000.dll|the workshop's own password"
                     "Documenti_Allegati/a.pdf|an attachment")
set(rows ${folder_names} ${program_folder_names})
list(GET rows ${NAME_ROW} row)

folder_name("${row}" name)
list(FIND program_folder_names "${row}" program_only)
if(program_only GREATER_EQUAL 0)
  string(MD5 base "${name}")
  set(base "${work}/names/${base}")
  set(clone "${base}/kavelto")
  set(build "${clone}/build")
else()
  set(base "${work}/names/${name}")
  set(clone "${base}/kavelto ${name}")
  set(build "${clone}/build ${name}")
endif()
file(COPY "${scripts}/install_program.cmake" "${scripts}/install_data.cmake" "${scripts}/lock.sh" DESTINATION "${clone}/scripts")
file(WRITE "${clone}/CMakeLists.txt" "project(kavelto)\n")
file(WRITE "${clone}/data/unins000.dll" "shipped password file")
file(WRITE "${clone}/data/Avviso.mp3" "shipped sound")
file(WRITE "${build}/kavelto" "${program}")
file(WRITE "${build}/kavelto_sound.so" "new player")
file(WRITE "${build}/Guida.pdf" "new manual")

# A clone without earlier archives: a new program folder gets the program and
# the shipped files, the first-access password file among them.
set(dst "${base}/Nuova ${name}")
install_named("${clone}" "${build}" "${dst}")
if(NOT rc EQUAL 0 OR NOT err STREQUAL "")
  message(FATAL_ERROR "'${name}': the install of a new program folder failed (${rc}):\n${out}\n${err}")
endif()
expect("${dst}/kavelto" "${program}")
expect("${dst}/kavelto_sound.so" "new player")
expect("${dst}/unins000.dll" "shipped password file")
expect("${dst}/Avviso.mp3" "shipped sound")
execute_process(COMMAND rm -rf -- "${dst}")

# A link to a disk not plugged in is refused before the build, named as it is.
set(dst "${base}/Chiavetta ${name}")
execute_process(COMMAND ln -s -- "${base}/Tolta ${name}" "${dst}")
install_named("${clone}" "${build}" "${dst}" -DCHECK_ONLY=ON)
expect_refused("${rc}" "${err}" "'${name}', a link to a disk not plugged in"
               "Impossibile usare la cartella del programma ${dst}: è un collegamento a ${base}/Tolta ${name}, che non esiste")
execute_process(COMMAND rm -- "${dst}")

# An earlier version's archives in the build folder; another workshop's where
# the name read as a pattern would look.
foreach(pair ${earlier_archives})
  string(REPLACE "|" ";" parts "${pair}")
  list(GET parts 0 file)
  list(GET parts 1 text)
  file(WRITE "${build}/${file}" "${text}")
endforeach()
write_file("${build}/Clienti ${name}.xls" "an export named after the folder")
file(WRITE "${build}/CMakeCache.txt" "build file")
folder_decoy("${name}" other)
if(NOT other STREQUAL name)
  file(WRITE "${work}/names/${other}/kavelto ${other}/build ${other}/Altra.pro" "another workshop's customers")
  file(WRITE "${work}/names/${other}/Officina ${other}/Altra.pro" "another workshop's customers")
endif()
execute_process(COMMAND mkdir -- "${base}/Officina ${name}")  # (file(MAKE_DIRECTORY) would split at a backslash)

foreach(kind existing new)
  if(kind STREQUAL "existing")
    set(dst "${base}/Officina ${name}")
    set(state "La cartella del programma è rimasta come era")
  else()
    set(dst "${base}/Nuova ${name}")
    set(state "La cartella del programma non è stata creata")
  endif()
  set(what "'${name}', ${kind} program folder")

  # The first program file too big, or the last one: the others, already
  # copied, go with the rest.
  foreach(too_big kavelto Guida.pdf)
    file(WRITE "${build}/kavelto" "new program")
    file(WRITE "${build}/Guida.pdf" "new manual")
    file(WRITE "${build}/${too_big}" "${program}")
    contents("${work}/names" before)
    set(prefix ${limited})
    install_named("${clone}" "${build}" "${dst}")
    unset(prefix)
    expect_refused("${rc}" "${err}" "${what}, ${too_big} too big"
                   "Impossibile copiare ${too_big} nella cartella del programma ${dst}." "${state}"
                   "il prossimo avvio ripete la copia"
                   "Causa: un file ha superato la dimensione massima che questo utente può scrivere: il limite impostato con ulimit -f, ora di 4 blocchi da 1024 byte. Togliere il limite (nel terminale: ulimit -f unlimited, poi avviare di nuovo da quel terminale); se lo fissa l'amministratore (in /etc/security/limits.conf), chiedergli di toglierlo.")
    expect_unsaid("${err}" "${what}, ${too_big} too big" "disco")
    contents("${work}/names" after)
    if(NOT before STREQUAL after)
      message(FATAL_ERROR "${what}, ${too_big} too big: a failed install left part of itself:\n"
                          "before:\n${before}\nafter:\n${after}")
    endif()
  endforeach()
  file(WRITE "${build}/kavelto" "${program}")
  file(WRITE "${build}/Guida.pdf" "new manual")

  install_named("${clone}" "${build}" "${dst}")
  if(NOT rc EQUAL 0 OR NOT err STREQUAL "")
    message(FATAL_ERROR "${what}: the install failed (${rc}):\n${out}\n${err}")
  endif()
  string(FIND "${out}" "Kavelto: copia nella cartella ${dst} degli archivi trovati in ${build}..." said)
  if(said LESS 0)
    message(FATAL_ERROR "${what}: the copy of the earlier archives is not told as it should be:\n${out}")
  endif()
  foreach(pair ${earlier_archives})
    string(REPLACE "|" ";" parts "${pair}")
    list(GET parts 0 file)
    list(GET parts 1 text)
    expect("${dst}/${file}" "${text}")
    expect("${build}/${file}" "${text}")
  endforeach()
  expect("${dst}/Clienti ${name}.xls" "an export named after the folder")
  expect("${dst}/kavelto" "${program}")
  expect("${dst}/Avviso.mp3" "shipped sound")
  expect("${dst}/Guida.pdf" "new manual")
  foreach(file CMakeCache.txt Altra.pro)
    if(EXISTS "${dst}/${file}")
      message(FATAL_ERROR "${what}: ${file} was copied into the program folder")
    endif()
  endforeach()
  execute_process(COMMAND find "${base}" "${dst}" -mindepth 1 -maxdepth 1 -name ".*" OUTPUT_VARIABLE left)
  if(NOT left STREQUAL "")
    message(FATAL_ERROR "${what}: the install left ${left}")
  endif()

  contents("${dst}" before)
  install_named("${clone}" "${build}" "${dst}")
  contents("${dst}" after)
  if(NOT rc EQUAL 0 OR out MATCHES "degli archivi" OR NOT before STREQUAL after)
    message(FATAL_ERROR "${what}: a run into the workshop's folder copied again (${rc}):\n${out}\n${err}\n"
                        "before:\n${before}\nafter:\n${after}")
  endif()
endforeach()
