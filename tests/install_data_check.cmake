# The build copies what a new installation ships into the program folder, but
# never over a file the user already has there; and the manual it makes, always.
# Both folders are tried under every name a workshop may give them
# (install_names.cmake), each taken as it is, never as a file pattern nor as a
# CMake list: a path is given to cmake between single quotes, which it takes off
# (it drops the blanks that end a -D value otherwise).
set(work ${CMAKE_CURRENT_BINARY_DIR}/install_data_check)
# (file(REMOVE_RECURSE) stops at a folder whose name ends in a backslash.)
execute_process(COMMAND rm -rf -- ${work})
get_filename_component(scripts ${SCRIPT} DIRECTORY)
include(${CMAKE_CURRENT_LIST_DIR}/install_expect.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/install_names.cmake)

foreach(row ${folder_names} ${program_folder_names})
  folder_name("${row}" name)
  string(MD5 base "${name}")
  set(base "${work}/${base}")
  set(src "${base}/data ${name}")
  set(dst "${base}/Officina ${name}")
  # (file(MAKE_DIRECTORY) would read a backslash as a separator.)
  execute_process(COMMAND mkdir -p -- "${src}/sub" "${dst}")
  foreach(pair "unins000.dll|shipped" "Logo.bmp|shipped logo" "sub/nested.txt|shipped nested")
    string(REPLACE "|" ";" parts ${pair})
    list(GET parts 0 file)
    list(GET parts 1 text)
    write_file("${src}/${file}" "${text}")
  endforeach()
  write_file("${dst}/unins000.dll" "the user's own password")
  # The user's file is older than the shipped one, as it is in a program folder: a
  # copy over it would then show (a copy keeps the source's time).
  execute_process(COMMAND touch -d "2020-01-02 03:04:05" "${dst}/unins000.dll" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cannot date the user's file")
  endif()

  execute_process(COMMAND ${CMAKE_COMMAND} "-DSRC='${src}'" "-DDST='${dst}'" -P ${SCRIPT}
                  RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "'${name}': install_data.cmake failed: ${rc} ${err}")
  endif()
  expect("${dst}/unins000.dll" "the user's own password")
  expect("${dst}/Logo.bmp" "shipped logo")
  expect("${dst}/sub/nested.txt" "shipped nested")
  contents("${dst}" copied)
  if(NOT copied STREQUAL "d sub\nf Logo.bmp\nf sub/nested.txt\nf unins000.dll\n")
    message(FATAL_ERROR "'${name}': the program folder holds other files than the shipped ones:\n${copied}")
  endif()

  # The manual, where the clone's build folder can be (not below a backslash).
  list(FIND folder_names "${row}" clone_name)
  if(clone_name GREATER_EQUAL 0)
    foreach(text "the manual" "a newer manual")
      file(WRITE "${src}/Guida.pdf" "${text}")
      execute_process(COMMAND ${CMAKE_COMMAND} "-DSRC='${src}/Guida.pdf'" "-DDST='${dst}/Guida.pdf'"
                              -P ${scripts}/copy_manual.cmake RESULT_VARIABLE rc ERROR_VARIABLE err)
      if(NOT rc EQUAL 0)
        message(FATAL_ERROR "'${name}': copy_manual.cmake failed: ${rc} ${err}")
      endif()
      expect("${dst}/Guida.pdf" "${text}")
    endforeach()
  endif()
endforeach()
execute_process(COMMAND rm -rf -- ${work})
