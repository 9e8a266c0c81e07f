# expect(<file> <text>): the installer checks' test that a file exists and holds
# exactly <text>; a difference shows the start of both and their sizes.
function(expect file want)
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR "missing: ${file}")
  endif()
  file(READ "${file}" got)
  if(NOT got STREQUAL want)
    string(LENGTH "${got}" got_size)
    string(LENGTH "${want}" want_size)
    string(SUBSTRING "${got}" 0 60 got)
    string(SUBSTRING "${want}" 0 60 want)
    message(FATAL_ERROR "${file}: '${got}' (${got_size} bytes), expected '${want}' (${want_size} bytes)")
  endif()
endfunction()

# expect_refused(<rc> <output> <what> <text>...): the command that gave exit code
# <rc> and <output> failed and said every <text>; <what> names the case in the
# check's own failure. CMake lays out a message's text again: it breaks its lines
# at blanks, indents them and puts one blank (two after a full stop) between
# words, whatever stood there. Blanks and line breaks are then compared as one
# blank, in the output and in each text alike.
function(expect_refused rc output what)
  string(REGEX REPLACE "[ \n]+" " " joined "${output}")
  math(EXPR last "${ARGC} - 1")
  if(last LESS 3)
    message(FATAL_ERROR "${what}: no text to look for")
  endif()
  foreach(i RANGE 3 ${last})
    string(REGEX REPLACE "[ \n]+" " " text "${ARGV${i}}")
    string(FIND "${joined}" "${text}" at)
    if(rc EQUAL 0 OR at LESS 0)
      message(FATAL_ERROR "${what}: '${text}' not said (${rc}):\n${output}")
    endif()
  endforeach()
endfunction()

# expect_unsaid(<output> <what> <text>...): <output> says none of the <text>s,
# blanks and line breaks compared as one blank, as expect_refused does.
function(expect_unsaid output what)
  string(REGEX REPLACE "[ \n]+" " " joined "${output}")
  foreach(text ${ARGN})
    string(REGEX REPLACE "[ \n]+" " " text "${text}")
    string(FIND "${joined}" "${text}" at)
    if(at GREATER_EQUAL 0)
      message(FATAL_ERROR "${what}: '${text}' said, and should not be:\n${output}")
    endif()
  endforeach()
endfunction()
