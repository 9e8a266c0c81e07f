# The runner of the tests that need an X server (x11_run.sh), tried without one:
# stand-in Xvfb programs come first on PATH, and a stand-in test program prints
# what a Google Test program prints. The entry is skipped (77) with the reason
# when no X server starts (Xvfb missing, or one that fails at its start, whose
# own words are shown); it fails (1) when the program skipped a test or ran
# none, or when the X server neither starts nor ends (it waits for it within a
# limit of its own), and takes the program's status otherwise. The X server it started is
# gone when it ends. ITALIAN: the check's it_IT.UTF-8 twin, which first makes
# sure that the tools speak Italian. Each run has a time limit of its own.
cmake_minimum_required(VERSION 3.20)
include(${CMAKE_CURRENT_LIST_DIR}/install_expect.cmake)
if(ITALIAN)
  expect_italian()
endif()
set(work ${CMAKE_CURRENT_BINARY_DIR}/x11_run_check)
execute_process(COMMAND rm -rf -- ${work})
file(MAKE_DIRECTORY ${work}/bin ${work}/none)

function(stub dir name text)
  file(WRITE ${dir}/${name} "#!/bin/sh\n${text}\n")
  file(CHMOD ${dir}/${name} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endfunction()

# The tools the runner uses, without Xvfb.
foreach(tool bash mktemp rm mkfifo sed tee grep sh cat)
  find_program(path_${tool} ${tool} NO_CACHE REQUIRED)
  file(CREATE_LINK ${path_${tool}} ${work}/none/${tool} SYMBOLIC)
endforeach()

# An X server that starts: it writes its display (99) once it takes
# connections, notes its process, and runs until it is ended.
set(starts "echo \$\$ > '${work}/xvfb.pid'\necho 99 >&3\nexec 3>&-\nexec sleep infinity")
# One that never takes connections, nor ends.
set(hangs "echo \$\$ > '${work}/xvfb.pid'\nexec sleep infinity")
# One that fails at its start, as Xvfb does when it cannot open its display.
set(fails "echo '_XSERVTransMakeAllCOTSServerListeners: server already running' >&2\necho 'Fatal server error:' >&2\nexit 1")

# The test program: it prints what it was given (the display, the platform),
# then as the case wants.
set(program ${work}/test_program)
file(WRITE ${program} [=[#!/bin/sh
echo "display $DISPLAY platform $QT_QPA_PLATFORM arguments $*"
case "$TEST_CASE" in
  passes) echo "[ RUN      ] ui.MiddleClick"; echo "[       OK ] ui.MiddleClick (5 ms)"; exit 0 ;;
  skips) echo "[ RUN      ] ui.MiddleClick"; echo "[  SKIPPED ] ui.MiddleClick (0 ms)"; exit 0 ;;
  none) echo "[==========] 0 tests from 0 test suites ran. (0 ms total)"; exit 0 ;;
  fails) echo "[ RUN      ] ui.MiddleClick"; echo "[  FAILED  ] ui.MiddleClick (5 ms)"; exit 1 ;;
esac
]=])
file(CHMOD ${program} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)

foreach(row "no Xvfb|none|passes|77|Nessun server X per questi test: Xvfb non è installato (pacchetto xvfb, che ./scripts/setup.sh installa)."
            "an Xvfb that never starts|hangs|passes|1|Xvfb non ha indicato il suo schermo in 1 s, e non è terminato."
            "an Xvfb that fails at its start|fails|passes|77|Nessun server X per questi test: Xvfb non si è avviato. Il suo messaggio:\n    _XSERVTransMakeAllCOTSServerListeners: server already running\n    Fatal server error:"
            "a program that passes|starts|passes|0|display :99 platform xcb arguments --gtest_filter=*MiddleClick*"
            "a program that skips a test|starts|skips|1|Sul server X nessun test può essere saltato: vedere i test saltati sopra."
            "a program that runs no test|starts|none|1|Sul server X non è stato eseguito alcun test."
            "a program that fails|starts|fails|1|[  FAILED  ] ui.MiddleClick")
  string(REPLACE "|" ";" parts "${row}")
  list(GET parts 0 what)
  list(GET parts 1 xvfb)
  list(GET parts 2 case)
  list(GET parts 3 want)
  list(GET parts 4 said)
  file(REMOVE ${work}/bin/Xvfb ${work}/xvfb.pid)
  # (The one that never starts is waited for a second: it cannot start later.)
  set(wait 60)
  if(xvfb STREQUAL "hangs")
    set(wait 1)
  endif()
  if(xvfb STREQUAL "none")
    set(path "${work}/none")
  else()
    stub(${work}/bin Xvfb "${${xvfb}}")
    set(path "${work}/bin:$ENV{PATH}")
  endif()
  execute_process(COMMAND env "PATH=${path}" TEST_CASE=${case} X11_RUN_WAIT=${wait}
                          ${path_bash} ${CMAKE_CURRENT_LIST_DIR}/x11_run.sh ${program} --gtest_filter=*MiddleClick*
                  TIMEOUT ${wait_limit} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  ended("${rc}" "the runner (${what})")
  string(FIND "${out}" "${said}" at)
  if(NOT rc STREQUAL want OR at LESS 0)
    message(FATAL_ERROR "${what}: the runner ended with ${rc} (${want} wanted), or did not say '${said}':\n${out}\n${err}")
  endif()
  # The X server it started is gone.
  if(EXISTS ${work}/xvfb.pid)
    file(STRINGS ${work}/xvfb.pid xvfb_pid)
    execute_process(COMMAND kill -0 ${xvfb_pid} RESULT_VARIABLE alive ERROR_QUIET)
    if(alive EQUAL 0)
      execute_process(COMMAND kill ${xvfb_pid})
      message(FATAL_ERROR "${what}: the X server was left running")
    endif()
  endif()
endforeach()
execute_process(COMMAND rm -rf -- ${work})
