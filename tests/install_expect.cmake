# expect(<file> <text>): the script checks' test that a file exists and holds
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
# check's own failure. A message may be laid out over lines (a refusal's advice
# indented below it): blanks and line breaks are compared as one blank, in the
# output and in each text alike.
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

# expect_in_order(<output> <what> <text>...): <output> says each <text>, one
# after the other.
function(expect_in_order output what)
  set(from 0)
  foreach(text ${ARGN})
    string(SUBSTRING "${output}" ${from} -1 rest)
    string(FIND "${rest}" "${text}" at)
    if(at LESS 0)
      message(FATAL_ERROR "${what}: '${text}' not said, or not in its place:\n${output}")
    endif()
    string(LENGTH "${text}" size)
    math(EXPR from "${from} + ${at} + ${size}")
  endforeach()
endfunction()

# expect_italian(): the check runs where the system's tools speak Italian, as on
# the workshop's desktop (the check's it_IT.UTF-8 twin, which passes -DITALIAN=ON):
# ls and bash, started here, tell a folder that does not exist in Italian. A
# twin whose locale was not set, or whose machine lacks the tools' Italian
# messages, fails here instead of passing as the check under C does.
function(expect_italian)
  set(missing "${CMAKE_CURRENT_BINARY_DIR}/non-esiste")
  execute_process(COMMAND ls -- "${missing}" TIMEOUT 60 OUTPUT_QUIET ERROR_VARIABLE ls_said)
  execute_process(COMMAND bash -c "cd -- \"$1\"" cd "${missing}" TIMEOUT 60 OUTPUT_QUIET ERROR_VARIABLE bash_said)
  if(NOT ls_said MATCHES "impossibile accedere" OR NOT bash_said MATCHES "File o directory non esistente")
    message(FATAL_ERROR "the tools do not speak Italian here (LANG=$ENV{LANG}, LC_ALL=$ENV{LC_ALL}): this twin "
                        "would try nothing the check under C does not. ls said:\n${ls_said}bash said:\n${bash_said}")
  endif()
endfunction()

# The time limit, in seconds, of each command a check waits for. It only
# guards against a command that hangs: it is well above the longest run of any
# of them on a machine whose every processor is shared among many busy
# programs (at nice 19 beside 16 busy loops on 8 processors, about a minute:
# the run command whose display never answers, 20 s of which are its own wait;
# a tenth of a second to 20 s on an idle machine), and well below the test's
# own limit (tests/CMakeLists.txt). The drivers' waits within such a command
# end first (install_wait.sh).
set(wait_limit 600)

# ended(<rc> <what> [<limit>]): fails the check when the command that gave the
# exit code <rc> was ended by its time limit (execute_process's TIMEOUT, of
# <limit> seconds, wait_limit by default), saying what was waited for.
function(ended rc what)
  set(limit ${wait_limit})
  if(ARGC GREATER 2)
    set(limit ${ARGV2})
  endif()
  if(rc MATCHES "timeout")
    message(FATAL_ERROR "waited ${limit} s for ${what} to end, in vain")
  endif()
endfunction()
