# The build in a clone whose folder name holds what file patterns, CMake lists,
# the shell and build files read as their own, but the build tools take: the
# clone's files (those git lists) are copied there and configured as the run and
# test commands configure build/, and the rules that such a name broke are run
# for real, from scratch:
#   - every test program lists the sources of its folder of tests/, found by a
#     file pattern that holds the clone's path, and nothing else: not none
#     (brackets read as a pattern find no folder), not those of another folder
#     the pattern would find (a decoy beside the clone);
#   - every rule of the build's own that runs a command (add_custom_command and
#     add_custom_target in CMakeLists.txt and tests/CMakeLists.txt), each run
#     for real: the resources (.qrc) of both libraries, compiled by Qt's rcc
#     and then by the compiler; the manual, written by its tool (make_guida)
#     and copied beside the program; the copy of the sound player beside the
#     alert-sound tests (test_schedule_form);
#   - the moc runs, CMake's own rule;
#   - the precompiled headers: each library's, the test library's, the
#     alert-sound tests' own, each used by the sources of its target;
#   - the installer built beside the program, which takes the source folder
#     from the build folder's cache (the folder's name, as CMake writes it
#     there): it puts the program, its player, its manual and the shipped
#     files of the clone's data/ into a program folder.
# Only the targets of those rules are built, and of the program's code only
# what such a name can break is compiled. The manual's tool, the program file
# and the alert-sound tests link the program's two libraries (make_guida prints
# their help texts), whose sources all take one rule a library: each library's
# precompiled header and moc output are compiled, and so is one source of each
# (COMPILED_SOURCES below); of every other source of theirs, and of the tests'
# own library and the alert-sound tests (their precompiled headers too), the very
# command make hands over is checked to name each of its paths whole, and the
# object is taken from REUSE, the suite's build folder, made from the same
# sources (source_folder_compile.sh, the build's compiler launcher). Without
# REUSE (a build under the sanitizers, whose objects need them at the link)
# the program's code is compiled whole.
# What is compiled is compiled without optimization or debugging information
# (the folder's name is what is tried, not the code), on the JOBS processors
# the check is given; each command has a time limit of its own, which only
# guards against a hang: well above what the command takes where every
# processor is shared among many busy programs, well below the test's. With
# REUSE, the check takes 20 s on an idle machine, 90 minutes at nice 19 beside
# 16 busy loops on 8 processors (the first build 70 minutes of them, the
# second 10, each configuration up to 5, the installer one); without it, the
# first build takes four times as long.
#
# SOURCE is the source folder, JOBS the number of processors, REUSE the build
# folder whose objects the program's libraries take (optional); the check works
# in its own folder of the build.
cmake_minimum_required(VERSION 3.21)
include(${CMAKE_CURRENT_LIST_DIR}/install_expect.cmake)
# The limit of each build (tests/CMakeLists.txt gives the test twice as much).
set(wait_limit 10800)
if(NOT REUSE)
  set(wait_limit 43200)
