# expect(<file> <text>): the installer checks' test that a file exists and holds
# exactly <text>; a difference shows the start of both and their sizes.
function(expect file want)
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "missing: ${file}")
  endif()
  file(READ ${file} got)
  if(NOT got STREQUAL want)
    string(LENGTH "${got}" got_size)
    string(LENGTH "${want}" want_size)
    string(SUBSTRING "${got}" 0 60 got)
    string(SUBSTRING "${want}" 0 60 want)
    message(FATAL_ERROR "${file}: '${got}' (${got_size} bytes), expected '${want}' (${want_size} bytes)")
  endif()
endfunction()

# expect_refused(<rc> <output> <what> <text>...): the command that gave exit code
# <rc> and <output> (its line breaks and indents read as blanks) failed and said
# every <text>; <what> names the case in the check's own failure.
function(expect_refused rc output what)
  string(REGEX REPLACE "\n *" " " joined "${output}")
  foreach(text ${ARGN})
    string(FIND "${joined}" "${text}" at)
    if(rc EQUAL 0 OR at LESS 0)
      message(FATAL_ERROR "${what}: '${text}' not said (${rc}):\n${output}")
    endif()
  endforeach()
endfunction()
