# The run and test commands started from a clone whose path the build tools
# cannot take (scripts/check_source_folder.sh): both refuse it at once, in
# Italian, naming the character and the folder whose name holds it, and end
# with an error; nothing is announced, and the machine's set-up (the first
# thing they do otherwise) is not reached: small programs found first on PATH
# stand in for it, note that they ran, and fail, so nothing is installed or
# built. A clone whose path the tools take is let through.
#
# A row is a folder name, what is said of it ("" for a name that is let
# through) and the folder said to hold it, when not the whole name (a name with
# "/" is two folders). "<semicolon>", "<open>", "<close>", "<backslash>", "<lf>",
# "<cr>", "<tab>" and "<latin1>" stand for ";", "[", "]", "\", a line break, a
# carriage return, a tab and a byte that is not UTF-8 text, which a CMake list
# would not keep as they are (or that are hard to see).
#
# ITALIAN: the check's it_IT.UTF-8 twin, which first makes sure that the tools
# speak Italian. Each command has a time limit of its own.
cmake_minimum_required(VERSION 3.21)
include(${CMAKE_CURRENT_LIST_DIR}/install_expect.cmake)
if(ITALIAN)
  expect_italian()
endif()
set(rows
    "Officina \"Rossi\"" "il carattere \"\"\"" ""
    "Officina #1" "il carattere \"#\"" ""
    "Officina $(HOME)" "il carattere \"$\" seguito da \"(\"" ""
    "Officina \${HOME}" "il carattere \"$\" seguito da \"{\"" ""
    "Officina \$ENV{HOME}" "il carattere \"$\" seguito da \"ENV{\"" ""
    "Officina 1:2" "il carattere \":\"" ""
    "Officina<tab>Rossi" "una tabulazione" ""
    "Rossi<semicolon>Bianchi" "il carattere \"<semicolon>\"" ""
    "<Officina>" "il carattere \"<\"" ""
    "Officina > Rossi" "il carattere \">\"" ""
    "Officina <backslash> Rossi" "il carattere \"<backslash>\"" ""
    "Rossi | Bianchi" "il carattere \"|\"" ""
    "Officina/due<lf>righe" "un a capo" ""
    "due<cr>righe" "un ritorno carrello (CR)" ""
    "Officina <open>vecchia" "una parentesi \"<open>\" senza la sua \"<close>\"" ""
    "<close> vecchia <close> <open>/Rossi" "una parentesi \"<close>\" senza la sua \"<open>\""
        "<close> vecchia <close> <open>"
    "<open>a<close> <open>b/<open>c<close>" "una parentesi \"<open>\" senza la sua \"<close>\"" "<open>a<close> <open>b"
    "Citt<latin1> dell'Officina" "un carattere che non è testo UTF-8" ""
    "Officina <open>Rossi<close> (copia) & l'altra" "" ""
    "<close> Rossi <open>" "" ""
    "a<open>/b<close>" "" ""
    " Città, `x` = 1 $HOME $) $ {} *?~%{}^@+! " "" "")

set(work "${CMAKE_CURRENT_BINARY_DIR}/source_folder_names_check")
execute_process(COMMAND rm -rf -- "${work}")
file(MAKE_DIRECTORY "${work}/bin")

