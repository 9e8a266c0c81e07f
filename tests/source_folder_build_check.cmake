# The build in a clone whose folder name holds what file patterns, CMake lists,
# the shell and build files read as their own, but the build tools take: the
# clone's files (those git lists) are copied there and configured as the run and
# test commands configure build/, and the rules that such a name broke are built
# for real, from scratch:
#   - every test program lists the sources of its folder of tests/, found by a
#     file pattern that holds the clone's path, and nothing else: not none
#     (brackets read as a pattern find no folder), not those of another folder
#     the pattern would find (a decoy beside the clone);
#   - every rule of the build's own that runs a command (add_custom_command and
#     add_custom_target in CMakeLists.txt and tests/CMakeLists.txt), each run
#     for real: the resources (.qrc) of both libraries, compiled by Qt's rcc
#     and then by the compiler; the program's copy of the shipped files beside
#     it (after its link); the manual, written by its tool (make_guida) and
#     copied beside the program; the copy of the sound player beside the
#     alert-sound tests (test_schedule_form);
#   - the moc runs, CMake's own rule.
# Those rules need the program compiled: it is, once, without optimization or
# debugging information (the folder's name is what is tried, not the code), on
# the two processors the check is given. That is the most of the check's time.
#
# SOURCE is the source folder; the check works in its own folder of the build.
cmake_minimum_required(VERSION 3.21)
set(work "${CMAKE_CURRENT_BINARY_DIR}/source_folder_build_check")
execute_process(COMMAND rm -rf -- "${work}")

# Blanks at both ends, brackets, "*" and "?", an apostrophe and a backquote,
# parentheses, "&", "=", "$" and accented letters.
set(name " Officina [Rossi] (copia) & l'altra `x` = 1 $HOME $) *?~%{}^@,+! città ")
set(clone "${work}/${name}/kavelto")
# A folder that the clone's path read as a pattern finds instead of the clone:
# one of the letters in brackets, anything for "*" and "?".
string(REPLACE "[Rossi]" "R" decoy "${name}")
string(REGEX REPLACE "[*?]" "X" decoy "${decoy}")
file(WRITE "${work}/${decoy}/kavelto/tests/app/decoy_test.cpp" "#error another folder's test\n")
file(WRITE "${work}/${decoy}/kavelto/src/core/common/decoy_sources.cmake"
     "message(FATAL_ERROR \"another folder's source list\")\n")

# The pattern that finds `path` itself.
function(glob_escape path out)
  string(REGEX REPLACE "([][*?])" "[\\1]" escaped "${path}")
  set(${out} "${escaped}" PARENT_SCOPE)
endfunction()

file(MAKE_DIRECTORY "${clone}")
execute_process(COMMAND git -C "${SOURCE}" ls-files -z
                COMMAND tar -C "${SOURCE}" --null -T - -cf -
                COMMAND tar -C "${clone}" -xf -
                RESULTS_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc STREQUAL "0;0;0")
  message(FATAL_ERROR "cannot copy the clone's files (${rc}):\n${err}")
endif()
execute_process(COMMAND git -C "${SOURCE}" ls-files -- "tests/*.cpp" "bench/*.cpp"
                OUTPUT_VARIABLE listed RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "git cannot list the clone's files")
endif()
string(REGEX MATCHALL "[^\n]+" listed "${listed}")

# The run and test commands take the folder.
execute_process(COMMAND "${clone}/scripts/check_source_folder.sh" "${clone}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the folder is refused (${rc}):\n${out}\n${err}")
endif()

# CMake describes the targets it made (its file API).
file(WRITE "${clone}/build/.cmake/api/v1/query/codemodel-v2" "")
execute_process(COMMAND "${clone}/scripts/configure.sh"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "configuring failed (${rc}):\n${out}\n${err}")
endif()
# The code compiled as fast as it can be: the rules are what is tried.
execute_process(COMMAND "${CMAKE_COMMAND}" -S "${clone}" -B "${clone}/build"
                        "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O0 -DNDEBUG"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "configuring without optimization failed (${rc}):\n${out}\n${err}")
