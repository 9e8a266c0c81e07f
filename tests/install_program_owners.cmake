# The part of install_program_check.cmake that tries whose folders the
# installer takes: only this user's and root's. A program folder that other
# users can write, or that sits in a folder they can write without the sticky
# bit (which keeps each user to their own names, as in /tmp), is refused, and
# so is one that the folder it is made in leaves open so; what to type is said.
# Where another user is needed (as root: the user nobody), a link or a folder
# that user put at the program folder's place, or at its parent's, in a sticky
# folder is refused naming its owner, and nothing is written into it; a folder
# an administrator made and gave to the user (/srv/officina) is taken.
set(owners ${work}/owners)
file(MAKE_DIRECTORY ${owners})

# The installer from the earlier build folder into `dst`, checked only and
# then in full (as the user in `run_as`, if any): each is refused, saying every
# text after `watched`, and nothing under `watched` changes.
function(refused_both dst watched)
  listing(${watched} before)
  foreach(mode ON OFF)
    execute_process(COMMAND ${run_as} ${CMAKE_COMMAND} -DBUILD=${work}/old/build -DDATA=${work}/data -DDST=${dst}
                            -DCHECK_ONLY=${mode} -P ${SCRIPT}
                    RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
    expect_refused("${rc}" "${err}" "'${dst}' (only checked: ${mode})" ${ARGN})
  endforeach()
  listing(${watched} after)
  if(NOT before STREQUAL after)
    message(FATAL_ERROR "'${dst}': a refused program folder was written:\nbefore: ${before}\nafter: ${after}")
  endif()
endfunction()

# This user's own folders: one all users can write; one in a folder all users
# can write without the sticky bit, made already or to be made; one to be made,
# and then updated, in a sticky folder, which is taken.
set(run_as "")
file(MAKE_DIRECTORY ${owners}/open ${owners}/common/Kavelto ${owners}/sticky)
execute_process(COMMAND chmod 0777 ${owners}/open ${owners}/common)
execute_process(COMMAND chmod 1777 ${owners}/sticky)
set(all "possono scrivere anche tutti gli utenti, che potrebbero sostituire la cartella del programma")
foreach(row "${owners}/open|Impossibile usare la cartella del programma ${owners}/open: possono scrivervi anche tutti gli utenti, che potrebbero cambiare il programma e gli archivi dell'officina.|chmod go-w '${owners}/open'"
            "${owners}/common/Kavelto|Impossibile usare la cartella del programma ${owners}/common/Kavelto: nella cartella che la contiene, ${owners}/common, ${all}|chmod +t '${owners}/common'"
            "${owners}/common/Nuova|Impossibile creare la cartella del programma ${owners}/common/Nuova: nella cartella ${owners}/common, dove andrebbe creata, ${all}|chmod +t '${owners}/common'")
  string(REPLACE "|" ";" parts "${row}")
  list(GET parts 0 dst)
  list(REMOVE_AT parts 0)
  refused_both(${dst} ${owners} ${parts} "oppure indicare un'altra cartella con KAVELTO_HOME.")
endforeach()
foreach(round new update)
  install_into_from(${work}/old/build ${owners}/sticky/KavTest)
  expect(${owners}/sticky/KavTest/kavelto "new program")
endforeach()

execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT uid STREQUAL "0")
  list(APPEND not_tried "the folders and links of another user are not tried")
  return()
endif()

# The user nobody's link at the program folder's place, and at its parent's,
# in a sticky folder, each to a folder of nobody's; nobody's folder that all
# users can write, holding a password file of nobody's, at the program
# folder's place, and as the folder a new one would be made in; a folder whose
# group holds nobody and can write it.
set(theirs ${owners}/theirs)
file(MAKE_DIRECTORY ${theirs} ${owners}/sticky/open)
file(WRITE ${owners}/sticky/open/unins000.dll "nobody's password")
file(CREATE_LINK ${theirs} ${owners}/sticky/Kavelto SYMBOLIC)
file(CREATE_LINK ${theirs} ${owners}/sticky/above SYMBOLIC)
execute_process(COMMAND chown -h 65534 ${theirs} ${owners}/sticky/Kavelto ${owners}/sticky/above
                        ${owners}/sticky/open ${owners}/sticky/open/unins000.dll)
