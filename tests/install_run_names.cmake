# The folder-name part of install_run_check.cmake, for the row NAME_ROW of
# install_names.cmake.
# Folder names as a workshop gives them (install_names.cmake), in the clone's
# folder (and so in its build folder) and in the program folder, typed relative
# to the folder the command is started in: the administrator's empty program
# folder gets the archives of the build folder and the shipped files, the
# program starts there, and the copy is told with the folders as they are. A
# name no clone can have is given to the program folder alone. While the
# command copies the archives, the installer is called directly on the same
# folder (install_race.sh): it meets the run command's lock, waits, naming the
# folder as it is, then finds the folder whole.
include(${CMAKE_CURRENT_LIST_DIR}/install_names.cmake)
set(rows ${folder_names} ${program_folder_names})
list(GET rows ${NAME_ROW} row)
folder_name("${row}" name)
list(FIND program_folder_names "${row}" program_only)
string(MD5 start "${name}")
set(start "${work}/names/${start}")
if(program_only GREATER_EQUAL 0)
  set(named "${start}/kavelto")
else()
  set(named "${start}/kavelto ${name}")
endif()
file(COPY ${SCRIPTS}/ DESTINATION "${named}/scripts")
file(WRITE "${named}/data/unins000.dll" "shipped password file")
file(WRITE "${named}/build/kavelto" "${started}")
file(CHMOD "${named}/build/kavelto" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
file(WRITE "${named}/build/Clienti.pro" "customers kept in the build folder")
set(home "${start}/Officina ${name}")
# (file(MAKE_DIRECTORY) would read a backslash as a separator.)
execute_process(COMMAND mkdir -- "${home}")
file(RELATIVE_PATH command "${start}" "${named}/scripts/run.sh")
# (Each argument written out: a CMake list would split a name at its ";".)
execute_process(COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/install_race.sh ${work}
                        "${start}" env RACE_AT=copy "KAVELTO_HOME=Officina ${name}" "${path}" "./${command}" --
                        "${start}" env "${path}" ${CMAKE_COMMAND} "-DBUILD='${named}/build'"
                        "-DDATA='${named}/data'" "-DDST='Officina ${name}'" -P "${named}/scripts/install_program.cmake"
                RESULT_VARIABLE rc OUTPUT_VARIABLE raced ERROR_VARIABLE err)
string(FIND "${raced}" "first: ended 0\nsecond: waited\nsecond: ended 0\n" ended)
string(FIND "${raced}" "\nKavelto: un'altra installazione è in corso nella cartella ${home}; attendo che finisca" said)
if(NOT rc EQUAL 0 OR NOT ended EQUAL 0 OR said LESS 0)
  message(FATAL_ERROR "'${name}': the installer did not wait for the run, or one failed (${rc}):\n${raced}\n${err}")
endif()
expect("${home}/avviato" "${home}/kavelto\n")
expect("${home}/Clienti.pro" "customers kept in the build folder")
expect("${home}/unins000.dll" "shipped password file")
contents("${home}" found)
if(NOT found STREQUAL "f Clienti.pro\nf avviato\nf kavelto\nf unins000.dll\n")
  message(FATAL_ERROR "'${name}': the program folder is not whole:\n${found}")
endif()
string(FIND "${raced}" "\nKavelto: copia nella cartella ${home} degli archivi trovati in ${named}/build..." said)
if(said LESS 0)
  message(FATAL_ERROR "'${name}': the copy of the earlier archives is not told as it should be:\n${raced}")
endif()