# The set-up's first commands note that they ran, and fail.
foreach(tool dpkg-query apt-get sudo locale cmake)
  file(WRITE "${work}/bin/${tool}" "#!/bin/sh\necho ${tool} >> \"${work}/ran\"\nexit 1\n")
  file(CHMOD "${work}/bin/${tool}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endforeach()

# (Set for the commands this check starts: env would take a path with "=" for a
# variable.)
set(ENV{PATH} "${work}/bin:$ENV{PATH}")

string(ASCII 224 latin1)  # "à" in Latin-1
# The text that `text` stands for.
function(unmark text out)
  foreach(mark "<semicolon>|;" "<open>|[" "<close>|]" "<backslash>|\\" "<lf>|\n" "<cr>|\r" "<tab>|\t" "<latin1>|${latin1}")
    string(FIND "${mark}" "|" bar)
    string(SUBSTRING "${mark}" 0 ${bar} from)
    math(EXPR bar "${bar} + 1")
    string(SUBSTRING "${mark}" ${bar} -1 to)
    string(REPLACE "${from}" "${to}" text "${text}")
  endforeach()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

list(LENGTH rows count)
math(EXPR last "${count} / 3 - 1")
foreach(i RANGE ${last})
  math(EXPR at "${i} * 3")
  list(GET rows ${at} name)
  math(EXPR at "${at} + 1")
  list(GET rows ${at} said)
  math(EXPR at "${at} + 1")
  list(GET rows ${at} folder)
  if(folder STREQUAL "")
    set(folder "${name}")
  endif()
  unmark("${name}" name)
  unmark("${said}" said)
  unmark("${folder}" folder)
  set(folder "${work}/${i}/${folder}")

  set(clone "${work}/${i}/${name}/kavelto")
  execute_process(COMMAND mkdir -p -- "${clone}" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "row ${i}: cannot make the clone")
  endif()
  # (A copy: a link to the scripts folder would lead the commands to the real
  # source folder, the one the link names.)
  execute_process(COMMAND cp -R -- "${SCRIPTS}" "${clone}/scripts")

  # A name the tools take: the check the commands start with lets it through
  # in silence (the other install checks run the commands on such a clone).
  if(said STREQUAL "")
    execute_process(COMMAND "${clone}/scripts/check_source_folder.sh" "${clone}" TIMEOUT ${wait_limit}
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    ended("${rc}" "row ${i}: the check of the source folder")
    if(NOT rc EQUAL 0 OR NOT "${out}${err}" STREQUAL "")
      message(FATAL_ERROR "row ${i}: a folder the tools take was refused (${rc}):\n${out}\n${err}")
    endif()
    continue()
  endif()

  foreach(script run.sh test.sh)
    file(REMOVE "${work}/ran")
    execute_process(COMMAND "${clone}/scripts/${script}"
                    WORKING_DIRECTORY "${work}" TIMEOUT ${wait_limit}
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    set(what "row ${i}, ${script}")
    ended("${rc}" "${what}")
    string(FIND "${err}" "Kavelto: il nome della cartella ${folder} contiene ${said}:\n" at)
    if(rc EQUAL 0 OR at LESS 0)
      message(FATAL_ERROR "${what}: the folder is not refused, or not as it should be (${rc}):\n${out}\n${err}")
    endif()
    if(EXISTS "${work}/ran" OR NOT out STREQUAL "")
      message(FATAL_ERROR "${what}: the command went on before refusing the folder:\n${out}\n${err}")
    endif()
    string(FIND "${err}" "Rinominare la cartella ${folder} o spostare altrove la cartella dei sorgenti" at)
    if(at LESS 0)
      message(FATAL_ERROR "${what}: the refusal does not say what to do:\n${err}")
    endif()
  endforeach()
endforeach()

# A clone reached through a link is taken as it is on the disk too: the link's
# name is fine, the folder it leads to is not.
set(target "${work}/link/Officina #2")
execute_process(COMMAND mkdir -p -- "${target}/kavelto")
execute_process(COMMAND cp -R -- "${SCRIPTS}" "${target}/kavelto/scripts")
file(CREATE_LINK "${target}" "${work}/link/officina" SYMBOLIC)
file(REMOVE "${work}/ran")
execute_process(COMMAND "${work}/link/officina/kavelto/scripts/run.sh"
                WORKING_DIRECTORY "${work}" TIMEOUT ${wait_limit} RESULT_VARIABLE rc OUTPUT_VARIABLE out
                ERROR_VARIABLE err)
ended("${rc}" "the run command of a clone reached through a link")
string(FIND "${err}" "Kavelto: il nome della cartella ${target} contiene il carattere \"#\"" at)
if(rc EQUAL 0 OR at LESS 0 OR EXISTS "${work}/ran")
  message(FATAL_ERROR "a clone reached through a link is not refused as it should be (${rc}):\n${out}\n${err}")
endif()

execute_process(COMMAND rm -rf -- "${work}")
