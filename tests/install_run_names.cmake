# The folder-name part of install_run_check.cmake (NAMES): every row of
# install_names.cmake, one after the other.
# Folder names as a workshop gives them, in the clone's folder (and so in its
# build folder) and in the program folder, typed relative to the folder the
# command is started in: the administrator's empty program folder gets the
# archives of the build folder and the shipped files, the program starts
# there, and the copy is told with the folders as they are. A name no clone can
# have is given to the program folder alone. While the run command's installer
# copies the archives (install_wait.sh holds it there), the installer is called
# directly on the same folder: it meets the run command's install, waits,
# naming the folder as it is, then finds the folder whole. The build's copy of
# its manual beside the program takes such a folder too.
set(rows ${folder_names} ${program_folder_names})
set(n 0)
foreach(row ${rows})
  math(EXPR n "${n} + 1")
  folder_name("${row}" name)
  list(FIND program_folder_names "${row}" program_only)
  set(start "${work}/names/${n}")
  if(program_only GREATER_EQUAL 0)
    set(named "${start}/kavelto")
  else()
    set(named "${start}/kavelto ${name}")
  endif()
  file(COPY ${SCRIPTS}/ DESTINATION "${named}/scripts")
  file(WRITE "${named}/data/unins000.dll" "shipped password file")
  earlier_in_build("${named}" ON)
  set(home "${start}/Officina ${name}")
  # (file(MAKE_DIRECTORY) would read a backslash as a separator.)
  execute_process(COMMAND mkdir -- "${home}")
  file(RELATIVE_PATH command "${start}" "${named}/scripts/run.sh")
  # (Each argument written out: a CMake list would split a name at its ";".)
  execute_process(COMMAND bash ${drivers}/install_race.sh ${work} run "${home}" "${home}/.archivi.copia"
                          "${start}" env "KAVELTO_HOME=Officina ${name}" "${path}" "./${command}" --
                          "${start}" "${named}/build/kavelto-installa" "Officina ${name}"
                  TIMEOUT ${wait_limit} RESULT_VARIABLE rc OUTPUT_VARIABLE raced ERROR_VARIABLE err)
  ended("${rc}" "'${name}': the run command and the installer at once")
  string(FIND "${raced}" "first: ended 0\nsecond: waited\nsecond: ended 0\n" ended)
  string(FIND "${raced}" "\nKavelto: un'altra installazione è in corso nella cartella ${home}; attendo che finisca"
         said)
  if(NOT rc EQUAL 0 OR NOT ended EQUAL 0 OR said LESS 0)
    message(FATAL_ERROR "'${name}': the installer did not wait for the run, or one failed (${rc}):\n${raced}\n${err}")
  endif()
  expect("${home}/avviato" "${home}/kavelto\n")
  expect("${home}/unins000.dll" "shipped password file")
  expect_whole("${home}" "${whole}" "'${name}'" "${raced}")
  string(FIND "${raced}" "\nKavelto: copia nella cartella ${home} degli archivi trovati in ${named}/build..." said)
  if(said LESS 0)
    message(FATAL_ERROR "'${name}': the copy of the earlier archives is not told as it should be:\n${raced}")
  endif()

  # The build's copy of the manual it made beside the program
  # (scripts/copy_manual.cmake, given the paths as the build gives them),
  # where a clone's build folder can be: a newer manual replaces the old one.
  if(program_only LESS 0)
    foreach(text "the manual" "a newer manual")
      file(WRITE "${named}/build/guida/Guida.pdf" "${text}")
      execute_process(COMMAND ${CMAKE_COMMAND} "-DSRC=${named}/build/guida/Guida.pdf" "-DDST=${named}/build/Guida.pdf"
                              -P "${named}/scripts/copy_manual.cmake"
                      TIMEOUT ${wait_limit} RESULT_VARIABLE rc ERROR_VARIABLE err)
      ended("${rc}" "'${name}': the copy of the manual")
      if(NOT rc EQUAL 0)
        message(FATAL_ERROR "'${name}': copy_manual.cmake failed (${rc}):\n${err}")
      endif()
      expect("${named}/build/Guida.pdf" "${text}")
    endforeach()
  endif()
endforeach()
