# Puts a built program into the workshop's program folder DST: the program files
# of BUILD (the program, its sound player, its manual) replace the older ones,
# and what a new installation ships (DATA) is copied only where DST lacks it.
# The archives and settings already in DST are never written, moved or removed.
#
#   cmake -DBUILD=build -DDATA=data -DDST=/home/officina/Kavelto -P install_program.cmake
#
# A relative DST is taken from the folder this command runs in.
#
# Earlier versions kept the archives in the build folder itself. When DST is made
# now, the archives, settings, password file, logo, attachments and the files the
# program wrote there are copied into it first (copied, not moved: the build
# folder keeps its own).
#
# A new program folder is made whole or not at all: it is filled beside its place
# under a temporary name and renamed into place only once everything is in it. A
# copy that fails half way (a full disk) then leaves no program folder behind:
# were one left, the next run would take it for the workshop's, add the shipped
# first-access password file and start the program on the few archives that got
# there, and the earlier ones would never be copied again.
#
# Failures are told in Italian, each with the system's own words after it.
foreach(var BUILD DATA DST)
  if(NOT DEFINED ${var} OR "${${var}}" STREQUAL "")
    message(FATAL_ERROR "install_program.cmake: ${var} non indicato")
  endif()
endforeach()
if(NOT EXISTS ${BUILD}/kavelto)
  message(FATAL_ERROR "Programma non compilato: manca ${BUILD}/kavelto")
endif()

get_filename_component(DST "${DST}" ABSOLUTE)
string(REGEX REPLACE "(.)/+$" "\\1" DST "${DST}")

# The build folder holds no data: it is deleted and made again at will.
get_filename_component(build_real "${BUILD}" REALPATH)
get_filename_component(dst_real "${DST}" REALPATH)
string(FIND "${dst_real}/" "${build_real}/" inside)
if(inside EQUAL 0)
  message(FATAL_ERROR "La cartella del programma ${DST} non può stare nella cartella di compilazione "
                      "${BUILD}: cancellando quella cartella si perderebbero gli archivi dell'officina. "
                      "Indicare un'altra cartella con KAVELTO_HOME.")
endif()

# The folder being filled when the program folder is new; removed on failure.
set(stage "")

function(fail text detail)
  if(NOT stage STREQUAL "")
    execute_process(COMMAND rm -rf -- ${stage} RESULT_VARIABLE ignored)
  endif()
  string(STRIP "${detail}" detail)
  if(NOT detail STREQUAL "")
    set(text "${text}\nCausa indicata dal sistema: ${detail}")
  endif()
  message(FATAL_ERROR "${text}")
endfunction()

# Runs a command; on failure says `text` and ends.
function(run text)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    if("${err}${out}" STREQUAL "")
      set(err "${rc}")  # a program ended by a signal says nothing: its end is named
    endif()
    fail("${text}" "${err}${out}")
  endif()
endfunction()

set(causes "Controllare che la cartella che la contiene esista e sia scrivibile e che il disco non sia pieno.")

set(target ${DST})
if(NOT EXISTS ${DST})
  get_filename_component(parent ${DST} DIRECTORY)
  get_filename_component(name ${DST} NAME)
  run("Impossibile creare la cartella del programma ${DST}. ${causes}" mkdir -p -- ${parent})
  # A folder left by a run that was cut off (the computer switched off) is no
  # program folder: it goes, and the copy starts again.
  run("Impossibile eliminare la cartella ${parent}/.${name}.nuova, rimasta da un'installazione interrotta."
      rm -rf -- ${parent}/.${name}.nuova)
  run("Impossibile creare la cartella del programma ${DST}. ${causes}" mkdir -- ${parent}/.${name}.nuova)
  set(stage ${parent}/.${name}.nuova)
  set(target ${stage})

  # The build itself puts the shipped files beside the program: only archives or
  # settings say that a workshop used the program there.
  # Archives: the registries (.pro), the invoices (.sdi), the work cards and the
  # schedule of each year (.lav, .sca), their journals (.jrn); settings (.ini).
  file(GLOB earlier LIST_DIRECTORIES false ${BUILD}/*.pro ${BUILD}/*.sdi ${BUILD}/*.lav ${BUILD}/*.sca
       ${BUILD}/*.jrn ${BUILD}/*.ini)
  if(earlier)
    # With them: the password file, the logo, and what the program wrote there by
    # default (spreadsheet exports, PDF files, invoice files).
    file(GLOB own LIST_DIRECTORIES false ${BUILD}/Logo.bmp ${BUILD}/unins000.dll ${BUILD}/*.xls ${BUILD}/*.pdf
         ${BUILD}/*.xml)
    list(REMOVE_ITEM own ${BUILD}/Guida.pdf)
    list(APPEND earlier ${own})
    if(EXISTS ${BUILD}/Documenti_Allegati)
      list(APPEND earlier ${BUILD}/Documenti_Allegati)
    endif()
    message(STATUS "Copia nella cartella ${DST} degli archivi trovati in ${BUILD}")
    # cp -a keeps each file's dates and permissions, and goes on past a file it
    # cannot copy, saying which; any failure fails the whole copy.
    string(CONCAT text "Impossibile copiare nella nuova cartella del programma ${DST} gli archivi della "
           "versione precedente trovati in ${BUILD}. La cartella del programma non è stata creata, perché il "
           "programma non parta con una parte sola degli archivi: gli archivi in ${BUILD} restano come sono e "
           "il prossimo avvio ripete la copia. Controllare che il disco non sia pieno, poi avviare di nuovo.")
    run("${text}" cp -a -- ${earlier} ${stage}/)
  endif()
endif()

# Each program file goes in under a temporary name and is then renamed over the
# old one: a program still running keeps its old file, and a copy cut off half
# way leaves the old program in place.
foreach(name kavelto kavelto_sound.so Guida.pdf)
  if(NOT EXISTS ${BUILD}/${name})
    continue()
  endif()
  set(part ${target}/.${name}.nuovo)
  file(REMOVE ${part})
  file(COPY_FILE ${BUILD}/${name} ${part} RESULT copied)
  if(NOT copied EQUAL 0)
    file(REMOVE ${part})
    fail("Impossibile copiare ${name} nella cartella del programma ${DST}. ${causes}" "${copied}")
  endif()
  if(name STREQUAL "kavelto")
    file(CHMOD ${part} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
         WORLD_READ WORLD_EXECUTE)
  endif()
  file(RENAME ${part} ${target}/${name} RESULT renamed)
  if(NOT renamed EQUAL 0)
    file(REMOVE ${part})
    fail("Impossibile sostituire ${name} nella cartella del programma ${DST}." "${renamed}")
  endif()
endforeach()

run("Impossibile copiare i file iniziali nella cartella del programma ${DST}. ${causes}"
    ${CMAKE_COMMAND} -DSRC=${DATA} -DDST=${target} -P ${CMAKE_CURRENT_LIST_DIR}/install_data.cmake)

if(NOT stage STREQUAL "")
  # A folder made meanwhile with something in it is never replaced (the rename
  # fails); an empty one is.
  file(RENAME ${stage} ${DST} RESULT renamed)
  if(NOT renamed EQUAL 0)
    fail("Impossibile creare la cartella del programma ${DST}. ${causes}" "${renamed}")
  endif()
endif()