endif()
# The targets that run every rule of the build: the program (its resources,
# its copy of the shipped files, the manual and its copy), the alert-sound
# tests (the copy of the sound player). Two processors, as the test is given.
set(targets kavelto_core_resources kavelto_ui_resources kavelto_core_autogen kavelto guida_pdf test_schedule_form)
execute_process(COMMAND "${CMAKE_COMMAND}" --build "${clone}/build" -j 2 --target ${targets}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "building failed (${rc}):\n${out}\n${err}")
endif()
# A second build finds nothing to do: the build knows the files it made and
# the headers they read, by their names.
execute_process(COMMAND "${CMAKE_COMMAND}" --build "${clone}/build" --target ${targets}
                RESULT_VARIABLE rc OUTPUT_VARIABLE again ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR again MATCHES "Building CXX|Compiling the resources|Linking|Writing the user manual")
  message(FATAL_ERROR "a second build did the work again (${rc}):\n${again}\n${err}")
endif()
glob_escape("${clone}/build" build)
file(GLOB_RECURSE objects "${build}/*/qrc_*.cpp.o")
if(objects STREQUAL "")
  message(FATAL_ERROR "no resource was compiled:\n${out}")
endif()
# What each rule makes is there: the shipped files beside the program, the
# manual (a PDF file), the sound player beside the alert-sound tests; a program
# file starts as one (ELF), the manual as a PDF file.
foreach(pair "kavelto|7f454c46" "unins000.dll|" "Avviso.mp3|" "Guida.pdf|25504446" "tests/kavelto_sound.so|7f454c46")
  string(REPLACE "|" ";" parts "${pair}")
  list(GET parts 0 made)
  list(GET parts 1 start)
  if(NOT EXISTS "${clone}/build/${made}")
    message(FATAL_ERROR "the build did not make build/${made}:\n${out}\n${err}")
  endif()
  if(NOT start STREQUAL "")
    file(READ "${clone}/build/${made}" head LIMIT 4 HEX)
    if(NOT head STREQUAL start)
      message(FATAL_ERROR "build/${made} is not what its rule makes: it starts with the bytes ${head}")
    endif()
  endif()
endforeach()

# Each test program and benchmark has the sources git lists in its folder, and
# no other.
glob_escape("${clone}/build/.cmake/api/v1/reply" replies)
file(GLOB codemodel "${replies}/codemodel-v2-*.json")
file(READ "${codemodel}" codemodel)
string(JSON count LENGTH "${codemodel}" configurations 0 targets)
math(EXPR last "${count} - 1")
set(checked "")
foreach(i RANGE ${last})
  string(JSON target GET "${codemodel}" configurations 0 targets ${i} name)
  if(NOT target MATCHES "^(test|bench)_(.*)$")
    continue()
  endif()
  if(CMAKE_MATCH_1 STREQUAL "test")
    set(folder "tests/${CMAKE_MATCH_2}/")
  else()
    set(folder "bench/${CMAKE_MATCH_2}.cpp")
  endif()
  string(JSON file GET "${codemodel}" configurations 0 targets ${i} jsonFile)
  file(READ "${clone}/build/.cmake/api/v1/reply/${file}" reply)
  string(JSON type GET "${reply}" type)
  if(NOT type STREQUAL "EXECUTABLE")
    continue()
  endif()
  string(JSON count LENGTH "${reply}" sources)
  math(EXPR last_source "${count} - 1")
  set(got "")
  foreach(s RANGE ${last_source})
    string(JSON path GET "${reply}" sources ${s} path)
    # (What the build makes, such as moc's output, is inside build/.)
    if(path MATCHES "\\.cpp$" AND NOT path MATCHES "^build/")
      list(APPEND got "${path}")
    endif()
  endforeach()
  set(want "")
  foreach(path IN LISTS listed)
    string(FIND "${path}" "${folder}" at)
    if(at EQUAL 0)
      list(APPEND want "${path}")
    endif()
  endforeach()
  list(SORT got)
  list(SORT want)
  if(want STREQUAL "" OR NOT got STREQUAL want)
    message(FATAL_ERROR "${target} has the sources\n  ${got}\ninstead of\n  ${want}")
  endif()
  string(APPEND checked "${folder}\n")
endforeach()
# Every folder of tests/ with sources has its program.
foreach(path IN LISTS listed)
  if(path MATCHES "^tests/([^/]+)/")
    set(folder "${CMAKE_MATCH_1}")
    string(FIND "${checked}" "tests/${folder}/\n" at)
    if(at LESS 0 AND NOT folder MATCHES "^(support|fixtures)$")
      message(FATAL_ERROR "no test program for tests/${folder}")
    endif()
  endif()
endforeach()

if(NOT KEEP)
  execute_process(COMMAND rm -rf -- "${work}")
endif()
