# The run command puts the program into the workshop's program folder outside
# build/: the program files there are replaced, the shipped files added only
# where missing, and the archives and settings already there are left as they are.
# Each folder name of install_names.cmake is tried by a test of its own
# (NAME_ROW, its place in the table), in a folder of its own, so that the names
# run side by side; the test without NAME_ROW tries everything else.
set(work ${CMAKE_CURRENT_BINARY_DIR}/install_program_check${NAME_ROW})
# (file(REMOVE_RECURSE) stops at a folder whose name ends in a backslash.)
execute_process(COMMAND rm -rf -- ${work})
# The installer refuses a program folder inside its source folder, which holds
# the build folder and so this test's folders: it is run from a copy in a source
# folder of its own.
set(clone ${work}/clone)
get_filename_component(scripts ${SCRIPT} DIRECTORY)
file(COPY ${SCRIPT} ${scripts}/install_data.cmake ${scripts}/lock.sh DESTINATION ${clone}/scripts)
file(WRITE ${clone}/CMakeLists.txt "project(kavelto)\n")
set(SCRIPT ${clone}/scripts/install_program.cmake)
file(MAKE_DIRECTORY ${work}/build ${work}/data ${work}/home)
file(WRITE ${work}/build/kavelto "new program")
file(WRITE ${work}/build/kavelto_sound.so "new player")
file(WRITE ${work}/build/Guida.pdf "new manual")
file(WRITE ${work}/build/Clienti.pro "customers kept in the build folder by an earlier version")
file(WRITE ${work}/build/Kavelto.ini "settings kept in the build folder by an earlier version")
file(WRITE ${work}/build/Documenti_Allegati/a.pdf "an attachment")
file(WRITE ${work}/data/unins000.dll "shipped password file")
file(WRITE ${work}/data/Avviso.mp3 "shipped sound")

