# A warning in the project's own code fails the build, and with it the run and
# test commands:
#  - every source of the project's targets (src/, tests/, tools/, bench/, the
#    test programs' batches, the moc files) is compiled with the warning
#    options, errors included, as the build folder's list of compile commands
#    says; only the targets of the compiled resources, whose sources rcc and
#    moc write, are left out;
#  - a source with a warning of -Wall and one of -Wextra, compiled by the build
#    as the project's code is (the target warning_probe), stops the build with
#    both named as errors.
# BUILD is the build folder.
cmake_minimum_required(VERSION 3.20)

file(READ "${BUILD}/compile_commands.json" commands)
string(JSON count LENGTH "${commands}")
math(EXPR last "${count} - 1")
set(missing)
set(probe_seen FALSE)
foreach(i RANGE ${last})
  string(JSON file GET "${commands}" ${i} file)
  string(JSON command GET "${commands}" ${i} command)
  if(file MATCHES "_resources(_autogen)?/")
    continue()
  endif()
  if(file MATCHES "/warning_probe\\.cpp$")
    set(probe_seen TRUE)
  endif()
  foreach(option -Wall -Wextra -Werror)
    if(NOT command MATCHES " ${option}( |$)")
      list(APPEND missing "${file} (${option})")
    endif()
  endforeach()
endforeach()
if(missing)
  list(JOIN missing "\n  " missing)
  message(FATAL_ERROR "Sources compiled without the warning options:\n  ${missing}")
endif()
if(NOT probe_seen)
  message(FATAL_ERROR "The build folder ${BUILD} has no compile command for warning_probe.cpp")
endif()

execute_process(COMMAND "${CMAKE_COMMAND}" --build "${BUILD}" --target warning_probe
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(result EQUAL 0)
  message(FATAL_ERROR "A source with warnings was built without an error:\n${output}")
endif()
foreach(warning unused-variable unused-parameter)
  if(NOT output MATCHES "\\[-Werror=${warning}\\]")
    message(FATAL_ERROR "The warning -W${warning} did not stop the build:\n${output}")
  endif()
endforeach()
message(STATUS "A warning stops the build.")
