# The check of install_holder.sh itself: a process of the holder that is still
# there once the holder has been let go would keep the lock from the next case
# of a check, so the script names it ("holder left: PID"), kills it and fails
# (status 1), whatever the command did. The holder here takes no lock (the
# script follows only what a holder says) and starts a process that ignores
# the signal that ends it; the command does nothing. The wait for that process
# to end is given a limit of two seconds (INSTALL_HOLDER_END_LIMIT), which it
# reaches: it guards the check's time, the check measures nothing. The script's
# other waits, for what the holder and the command report, keep their limit
# far above any of them on a busy machine. ITALIAN: the
# check's it_IT.UTF-8 twin, which first makes sure that the tools speak Italian.
cmake_minimum_required(VERSION 3.21)
include(${CMAKE_CURRENT_LIST_DIR}/install_expect.cmake)
if(ITALIAN)
  expect_italian()
endif()

# The signal is ignored before the process starts: whenever it comes, it finds
# it ignored. The process writes nowhere, so that the holder's output ends with
# the holder. (No ";" in what the shell is given: it would split the list.)
set(holder bash -c [=[
trap '' TERM
sleep infinity < /dev/null > /dev/null 2>&1 &
echo "held $!"
exec cat > /dev/null]=])
execute_process(COMMAND env INSTALL_HOLDER_END_LIMIT=2 bash ${CMAKE_CURRENT_LIST_DIR}/install_holder.sh ${holder} -- true
                TIMEOUT ${wait_limit} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT out MATCHES "^holder ([0-9]+)\n")
  ended("${rc}" "the holder and the command")
  message(FATAL_ERROR "the holder did not say that it holds the lock (${rc}):\n${out}\n${err}")
endif()
set(pid ${CMAKE_MATCH_1})

# Ends the holder's process, should the script have left it, and fails the
# check with the message ARGN (its parts joined).
function(failed)
  execute_process(COMMAND kill -KILL ${pid} OUTPUT_QUIET ERROR_QUIET)
  message(FATAL_ERROR ${ARGN})
endfunction()

if(rc MATCHES "timeout")
  failed("waited ${wait_limit} s for the holder and the command to end, in vain:\n${out}\n${err}")
endif()
if(NOT rc EQUAL 1 OR NOT out STREQUAL "holder ${pid}\ndid not wait\nended 0\nholder left: ${pid}\n")
  failed("the process ${pid} of the holder, which ignores the signal that ends it, was not named as left, or the "
         "script did not fail with status 1 (${rc}):\n${out}\n${err}")
endif()
# Named, it was killed: it ends (gone, or ended and not yet waited for by the
# process that took it over once the holder had ended).
execute_process(COMMAND bash -c [=[
while [ -e "/proc/$1" ]; do
  state="$(cat "/proc/$1/stat" 2>/dev/null)" || break
  state="${state##*) }"
  [ "${state%% *}" = Z ] && break
  sleep 0.05
done]=] left ${pid} TIMEOUT ${wait_limit} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  failed("the process ${pid} of the holder, named as left, was still there ${wait_limit} s later (${rc})")
endif()