# The workshop's folder after years of work: an older program, its archives and settings.
file(WRITE ${work}/home/kavelto "old program")
file(WRITE ${work}/home/Guida.pdf "old manual")
file(WRITE ${work}/home/Clienti.pro "the workshop's customers")
file(WRITE ${work}/home/Dorvessa.ini "the workshop's settings")
file(WRITE ${work}/home/unins000.dll "the workshop's own password")
# Dated well before the build's files, as a workshop's are: a copy over them
# would then show (a copy keeps the source's time, and CMake's copy skips a file
# whose time is within a second of its source's).
file(GLOB workshop ${work}/home/*)
execute_process(COMMAND touch -d "2020-01-02 03:04:05" ${workshop} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cannot date the workshop's files")
endif()

function(install_into dst)
  execute_process(COMMAND ${CMAKE_COMMAND} -DBUILD=${work}/build -DDATA=${work}/data -DDST=${dst}
                          -P ${SCRIPT} RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "install_program.cmake failed into ${dst}: ${rc} ${err}")
  endif()
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/install_expect.cmake)

if(DEFINED NAME_ROW)
  include(${CMAKE_CURRENT_LIST_DIR}/install_program_names.cmake)
  execute_process(COMMAND rm -rf -- ${work})
  return()
endif()

install_into(${work}/home)
foreach(pair "kavelto|new program" "kavelto_sound.so|new player" "Guida.pdf|new manual"
             "Clienti.pro|the workshop's customers" "Dorvessa.ini|the workshop's settings"
             "unins000.dll|the workshop's own password" "Avviso.mp3|shipped sound")
  string(REPLACE "|" ";" parts ${pair})
  list(GET parts 0 name)
  list(GET parts 1 want)
  expect(${work}/home/${name} "${want}")
endforeach()
file(GLOB leftovers ${work}/home/.*)
if(leftovers)
  message(FATAL_ERROR "temporary files left in the program folder: ${leftovers}")
endif()

# The program file can be started.
execute_process(COMMAND test -x ${work}/home/kavelto RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the program file is not executable")
endif()

# Deleting the build folder afterwards takes nothing of the workshop's away.
file(REMOVE_RECURSE ${work}/build)
expect(${work}/home/Clienti.pro "the workshop's customers")
if(EXISTS ${work}/home/Kavelto.ini)
  message(FATAL_ERROR "an existing program folder got files of the build folder")
endif()

# A new machine: the folder is made and gets everything.
file(MAKE_DIRECTORY ${work}/build)
file(WRITE ${work}/build/kavelto "new program")
install_into(${work}/fresh/Kavelto)
expect(${work}/fresh/Kavelto/kavelto "new program")
expect(${work}/fresh/Kavelto/unins000.dll "shipped password file")

# A workshop that ran an earlier version from the build folder: the new program
# folder starts with the archives, settings and attachments found there, and the
# build folder keeps its own copy.
file(MAKE_DIRECTORY ${work}/old/build)
file(WRITE ${work}/old/build/kavelto "new program")
file(WRITE ${work}/old/build/Clienti.pro "customers of years")
file(WRITE ${work}/old/build/Clienti.pro.jrn "a pending journal")
file(WRITE ${work}/old/build/Kavelto.ini "settings")
file(WRITE ${work}/old/build/2025.lav "work cards of 2025")
file(WRITE ${work}/old/build/2026.sca "schedule of 2026")
file(WRITE ${work}/old/build/Clienti.xls "an export")
file(WRITE ${work}/old/build/Guida.pdf "old manual")
file(WRITE ${work}/old/build/unins000.dll "the workshop's own password")
file(WRITE ${work}/old/build/Documenti_Allegati/a.pdf "an attachment")
file(WRITE ${work}/old/build/CMakeCache.txt "build file")
execute_process(COMMAND ${CMAKE_COMMAND} -DBUILD=${work}/old/build -DDATA=${work}/data -DDST=${work}/old/home
                        -P ${SCRIPT} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "install from an earlier build folder failed: ${rc} ${err}")
endif()
# The copy is told as the run command tells what it does, without a build
# tool's "-- " before it, and nothing else is said.
string(FIND "${out}" "Kavelto: copia nella cartella ${work}/old/home degli archivi trovati in ${work}/old/build"
       said)
if(said LESS 0 OR out MATCHES "(^|\n)-- " OR NOT err STREQUAL "")
  message(FATAL_ERROR "the copy of the earlier archives is not told as it should be:\n${out}\n${err}")
endif()
foreach(pair "Clienti.pro|customers of years" "Clienti.pro.jrn|a pending journal" "Kavelto.ini|settings"
             "2025.lav|work cards of 2025" "2026.sca|schedule of 2026" "Clienti.xls|an export"
             "unins000.dll|the workshop's own password" "Documenti_Allegati/a.pdf|an attachment"
             "kavelto|new program")
  string(REPLACE "|" ";" parts ${pair})
  list(GET parts 0 name)
  list(GET parts 1 want)
  expect(${work}/old/home/${name} "${want}")
  expect(${work}/old/build/${name} "${want}")
endforeach()
expect(${work}/old/home/Avviso.mp3 "shipped sound")
if(EXISTS ${work}/old/home/CMakeCache.txt)
  message(FATAL_ERROR "a build file was copied into the program folder")
endif()

# Without a built program nothing is touched and the command fails.
file(REMOVE ${work}/build/kavelto)
execute_process(COMMAND ${CMAKE_COMMAND} -DBUILD=${work}/build -DDATA=${work}/data -DDST=${work}/home
                        -P ${SCRIPT} RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
if(rc EQUAL 0)
  message(FATAL_ERROR "an install without a built program reported success")
endif()
expect(${work}/home/kavelto "new program")

# From an earlier version's build folder.
function(install_into_from build dst)
  execute_process(COMMAND ${CMAKE_COMMAND} -DBUILD=${build} -DDATA=${work}/data -DDST=${dst}
                          -P ${SCRIPT} RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "install_program.cmake failed into ${dst}: ${rc} ${err}")
  endif()
endfunction()

# An installation from the earlier build folder that fails (run through the
# command in `prefix`, if any): the command fails and says each of the texts
# after dst, in Italian (CMake's wrapped lines are joined back, and blanks are
# compared as one, as expect_refused compares them).
function(install_fails dst)
  execute_process(COMMAND ${prefix} ${CMAKE_COMMAND} -DBUILD=${work}/old/build -DDATA=${work}/data -DDST=${dst}
                          -P ${SCRIPT} RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
  if(rc EQUAL 0)
    message(FATAL_ERROR "an install into ${dst} that could not be done reported success")
  endif()
  string(REGEX REPLACE "[ \n]+" " " err "${err}")
  # Each cause is told in Italian, not in the system's own words.
  if(err MATCHES "Causa indicata dal sistema")
    message(FATAL_ERROR "install into ${dst}: the cause is told in the system's own words:\n${err}")
  endif()
  foreach(said ${ARGN})
    string(REGEX REPLACE "[ \n]+" " " said "${said}")
    string(FIND "${err}" "${said}" at)
    if(at LESS 0)
      message(FATAL_ERROR "install into ${dst}: '${said}' not said:\n${err}")
    endif()
  endforeach()
  set(err "${err}" PARENT_SCOPE)
endfunction()

# The earlier version's archives are copied whole or not at all. A copy that
# fails half way (here a file size limit, as a full disk would) leaves no program
# folder behind: one left there would be taken for the workshop's on the next
# run, which would add the shipped password file and start on part of the
# archives. The next run, the fault gone, copies everything.
file(REMOVE_RECURSE ${work}/old/home)
string(REPEAT "0123456789abcdef" 512 archive)  # 8 KB, over the 4 KB limit below
file(WRITE ${work}/old/build/Clienti.pro "${archive}")
set(cut ${work}/old/home)
# (the shell's lines apart, not after ";", which would split CMake's list)
set(prefix bash -c "trap '' XFSZ\nulimit -f 4\nexec \"$@\"" limited)
install_fails(${cut} "Impossibile copiare nella nuova cartella del programma ${cut}"
              "La cartella del programma non è stata creata" "il prossimo avvio ripete la copia")
unset(prefix)
file(GLOB left ${work}/old/*)
if(EXISTS ${cut} OR NOT left STREQUAL "${work}/old/build")
  message(FATAL_ERROR "a failed copy left a program folder behind: ${left}")
endif()
install_into_from(${work}/old/build ${cut})
expect(${cut}/Clienti.pro "${archive}")
expect(${cut}/Kavelto.ini "settings")
expect(${cut}/unins000.dll "the workshop's own password")
expect(${cut}/Documenti_Allegati/a.pdf "an attachment")
expect(${cut}/kavelto "new program")

# A run cut off while it filled a new program folder (the computer switched off)
# left the folder under its temporary name: the next run starts the copy again.
file(REMOVE_RECURSE ${cut})
file(WRITE ${work}/old/.home.nuova/Clienti.pro "half a copy")
install_into_from(${work}/old/build ${cut})
expect(${cut}/Clienti.pro "${archive}")
if(EXISTS ${work}/old/.home.nuova)
  message(FATAL_ERROR "the folder of a cut-off run was left")
endif()

# A program folder that cannot be made (a file stands where a folder of its path
# should be, or where the folder itself should be, which stops root too) is
# named, in Italian, with what is in the way: a file, a FIFO, a socket, a
# device (made by root alone). Nothing is made.
file(WRITE ${work}/a-file "not a folder")
execute_process(COMMAND mkfifo ${work}/a-fifo RESULT_VARIABLE made_fifo)
execute_process(COMMAND perl -MIO::Socket::UNIX -e "IO::Socket::UNIX->new(Local => $ARGV[0], Listen => 1) or die"
                        ${work}/a-socket RESULT_VARIABLE made_socket)
execute_process(COMMAND mknod ${work}/a-device c 1 3 RESULT_VARIABLE made_device OUTPUT_QUIET ERROR_QUIET)
if(NOT made_fifo EQUAL 0 OR NOT made_socket EQUAL 0)
  message(FATAL_ERROR "cannot make a FIFO or a socket to stand in the program folder's place")
endif()
set(fifo "un canale di comunicazione (FIFO)")
foreach(row "${work}/a-file/Kavelto|al posto della cartella ${work}/a-file c'è un file"
            "${work}/a-file/sub/Kavelto|al posto della cartella ${work}/a-file c'è un file"
            "${work}/a-file|al suo posto c'è un file. Spostare altrove quel file"
            "${work}/a-fifo|al suo posto c'è ${fifo}. Spostare altrove ${work}/a-fifo"
            "${work}/a-fifo/Kavelto|al posto della cartella ${work}/a-fifo c'è ${fifo}. Spostare altrove ${work}/a-fifo"
            "${work}/a-socket|al suo posto c'è un canale di comunicazione (socket)"
            "${work}/a-device|al suo posto c'è un dispositivo")
  string(REPLACE "|" ";" parts "${row}")
  list(GET parts 0 dst)
  list(GET parts 1 cause)
  if(dst MATCHES "a-device$" AND NOT made_device EQUAL 0)
    list(APPEND not_tried "no device can be made, and a device in the program folder's place is not tried")
    continue()
  endif()
  install_fails(${dst} "Impossibile creare la cartella del programma ${dst}: ${cause}")
endforeach()
expect(${work}/a-file "not a folder")
file(REMOVE ${work}/a-fifo ${work}/a-socket ${work}/a-device)

# Everything under `dir`, hidden files, folders and links included.
function(listing dir out)
  file(GLOB_RECURSE found LIST_DIRECTORIES true FOLLOW_SYMLINKS RELATIVE ${dir} ${dir}/*)
  list(SORT found)
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# On an update (a workshop's folder: no earlier archives to copy), a folder
# standing at a program file's place stops it before any program file is
# replaced, wherever that file comes in the install: the folder is left as it
# was, and what is in the way is named, with what to do.
file(WRITE ${work}/update/build/kavelto "new program")
file(WRITE ${work}/update/build/kavelto_sound.so "new player")
file(WRITE ${work}/update/build/Guida.pdf "new manual")
foreach(name kavelto kavelto_sound.so Guida.pdf)
  set(dst ${work}/update/Kavelto)
  file(REMOVE_RECURSE ${dst})
  file(WRITE ${dst}/Clienti.pro "the workshop's customers")
  foreach(other kavelto kavelto_sound.so Guida.pdf)
    file(WRITE ${dst}/${other} "old ${other}")
  endforeach()
  file(REMOVE ${dst}/${name})
  file(MAKE_DIRECTORY ${dst}/${name})
  listing(${dst} before)
  execute_process(COMMAND ${CMAKE_COMMAND} -DBUILD=${work}/update/build -DDATA=${work}/data -DDST=${dst}
                          -P ${SCRIPT} RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
  expect_refused("${rc}" "${err}" "a folder at ${name}'s place"
                 "Impossibile aggiornare il programma nella cartella del programma ${dst}"
                 "la cartella è rimasta come era" "Spostare altrove ${dst}/${name}"
                 "Causa: al posto del file ${dst}/${name} c'è una cartella.")
  listing(${dst} after)
  if(NOT before STREQUAL after)
    message(FATAL_ERROR "a folder at ${name}'s place: the folder changed:\nbefore: ${before}\nafter: ${after}")
  endif()
  foreach(other kavelto kavelto_sound.so Guida.pdf)
    if(NOT other STREQUAL name)
      expect(${dst}/${other} "old ${other}")
    endif()
  endforeach()
endforeach()

# The build folder is no place for the program folder: deleting it would take
# the workshop's archives.
foreach(dst ${work}/old/build ${work}/old/build/officina)
  install_fails(${dst} "non può stare nella cartella di compilazione")
endforeach()
if(EXISTS ${work}/old/build/officina)
  message(FATAL_ERROR "a program folder was made in the build folder")
endif()

# Nor is the source folder, the one holding the installer's folder, or a folder
# in it: `git clean -xdf` there would take the workshop's archives. A relative
# folder is the one typed in the folder the command runs in ("." or "officina"
# typed in the source folder). Paths are compared after the links of the part
# that exists are resolved, so a link reaching the source or the build folder is
# refused before the program folder is made there, not only once it exists. A
# folder already made there with the workshop's archives is to be moved out.
# Nothing is made.
file(WRITE ${clone}/vecchia/Clienti.pro "customers kept in the source folder")
file(CREATE_LINK ${clone} ${work}/to-clone SYMBOLIC)
file(CREATE_LINK ${work}/old/build ${work}/to-build SYMBOLIC)
file(CREATE_LINK ${work}/old/build/nuova ${work}/dangling SYMBOLIC)
set(in_sources "sta nella cartella dei sorgenti del programma ${clone}: la pulizia dei sorgenti (git clean -xdf)")
set(is_sources "è la cartella dei sorgenti del programma: la pulizia dei sorgenti (git clean -xdf)")
set(in_build "non può stare nella cartella di compilazione ${work}/old/build")
listing(${work} before)
foreach(row "${work}|${clone}|${clone}|${is_sources}"
            "${clone}|.|${clone}|${is_sources}"
            "${clone}|officina|${clone}/officina|${in_sources}"
            "${clone}/scripts|../officina/|${clone}/officina|${in_sources}"
            "${work}|${clone}/scripts/officina|${clone}/scripts/officina|${in_sources}"
            "${work}|${work}/to-clone/officina|${work}/to-clone/officina|${in_sources}"
            "${work}|to-clone|${work}/to-clone|${is_sources}"
            "${work}|${clone}/vecchia|${clone}/vecchia|La cartella ${clone}/vecchia contiene già archivi dell'officina: spostarla prima fuori da ${clone}"
            "${work}|to-build/officina|${work}/to-build/officina|${in_build}"
            "${work}|${work}/to-build|${work}/to-build|${in_build}"
            "${work}|dangling|${work}/dangling|${in_build}")
  string(REPLACE "|" ";" parts "${row}")
  list(GET parts 0 start)
  list(GET parts 1 given)
  list(GET parts 2 dst)
  list(GET parts 3 said)
  foreach(mode OFF ON)
    execute_process(COMMAND ${CMAKE_COMMAND} -DBUILD=${work}/old/build -DDATA=${work}/data -DDST=${given}
                            -DCHECK_ONLY=${mode} -P ${SCRIPT}
                    WORKING_DIRECTORY ${start} RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
    expect_refused("${rc}" "${err}" "'${given}' in ${start} (only checked: ${mode})"
                   "La cartella del programma ${dst} " "${said}")
  endforeach()
endforeach()
listing(${work} after)
if(NOT before STREQUAL after)
  message(FATAL_ERROR "a refused program folder was made:\nbefore: ${before}\nafter: ${after}")
endif()
# A folder beside the source or the build folder whose name begins with theirs
# lies outside them: it is taken, checked only and installed into.
foreach(given "${clone}-dati" "${work}/old/build2" "${work}/old/build-officina/Kavelto")
  foreach(mode ON OFF)
    execute_process(COMMAND ${CMAKE_COMMAND} -DBUILD=${work}/old/build -DDATA=${work}/data -DDST=${given}
                            -DCHECK_ONLY=${mode} -P ${SCRIPT}
                    RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "'${given}' beside the source or build folder is refused (only checked: ${mode}):\n${err}")
    endif()
  endforeach()
  expect(${given}/kavelto "new program")
  file(REMOVE_RECURSE ${given})
endforeach()
file(REMOVE_RECURSE ${work}/old/build-officina)

# What to do instead is said.
execute_process(COMMAND ${CMAKE_COMMAND} -DBUILD=${work}/old/build -DDATA=${work}/data -DDST=officina -P ${SCRIPT}
                WORKING_DIRECTORY ${clone} RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
string(REGEX REPLACE "\n +" " " err "${err}")
string(FIND "${err}" "Indicare con KAVELTO_HOME una cartella fuori da ${clone}, per esempio KAVELTO_HOME=/srv/officina"
       advised)
string(FIND "${err}" "sudo mkdir -p /srv/officina e sudo chown " chown)
if(advised LESS 0 OR chown LESS 0)
  message(FATAL_ERROR "a program folder in the source folder is refused without saying what to do:\n${err}")
endif()
file(REMOVE ${work}/to-clone ${work}/to-build ${work}/dangling)

# A program folder that cannot be used is refused when it is only checked, as
# before the build, not after it, and nothing is made: a link to a disk not
# plugged in, as the folder or as a folder of its path, is named as a link to
# what is not there; a folder the user cannot write, or whose nearest folder
# that exists the user cannot write, says what an administrator types. As root,
# who writes anywhere, the installer runs as the user nobody.
file(CREATE_LINK ${work}/unplugged/usb ${work}/usb SYMBOLIC)
# The folders the user is refused lie in `open`: this test's folder, or, as
# root, a folder under /tmp that the user nobody can reach (this test's folder
# may lie in one that other users cannot enter, as root's home does), with a
# copy of what the installer reads.
set(open ${work})
set(user_script ${SCRIPT})
set(user_build ${work}/old/build)
set(user_data ${work}/data)
set(as_user "")
execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
if(uid STREQUAL "0")
  set(as_user setpriv --reuid=65534 --regid=65534 --clear-groups)
  execute_process(COMMAND mktemp -d /tmp/kavelto-closed-XXXXXX OUTPUT_VARIABLE open OUTPUT_STRIP_TRAILING_WHITESPACE)
  get_filename_component(scripts_dir ${SCRIPT} DIRECTORY)
  file(COPY ${scripts_dir}/ DESTINATION ${open}/clone/scripts)
  file(COPY ${work}/old/build/kavelto DESTINATION ${open}/build)
  file(COPY ${work}/data/unins000.dll DESTINATION ${open}/data)
  execute_process(COMMAND chmod -R a+rX ${open})
  get_filename_component(script_name ${SCRIPT} NAME)
  set(user_script ${open}/clone/scripts/${script_name})
  set(user_build ${open}/build)
  set(user_data ${open}/data)
endif()
file(MAKE_DIRECTORY ${open}/closed)
# Left to root by a `sudo` run (mode 0700), with the workshop's archives or
# empty: the user can neither list it nor write it. (A user's own folder of
# mode 0000 stands for it where the test is no root.)
file(WRITE ${open}/shut/Clienti.pro "the workshop's customers")
file(MAKE_DIRECTORY ${open}/shut-empty)
if(uid STREQUAL "0")
  file(CHMOD ${open}/shut ${open}/shut-empty PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
else()
  file(CHMOD ${open}/closed PERMISSIONS OWNER_READ OWNER_EXECUTE GROUP_READ GROUP_EXECUTE)
  execute_process(COMMAND chmod 0000 ${open}/shut ${open}/shut-empty)
endif()
set(link_said "(un disco non collegato?). Collegare il disco, oppure indicare un'altra cartella con KAVELTO_HOME.")
listing(${work} before)
listing(${open} open_before)
foreach(row "${work}/usb|Impossibile usare la cartella del programma ${work}/usb: è un collegamento a ${work}/unplugged/usb, che non esiste ${link_said}"
            "${work}/usb/officina|Impossibile usare la cartella del programma ${work}/usb/officina: la cartella ${work}/usb è un collegamento a ${work}/unplugged/usb, che non esiste ${link_said}"
            "${open}/closed|user|Impossibile scrivere nella cartella del programma ${open}/closed: l'utente|sudo chown "
            "${open}/closed/officina|user|Impossibile creare la cartella del programma ${open}/closed/officina: l'utente|non ha il permesso di scrivere nella cartella ${open}/closed|sudo mkdir -p '${open}/closed/officina'"
            "${open}/shut|user|Impossibile scrivere nella cartella del programma ${open}/shut: l'utente|sudo chown "
            "${open}/shut-empty|user|Impossibile scrivere nella cartella del programma ${open}/shut-empty: l'utente|sudo chown ")
  string(REPLACE "|" ";" parts "${row}")
  list(GET parts 0 dst)
  list(REMOVE_AT parts 0)
  set(run_as "")
  set(installer ${SCRIPT})
  set(from_build ${work}/old/build)
  set(from_data ${work}/data)
  list(GET parts 0 who)
  if(who STREQUAL "user")
    list(REMOVE_AT parts 0)
    set(run_as ${as_user})
    set(installer ${user_script})
    set(from_build ${user_build})
    set(from_data ${user_data})
  endif()
  foreach(mode ON OFF)
    execute_process(COMMAND ${run_as} ${CMAKE_COMMAND} -DBUILD=${from_build} -DDATA=${from_data} -DDST=${dst}
                            -DCHECK_ONLY=${mode} -P ${installer}
                    RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
    expect_refused("${rc}" "${err}" "'${dst}' (only checked: ${mode})" ${parts})
  endforeach()
endforeach()
listing(${work} after)
listing(${open} open_after)
if(NOT before STREQUAL after OR NOT open_before STREQUAL open_after)
  message(FATAL_ERROR "a refused program folder was made:\nbefore: ${before}\n${open_before}\n"
                      "after: ${after}\n${open_after}")
endif()
file(REMOVE ${work}/usb)
file(CHMOD ${open}/closed ${open}/shut ${open}/shut-empty PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
expect(${open}/shut/Clienti.pro "the workshop's customers")
file(GLOB left ${open}/shut-empty/* ${open}/shut-empty/.*)
if(left)
  message(FATAL_ERROR "an empty folder the user cannot read was filled: ${left}")
endif()
if(open STREQUAL work)
  file(REMOVE_RECURSE ${work}/closed ${work}/shut ${work}/shut-empty)
else()
  execute_process(COMMAND rm -rf -- ${open})
endif()

# Whose folders the installer takes (install_program_owners.cmake).
include(${CMAKE_CURRENT_LIST_DIR}/install_program_owners.cmake)

# A full disk while the shipped files are copied is told in Italian, however
# the copy's message is laid out: a cmake run under the installer gives it
# with its lines broken at blanks, and a path of this length puts a break
# inside "No space left on device". (The copy is stood in for: it fails as on
# a full disk. The folder's path is of a length of its own, so it lies below /tmp.)
find_program(path_cp cp NO_CACHE REQUIRED)
execute_process(COMMAND mktemp -d /tmp/kavelto-XXXXXX OUTPUT_VARIABLE short OUTPUT_STRIP_TRAILING_WHITESPACE)
string(LENGTH "${short}" length)
math(EXPR length "50 - ${length}")
string(REPEAT "o" ${length} name)
set(full "${short}/${name}")  # 51 characters
file(WRITE ${full}/Clienti.pro "the workshop's customers")
file(WRITE ${work}/bin-full/cp "#!/bin/sh
[ \"$2\" = --preserve=mode,timestamps ] || exec '${path_cp}' \"$@\"
echo \"cp: error writing '$5\${4##*/}': No space left on device\" >&2
exit 1
")
file(CHMOD ${work}/bin-full/cp PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
set(prefix env "PATH=${work}/bin-full:$ENV{PATH}")
execute_process(COMMAND ${prefix} ${CMAKE_COMMAND} "-DSRC=${work}/data" "-DDST=${full}"
                        -P ${scripts}/install_data.cmake ERROR_VARIABLE laid_out)
if(NOT laid_out MATCHES "No\n +space|space\n +left|left\n +on|on\n +device")
  message(FATAL_ERROR "the full disk's cause is not broken over two lines here:\n${laid_out}")
endif()
install_fails(${full} "Impossibile copiare i file iniziali nella cartella del programma ${full}."
              "Causa: il disco è pieno.")
unset(prefix)
execute_process(COMMAND rm -rf -- ${short})

# A program folder that exists with no archive and no settings file in it is
# new: an administrator's empty folder (`mkdir /srv/officina`, its parent not
# writable by the workshop), or one a run of an earlier installer put the
# program and the shipped files into without the earlier archives. It gets them,
# the workshop's own password file over the shipped one; nothing is made beside
# it. One with a settings file is the workshop's: nothing is copied into it.
set(earlier_files "Clienti.pro|${archive}" "Clienti.pro.jrn|a pending journal" "Kavelto.ini|settings"
                  "2025.lav|work cards of 2025" "2026.sca|schedule of 2026" "Clienti.xls|an export"
                  "unins000.dll|the workshop's own password" "Documenti_Allegati/a.pdf|an attachment")
foreach(row "empty|-" "installed|kavelto=old program;unins000.dll=shipped password file;Avviso.mp3=shipped sound"
            "attachments folder made|Documenti_Allegati/"
            "settings|Dorvessa.ini=the workshop's settings")
  string(REPLACE "|" ";" parts "${row}")
  list(GET parts 0 what)
  set(dst ${work}/srv/${what})
  file(MAKE_DIRECTORY ${dst})
  list(SUBLIST parts 1 -1 held)
  foreach(item ${held})
    if(item MATCHES "/$")
      file(MAKE_DIRECTORY ${dst}/${item})
    elseif(NOT item STREQUAL "-")
      string(REPLACE "=" ";" pair "${item}")
      list(GET pair 0 name)
      list(GET pair 1 text)
      file(WRITE ${dst}/${name} "${text}")
    endif()
  endforeach()
  install_into_from(${work}/old/build ${dst})
  expect(${dst}/kavelto "new program")
  if(what STREQUAL "settings")
    expect(${dst}/Dorvessa.ini "the workshop's settings")
    expect(${dst}/unins000.dll "shipped password file")
    if(EXISTS ${dst}/Clienti.pro OR EXISTS ${dst}/Kavelto.ini)
      message(FATAL_ERROR "the earlier archives were copied into the workshop's folder with its settings")
    endif()
  else()
    foreach(pair ${earlier_files})
      string(REPLACE "|" ";" parts "${pair}")
      list(GET parts 0 name)
      list(GET parts 1 want)
      expect(${dst}/${name} "${want}")
      expect(${work}/old/build/${name} "${want}")
    endforeach()
    expect(${dst}/Avviso.mp3 "shipped sound")
  endif()
  file(GLOB left ${dst}/.*)
  if(left)
    message(FATAL_ERROR "the copy into an existing folder (${what}) left ${left}")
  endif()
endforeach()
file(GLOB beside RELATIVE ${work}/srv ${work}/srv/*)
if(NOT beside STREQUAL "attachments folder made;empty;installed;settings")
  message(FATAL_ERROR "the copy into an existing folder made something beside it: ${beside}")
endif()

# A copy into an existing folder that fails is removed whole: the folder is
# left as it was, so that the next run, the fault gone, copies again. It fails
# half way (a file size limit, as a full disk would), or before it starts, on
# something standing where a file or folder of the copy, or a program file,
# should go; the cause is told in Italian, and what stands in the way is named.
file(MAKE_DIRECTORY ${work}/srv/cut)
set(prefix bash -c "trap '' XFSZ\nulimit -f 4\nexec \"$@\"" limited)
install_fails(${work}/srv/cut "Impossibile copiare nella cartella del programma ${work}/srv/cut gli archivi"
              "La cartella del programma è rimasta come era" "il prossimo avvio ripete la copia"
              "Causa: un file ha superato la dimensione massima che questo utente può scrivere: il limite impostato con ulimit -f, ora di 4 blocchi da 1024 byte. Togliere il limite (nel terminale: ulimit -f unlimited, poi avviare di nuovo da quel terminale); se lo fissa l'amministratore (in /etc/security/limits.conf), chiedergli di toglierlo.")
expect_unsaid("${err}" "a copy over the file size limit" "disco")
unset(prefix)
listing(${work}/srv/cut left)
if(left)
  message(FATAL_ERROR "a failed copy into an existing folder left ${left}")
endif()
foreach(row "Documenti_Allegati|file|al posto della cartella ${work}/srv/cut/Documenti_Allegati c'è un file"
            "Clienti.xls|folder|al posto del file ${work}/srv/cut/Clienti.xls c'è una cartella"
            "Documenti_Allegati|full folder|la cartella ${work}/srv/cut/Documenti_Allegati contiene già dei file"
            "kavelto|folder|al posto del file ${work}/srv/cut/kavelto c'è una cartella")
  string(REPLACE "|" ";" parts "${row}")
  list(GET parts 0 name)
  list(GET parts 1 kind)
  list(GET parts 2 cause)
  if(kind STREQUAL "file")
    file(WRITE ${work}/srv/cut/${name} "in the way")
  elseif(kind STREQUAL "folder")
    file(MAKE_DIRECTORY ${work}/srv/cut/${name})
  else()
    file(WRITE ${work}/srv/cut/${name}/b.pdf "another attachment")
  endif()
  listing(${work}/srv/cut before)
  install_fails(${work}/srv/cut "Impossibile copiare nella cartella del programma ${work}/srv/cut gli archivi"
                "La cartella del programma è rimasta come era" "Spostare altrove ${work}/srv/cut/${name}"
                "Causa: ${cause}.")
  listing(${work}/srv/cut after)
  if(NOT before STREQUAL after)
    message(FATAL_ERROR "a refused copy (${kind}) changed the folder:\nbefore: ${before}\nafter: ${after}")
  endif()
  file(REMOVE_RECURSE ${work}/srv/cut/${name})
endforeach()
install_into_from(${work}/old/build ${work}/srv/cut)
expect(${work}/srv/cut/Clienti.pro "${archive}")
expect(${work}/srv/cut/Documenti_Allegati/a.pdf "an attachment")

# A run cut off (the computer switched off) while it copied into an existing
# folder left its part copy: the next run copies again. One cut off while it
# moved the whole copy in left the rest of it: the next run ends the move, the
# files already moved in (here an archive) notwithstanding.
file(WRITE ${work}/srv/copying/.archivi.copia/Clienti.pro "half a copy")
file(WRITE ${work}/srv/moving/Clienti.pro "${archive}")
file(WRITE ${work}/srv/moving/.archivi.pronti/Kavelto.ini "settings")
file(WRITE ${work}/srv/moving/.archivi.pronti/Documenti_Allegati/a.pdf "an attachment")
foreach(what copying moving)
  install_into_from(${work}/old/build ${work}/srv/${what})
  expect(${work}/srv/${what}/Clienti.pro "${archive}")
  expect(${work}/srv/${what}/Kavelto.ini "settings")
  expect(${work}/srv/${what}/Documenti_Allegati/a.pdf "an attachment")
  file(GLOB left ${work}/srv/${what}/.*)
  if(left)
    message(FATAL_ERROR "a cut-off copy into an existing folder (${what}) left ${left}")
  endif()
endforeach()

# What a user who is not root cannot try is said, and the check is listed among
# the skipped tests with it (the rest of it has passed).
if(not_tried)
  list(JOIN not_tried "; " not_tried)
  message("Skipped: not root: ${not_tried}.")
endif()