execute_process(COMMAND chmod 0777 ${owners}/sticky/open)
file(MAKE_DIRECTORY ${owners}/grouped)
execute_process(COMMAND chgrp 65534 ${owners}/grouped)
execute_process(COMMAND chmod 0775 ${owners}/grouped)
set(links_advice "Sono accettati solo i collegamenti dell'amministratore (root)" "Indicare un'altra cartella con KAVELTO_HOME")
foreach(row "${owners}/sticky/Kavelto|Impossibile usare la cartella del programma ${owners}/sticky/Kavelto: è un collegamento che appartiene all'utente nobody e porta a ${theirs}.|${links_advice}|sudo rm '${owners}/sticky/Kavelto'"
            "${owners}/sticky/above/Kavelto|Impossibile usare la cartella del programma ${owners}/sticky/above/Kavelto: la cartella ${owners}/sticky/above del suo percorso è un collegamento che appartiene all'utente nobody e porta a ${theirs}.|${links_advice}|sudo rm '${owners}/sticky/above'"
            "${owners}/sticky/open|Impossibile usare la cartella del programma ${owners}/sticky/open: appartiene all'utente nobody.|Sono accettate solo le cartelle dell'amministratore (root)|sudo chown -R root '${owners}/sticky/open'"
            "${owners}/sticky/open/Kavelto|Impossibile creare la cartella del programma ${owners}/sticky/open/Kavelto: la cartella ${owners}/sticky/open, dove andrebbe creata, appartiene all'utente nobody"
            "${owners}/grouped|Impossibile usare la cartella del programma ${owners}/grouped: possono scrivervi anche gli utenti del gruppo ")
  string(REPLACE "|" ";" parts "${row}")
  list(GET parts 0 dst)
  list(REMOVE_AT parts 0)
  refused_both(${dst} ${owners} ${parts})
endforeach()
expect(${owners}/sticky/open/unins000.dll "nobody's password")

# An administrator's folder for the workshop (sudo mkdir -p /srv/officina, sudo
# chown to the user) is the user's, in root's folder: the user nobody is given
# one and installs into it. What the installer reads is put where nobody can
# read it (this test's folder may lie in one that other users cannot enter).
execute_process(COMMAND mktemp -d /tmp/kavelto-srv-XXXXXX OUTPUT_VARIABLE open_tmp OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND chmod 0755 ${open_tmp})
file(COPY ${clone}/scripts ${clone}/CMakeLists.txt DESTINATION ${open_tmp}/clone)
file(COPY ${work}/old/build/kavelto DESTINATION ${open_tmp}/build)
file(COPY ${work}/data/unins000.dll DESTINATION ${open_tmp}/data)
execute_process(COMMAND chmod -R a+rX ${open_tmp})
file(MAKE_DIRECTORY ${open_tmp}/srv/officina)
execute_process(COMMAND chown 65534 ${open_tmp}/srv/officina)
foreach(mode ON OFF)
  execute_process(COMMAND setpriv --reuid=65534 --regid=65534 --clear-groups ${CMAKE_COMMAND}
                          -DBUILD=${open_tmp}/build -DDATA=${open_tmp}/data -DDST=${open_tmp}/srv/officina
                          -DCHECK_ONLY=${mode} -P ${open_tmp}/clone/scripts/install_program.cmake
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the administrator's folder given to the user is refused (only checked: ${mode}):\n${err}")
  endif()
endforeach()
expect(${open_tmp}/srv/officina/kavelto "new program")
expect(${open_tmp}/srv/officina/unins000.dll "shipped password file")
execute_process(COMMAND rm -rf -- ${open_tmp})
