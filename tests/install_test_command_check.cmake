# The test command on a copy of the source folder whose project holds a few
# stand-in tests (no compiler needed): ctest shows only a failed test's output,
# and the command prints each skipped test's reason after ctest's summary, as
# the README promises. The machine's set-up is stood in for by small programs
# found first on PATH (every package and the Italian locale are there).
# ITALIAN: the check's it_IT.UTF-8 twin, which first makes sure that the tools
# speak Italian. Each command has a time limit of its own (wait_limit).
cmake_minimum_required(VERSION 3.20)
include(${CMAKE_CURRENT_LIST_DIR}/install_expect.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/install_stand_ins.cmake)
if(ITALIAN)
  expect_italian()
endif()
set(work ${CMAKE_CURRENT_BINARY_DIR}/install_test_command_check)
file(REMOVE_RECURSE ${work})
set(clone "${work}/kavelto dell'officina")
file(COPY ${SCRIPTS}/ DESTINATION ${clone}/scripts)

set(bin ${work}/bin)
# Every package asked for is installed.
file(WRITE ${bin}/dpkg-query
     "#!/bin/sh\nfor p in \"$@\"; do case \"$p\" in -*) ;; *) printf '%s\\tinstall ok installed\\n' \"$p\" ;; esac; done\n")
file(WRITE ${bin}/locale "#!/bin/sh\necho it_IT.utf8\n")
file(CHMOD ${bin}/dpkg-query ${bin}/locale PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)

# A test that prints `lines` and ends with `code`.
function(stand_in_test name code)
  list(JOIN ARGN "\\n" lines)
  string(APPEND tests "add_test(NAME ${name} COMMAND sh -c \"printf '${lines}\\\\n'; exit ${code}\")\n")
  set(tests "${tests}" PARENT_SCOPE)
endfunction()

set(tests "")
# Skipped as Google Test skips, found by ctest in the output.
stand_in_test(common.MountTest.Full 0 "Running main() from gtest_main.cc" "[ RUN      ] common.MountTest.Full"
         "mount_test.cpp:28: Skipped" "cannot mount a small file system here" "(Operation not permitted)" ""
         "[  SKIPPED ] common.MountTest.Full (0 ms)")