endif()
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
execute_process(COMMAND "${clone}/scripts/check_source_folder.sh" "${clone}" TIMEOUT 600
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
ended("${rc}" "the check of the source folder" 600)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the folder is refused (${rc}):\n${out}\n${err}")
endif()

# CMake describes the targets it made (its file API).
file(WRITE "${clone}/build/.cmake/api/v1/query/codemodel-v2" "")
execute_process(COMMAND "${clone}/scripts/configure.sh" TIMEOUT 3600
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
ended("${rc}" "the configuration" 3600)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "configuring failed (${rc}):\n${out}\n${err}")
endif()
# The code compiled as fast as it can be: the rules are what is tried.
execute_process(COMMAND "${CMAKE_COMMAND}" -S "${clone}" -B "${clone}/build"
                        "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O0 -DNDEBUG"
                        "-DCMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CURRENT_LIST_DIR}/source_folder_compile.sh" TIMEOUT 3600
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
ended("${rc}" "the configuration without optimization" 3600)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "configuring without optimization failed (${rc}):\n${out}\n${err}")
endif()
# The targets that run every rule of the build: the program (its resources,
# the manual and its copy, the installer), the alert-sound tests (the copy of
# the sound player). As many processors as the test is given.
if(REUSE)
  set(ENV{REUSE_OBJECTS} "${REUSE}")
  set(ENV{CLONE_BUILD} "${clone}/build")
else()
  unset(ENV{REUSE_OBJECTS})
endif()
set(compiled "CMakeFiles/kavelto_core.dir/src/core/common/help_page.cpp.o" "CMakeFiles/kavelto_ui.dir/src/app/manual.cpp.o")
set(ENV{COMPILED_SOURCES} "src/core/common/help_page.cpp src/app/manual.cpp")
set(targets kavelto_core_resources kavelto_ui_resources kavelto_core_autogen kavelto kavelto-installa guida_pdf
            test_schedule_form)
execute_process(COMMAND "${CMAKE_COMMAND}" --build "${clone}/build" -j ${JOBS} --target ${targets}
                TIMEOUT ${wait_limit} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
ended("${rc}" "the build")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "building failed (${rc}):\n${out}\n${err}")
endif()
# A second build finds nothing to do: the build knows the files it made and
# the headers they read, by their names.
execute_process(COMMAND "${CMAKE_COMMAND}" --build "${clone}/build" --target ${targets}
                TIMEOUT ${wait_limit} RESULT_VARIABLE rc OUTPUT_VARIABLE again ERROR_VARIABLE err)
ended("${rc}" "the second build")
if(NOT rc EQUAL 0 OR again MATCHES "Building CXX|Compiling the resources|Linking|Writing the user manual")
  message(FATAL_ERROR "a second build did the work again (${rc}):\n${again}\n${err}")
endif()
# The sources that try each library's rule were compiled in the clone, not taken
# from REUSE (whose objects are optimized: the two differ).
if(REUSE)
  foreach(object IN LISTS compiled)
    file(SHA256 "${clone}/build/${object}" here)
    file(SHA256 "${REUSE}/${object}" there)
    if(here STREQUAL there)
      message(FATAL_ERROR "${object} was taken from ${REUSE}, not compiled in the clone:\n${out}")
    endif()
  endforeach()
endif()
glob_escape("${clone}/build" build)
file(GLOB_RECURSE objects "${build}/*/qrc_*.cpp.o")
if(objects STREQUAL "")
  message(FATAL_ERROR "no resource was compiled:\n${out}")
endif()
# What each rule makes is there: the manual (a PDF file) beside the program,
# the sound player beside the alert-sound tests, the installer; a program file
# starts as one (ELF), the manual as a PDF file.
foreach(pair "kavelto|7f454c46" "kavelto-installa|7f454c46" "Guida.pdf|25504446" "tests/kavelto_sound.so|7f454c46")
  string(REPLACE "|" ";" parts "${pair}")
  list(GET parts 0 made)
  list(GET parts 1 start)
  if(NOT EXISTS "${clone}/build/${made}")
    message(FATAL_ERROR "the build did not make build/${made}:\n${out}\n${err}")
  endif()
  file(READ "${clone}/build/${made}" head LIMIT 4 HEX)
  if(NOT head STREQUAL start)
    message(FATAL_ERROR "build/${made} is not what its rule makes: it starts with the bytes ${head}")
  endif()
endforeach()

# The installer takes the clone's data/ through the build folder's cache: the
# program folder beside the clone gets the program files of build/ and the
# shipped files, each as it is there.
set(home "${work}/${name}/Officina")
execute_process(COMMAND "${clone}/build/kavelto-installa" "${home}" TIMEOUT 600
                RESULT_VARIABLE rc OUTPUT_VARIABLE said ERROR_VARIABLE err)
ended("${rc}" "the installer" 600)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the installer of the build failed (${rc}):\n${said}\n${err}")
endif()
foreach(pair "kavelto|build" "kavelto_sound.so|build" "Guida.pdf|build" "unins000.dll|data" "Avviso.mp3|data")
  string(REPLACE "|" ";" parts "${pair}")
  list(GET parts 0 made)
  list(GET parts 1 from)
  execute_process(COMMAND cmp -- "${clone}/${from}/${made}" "${home}/${made}" RESULT_VARIABLE same
                  OUTPUT_QUIET ERROR_QUIET)
  if(NOT same EQUAL 0)
    message(FATAL_ERROR "the installer did not put ${from}/${made} into the program folder ${home}")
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
