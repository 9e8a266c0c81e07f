# The build copies what a new installation ships into the program folder, but
# never over a file the user already has there.
set(work ${CMAKE_CURRENT_BINARY_DIR}/install_data_check)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work}/src/sub ${work}/dst)
file(WRITE ${work}/src/unins000.dll "shipped")
file(WRITE ${work}/src/Logo.bmp "shipped logo")
file(WRITE ${work}/src/sub/nested.txt "shipped nested")
file(WRITE ${work}/dst/unins000.dll "the user's own password")
# The user's file is older than the shipped one, as it is in a program folder: a
# copy over it would then show (CMake's copy skips a file whose time is within a
# second of its source's).
execute_process(COMMAND touch -d "2020-01-02 03:04:05" ${work}/dst/unins000.dll RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cannot date the user's file")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -DSRC=${work}/src -DDST=${work}/dst -P ${SCRIPT} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "install_data.cmake failed: ${rc}")
endif()

file(READ ${work}/dst/unins000.dll kept)
if(NOT kept STREQUAL "the user's own password")
  message(FATAL_ERROR "an existing file was overwritten: '${kept}'")
endif()
foreach(pair "Logo.bmp|shipped logo" "sub/nested.txt|shipped nested")
  string(REPLACE "|" ";" parts ${pair})
  list(GET parts 0 name)
  list(GET parts 1 want)
  if(NOT EXISTS ${work}/dst/${name})
    message(FATAL_ERROR "missing file not copied: ${name}")
  endif()
  file(READ ${work}/dst/${name} got)
  if(NOT got STREQUAL want)
    message(FATAL_ERROR "wrong content for ${name}: '${got}'")
  endif()
endforeach()
file(REMOVE_RECURSE ${work})