# Skipped by its exit code.
stand_in_test(ui.Soffice 77 "LibreOffice (soffice) is not installed")
stand_in_test(common.Passes 0 "what a passing test prints")
set(skipping "${tests}set_tests_properties(common.MountTest.Full PROPERTIES SKIP_REGULAR_EXPRESSION \"\\\\[  SKIPPED \\\\]\")
set_tests_properties(ui.Soffice PROPERTIES SKIP_RETURN_CODE 77)
set_tests_properties(common.MountTest.Full common.Passes PROPERTIES LABELS common)
set_tests_properties(ui.Soffice PROPERTIES LABELS \"ui;x11\")\n")
set(tests "")
stand_in_test(common.Fails 1 "what a failing test prints")
set(failing_test "${tests}")

foreach(with passing failing)
  set(project "cmake_minimum_required(VERSION 3.20)\nproject(kavelto NONE)\nenable_testing()\n${skipping}")
  if(with STREQUAL "failing")
    string(APPEND project "${failing_test}")
  endif()
  file(WRITE ${clone}/CMakeLists.txt "${project}")
  file(REMOVE_RECURSE ${clone}/build)
  execute_process(COMMAND env PATH=${bin}:$ENV{PATH} ${clone}/scripts/test.sh --plain WORKING_DIRECTORY ${work}
                  TIMEOUT ${wait_limit} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  ended("${rc}" "the test command (${with})")
  if(with STREQUAL "failing" AND rc EQUAL 0)
    message(FATAL_ERROR "the test command succeeded with a failing test:\n${out}\n${err}")
  elseif(with STREQUAL "passing" AND NOT rc EQUAL 0)
    message(FATAL_ERROR "the test command failed with no failing test (${rc}):\n${out}\n${err}")
  endif()
  # The reasons follow the summary, each under its test's name; a Google Test
  # test's reason without the lines that frame it.
  string(CONCAT reasons "\nThe following tests did not run:\n"
         "[ \t]+1 - common.MountTest.Full \\(Skipped\\)\n[ \t]+2 - ui.Soffice \\(Skipped\\)\n.*"
         "== Test saltati in build/, ciascuno con il motivo che indica:\n"
         "common.MountTest.Full\n    cannot mount a small file system here\n    \\(Operation not permitted\\)\n"
         "ui.Soffice\n    LibreOffice \\(soffice\\) is not installed\n")
  if(NOT out MATCHES "${reasons}")
    message(FATAL_ERROR "${with}: the skipped tests' reasons are not printed:\n${out}\n${err}")
  endif()
  if(out MATCHES "what a passing test prints|SKIPPED \\]|Running main")
    message(FATAL_ERROR "${with}: more than the skipped tests' reasons is printed:\n${out}")
  endif()
  if(with STREQUAL "failing" AND NOT out MATCHES "what a failing test prints")
    message(FATAL_ERROR "the failing test's output is not shown:\n${out}")
  endif()
  # After ctest's summary, the seconds each label's tests took, in Italian and
  # in place of ctest's own block: one line a label (a test without one under
  # "(nessuna)"), with the number of its tests, the decimal comma as Italian
  # writes it whatever the locale.
  set(heading "\n== Tempo di ciascuna etichetta in build/ (somma delle durate dei suoi test, la più lunga per prima):\n")
  string(FIND "${out}" "${heading}" at)
  string(FIND "${out}" "\nThe following tests did not run:" summary_at)
  if(at LESS 0 OR at LESS summary_at OR out MATCHES "Label Time Summary")
    message(FATAL_ERROR "${with}: the time of each label is not told after ctest's summary:\n${out}")
  endif()
  string(LENGTH "${heading}" length)
  math(EXPR at "${at} + ${length}")
  string(SUBSTRING "${out}" ${at} -1 times)
  string(REGEX MATCH "^(   [^\n]+\n)+" times "${times}")
  set(labels "common 2" "ui 1" "x11 1")
  if(with STREQUAL "failing")
    list(APPEND labels "(nessuna) 1")
  endif()
  list(LENGTH labels count)
  string(REGEX MATCHALL "\n" lines "${times}")
  list(LENGTH lines lines)
  if(NOT lines EQUAL count)
    message(FATAL_ERROR "${with}: ${lines} lines of label times instead of ${count}:\n${times}")
  endif()
  foreach(label IN LISTS labels)
    string(REPLACE " " ";" parts "${label}")
    list(GET parts 0 name)
    list(GET parts 1 number)
    string(REGEX REPLACE "([()])" "\\\\\\1" name "${name}")
    if(NOT "\n${times}" MATCHES "\n   ${name} +[0-9]+,[0-9] s  \\(${number} test\\)\n")
      message(FATAL_ERROR "${with}: no time for the label ${label}:\n${times}")
    endif()
  endforeach()
endforeach()

# Before it sets up the machine, the command says what it will do: the builds
# and the runs of the tests, in which folders, and that each build can take
# tens of minutes on a busy machine. Both builds, one after the other, by
# default on 6 or more processors (a stand-in nproc says how many) and with
# --all on any; one with --plain, with --sanitize, or by default on fewer,
# where it also says that the sanitized one is not run, and how to ask for it.
# What it says is what it then does: each build folder runs the labels it
# should, build-asan/ never the script checks (label install), which try the
# scripts, not the program; --sanitize says so, with the command that runs
# them. Each stand-in test notes its label in the build folder it ran in
# (ran-LABEL).
set(long_plain "   La compilazione può richiedere molto tempo su un computer occupato: decine di minuti,\n"
               "   anche di più (molto meno quando va ricompilato solo ciò che è cambiato).\n")
string(CONCAT plan_plain "== Questo comando esegue una compilazione completa in build/, seguita dai suoi test.\n"
       ${long_plain})
string(CONCAT plan_asan "== Questo comando esegue una compilazione completa in build-asan/, con AddressSanitizer e\n"
       "   UndefinedBehaviorSanitizer, seguita dai suoi test.\n"
       "   I controlli degli script (etichetta install), che provano gli script e non il programma,\n"
       "   si eseguono solo in build/: li esegue ./scripts/test.sh --plain, con gli altri test di build/.\n"
       ${long_plain})
string(CONCAT plan_both "== Questo comando esegue due compilazioni complete, ciascuna seguita dai suoi test:\n"
       "   prima compila in build/ ed esegue i test di build/; poi compila di nuovo in build-asan/,\n"
       "   con AddressSanitizer e UndefinedBehaviorSanitizer, ed esegue i test di build-asan/\n"
       "   (tranne i controlli degli script, già eseguiti in build/).\n"
       "   Ciascuna compilazione può richiedere molto tempo su un computer occupato: decine di\n"
       "   minuti, anche di più (molto meno quando va ricompilato solo ciò che è cambiato).\n")
string(CONCAT left_out "== Su questo computer (2 processori, meno di 6) la seconda serie di test, con\n"
       "   AddressSanitizer e UndefinedBehaviorSanitizer in build-asan/, non viene eseguita:\n"
       "   raddoppierebbe il tempo. Per eseguirla: ./scripts/test.sh --all (entrambe le serie)\n"
       "   oppure ./scripts/test.sh --sanitize (solo quella).\n")
set(noting "")
foreach(label common install)
  string(APPEND noting "add_test(NAME ${label}.Noted COMMAND sh -c \"touch ran-${label}\")\n"
         "set_tests_properties(${label}.Noted PROPERTIES LABELS ${label})\n")
endforeach()
file(WRITE ${clone}/CMakeLists.txt "cmake_minimum_required(VERSION 3.20)\nproject(kavelto NONE)\nenable_testing()\n${noting}")
foreach(processors 8 6 2)
  file(WRITE ${work}/processori-${processors}/nproc "#!/bin/sh\necho ${processors}\n")
  file(CHMOD ${work}/processori-${processors}/nproc PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endforeach()
set(plain_run "\n== Compilazione e test in build/\n")
set(asan_run "\n== Compilazione e test con AddressSanitizer e UndefinedBehaviorSanitizer in build-asan/\n")
# A row: the option | the processors | what the command says first | the runs
# it then makes | the labels run in each build folder.
foreach(row "default|6|plan_both|plain_run,asan_run|build/common,build/install,build-asan/common"
            "--all|2|plan_both|plain_run,asan_run|build/common,build/install,build-asan/common"
            "--plain|8|plan_plain|plain_run|build/common,build/install"
            "--sanitize|8|plan_asan|asan_run|build-asan/common"
            "default|2|plan_plain,left_out|plain_run|build/common,build/install")
  string(REPLACE "|" ";" parts "${row}")
  list(GET parts 0 option)
  list(GET parts 1 processors)
  list(GET parts 2 plan)
  list(GET parts 3 runs)
  list(GET parts 4 labels)
  string(REPLACE "," ";" plan "${plan}")
  string(REPLACE "," ";" runs "${runs}")
  string(REPLACE "," ";" labels "${labels}")
  set(what "${option} on ${processors} processors")
  set(options ${option})
  if(option STREQUAL "default")
    set(options "")
  endif()
  file(REMOVE_RECURSE ${clone}/build ${clone}/build-asan)
  execute_process(COMMAND env PATH=${work}/processori-${processors}:${bin}:$ENV{PATH} ${clone}/scripts/test.sh ${options}
                  WORKING_DIRECTORY ${work} TIMEOUT ${wait_limit} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  ended("${rc}" "the test command, ${what}")
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${what}: the test command failed (${rc}):\n${out}\n${err}")
  endif()
  set(said "")
  foreach(part IN LISTS plan)
    string(APPEND said "${${part}}")
  endforeach()
  string(LENGTH "${said}" length)
  string(SUBSTRING "${out}" 0 ${length} first)
  if(NOT first STREQUAL said)
    message(FATAL_ERROR "${what}: the test command does not first say what it will do:\n${said}\nIt said:\n${out}")
  endif()
  foreach(run plain_run asan_run)
    string(FIND "${out}" "${${run}}" at)
    list(FIND runs ${run} wanted)
    if((at LESS 0 AND wanted GREATER_EQUAL 0) OR (at GREATER_EQUAL 0 AND wanted LESS 0))
      message(FATAL_ERROR "${what}: the test command did not do what it said (${run}):\n${out}")
    endif()
  endforeach()
  file(GLOB ran RELATIVE ${clone} ${clone}/build/ran-* ${clone}/build-asan/ran-*)
  string(REPLACE "/ran-" "/" ran "${ran}")
  list(SORT ran)
  list(SORT labels)
  if(NOT ran STREQUAL labels)
    message(FATAL_ERROR "${what}: the labels run in each build folder are ${ran}, not ${labels}:\n${out}")
  endif()
endforeach()

# What stands at the place of a build folder instead of a folder (a file, a
# FIFO, a link that leads nowhere) stops the test command at once, named in
# Italian with what to do, and no tool's own words (mkdir's, which speak the
# user's language) reach the user.
file(WRITE ${clone}/CMakeLists.txt "cmake_minimum_required(VERSION 3.20)\nproject(kavelto NONE)\nenable_testing()\n")
foreach(folder "build|--plain" "build-asan|--sanitize")
  string(REPLACE "|" ";" parts "${folder}")
  list(GET parts 0 name)
  list(GET parts 1 option)
  foreach(kind "un file|touch" "un canale di comunicazione (FIFO)|mkfifo"
               "un collegamento a ${work}/nessuna-parte che non porta a una cartella|ln|-s|${work}/nessuna-parte")
    string(REPLACE "|" ";" parts "${kind}")
    list(GET parts 0 standing)
    list(SUBLIST parts 1 -1 make)
    file(REMOVE_RECURSE ${clone}/${name})
    execute_process(COMMAND ${make} ${clone}/${name})
    execute_process(COMMAND env PATH=${bin}:$ENV{PATH} ${clone}/scripts/test.sh ${option} WORKING_DIRECTORY ${work}
                    TIMEOUT ${wait_limit} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    ended("${rc}" "the test command with ${standing} at the place of ${name}/")
    set(said "Kavelto: impossibile usare la cartella ${clone}/${name}: al suo posto c'è ${standing}. Spostare altrove o eliminare ${clone}/${name}, poi avviare di nuovo.\n")
    if(rc EQUAL 0 OR NOT err STREQUAL said OR NOT out STREQUAL "")
      message(FATAL_ERROR "${standing} at the place of ${name}/: not said as it should be (${rc}):\n${out}\n${err}")
    endif()
    file(REMOVE ${clone}/${name})
  endforeach()
endforeach()

# A package missing, and apt-get fails to update its lists (apt_stand_ins):
# the setup says what failed, by apt-get's status, and what to do; the test
# command says that the tests were not run, and builds nothing.
file(REMOVE_RECURSE ${clone}/build)
file(MAKE_DIRECTORY ${work}/pacchetti/dpkg ${work}/pacchetti/lists ${work}/pacchetti/archives)
apt_stand_ins(${work}/bin-apt)
execute_process(COMMAND env APT_ROOT=${work}/pacchetti APT_FAILS=update PATH=${work}/bin-apt:${bin}:$ENV{PATH}
                        ${clone}/scripts/test.sh --plain
                WORKING_DIRECTORY ${work} TIMEOUT ${wait_limit} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
ended("${rc}" "the test command with apt-get failing")
expect_refused("${rc}" "${err}" "apt-get failing"
               "Kavelto: apt-get non è riuscito a completare l'aggiornamento dell'elenco dei pacchetti (apt-get update) ed è terminato con lo stato 100;"
               "Kavelto: i test non sono stati eseguiti.")
if(out MATCHES "== Compilazione")
  message(FATAL_ERROR "apt-get failing: the test command built:\n${out}\n${err}")
endif()

# A file size limit set for the user (ulimit -f) smaller than the 1 GiB the
# build needs (500 MB among them: more than any one file it writes, yet less
# than it needs) is told, with its value and what the build needs, before
# anything is done: the machine is not set up, nothing is configured, built or
# tested. The advice is to open a new terminal (where the limit a user set is
# gone) or to ask the administrator.
file(REMOVE_RECURSE ${clone}/build ${clone}/build-asan)
file(REMOVE ${work}/setup-runs)
file(READ ${bin}/dpkg-query every_package)
file(WRITE ${bin}/dpkg-query "${every_package}echo dpkg-query >> '${work}/setup-runs'\n")
foreach(limit 100 3000 512000)
  foreach(option --plain --sanitize)
    set(what "ulimit -f ${limit}, ${option}")
    execute_process(COMMAND bash -c "ulimit -f ${limit}\nexec \"$@\"" limited env PATH=${bin}:$ENV{PATH}
                            ${clone}/scripts/test.sh ${option}
                    WORKING_DIRECTORY ${work} TIMEOUT ${wait_limit} RESULT_VARIABLE rc OUTPUT_VARIABLE out
                    ERROR_VARIABLE err)
    ended("${rc}" "the test command under ${what}")
    expect_refused("${rc}" "${err}" "${what}"
                   "Kavelto: per questo utente è impostato un limite alla dimensione dei file (ulimit -f, ora di ${limit} blocchi da 1024 byte) più piccolo di quanto richiede la compilazione, almeno 1 GiB (1048576 blocchi):"
                   "Kavelto: aprire un nuovo terminale e avviare di nuovo da lì"
                   "Kavelto: i test non sono stati eseguiti.")
    file(GLOB made ${clone}/build ${clone}/build-asan ${work}/setup-runs)
    if(made OR NOT out STREQUAL "")
      message(FATAL_ERROR "${what}: the command set up the machine, or made a build folder (${made}):\n${out}\n${err}")
    endif()
  endforeach()
endforeach()

file(REMOVE_RECURSE ${work})
