# Puts a built program into the workshop's program folder DST: the program files
# of BUILD (the program, its sound player, its manual) replace the older ones,
# and what a new installation ships (DATA) is copied only where DST lacks it.
# The archives and settings already in DST are never written, moved or removed.
#
#   cmake -DBUILD=build -DDATA=data -DDST=/home/officina/Kavelto -P install_program.cmake
#
# A relative DST is taken from the folder this command runs in. With
# -DCHECK_ONLY=ON the command only says whether DST can be the program folder
# (the run command asks before it spends minutes on the build).
#
# The program folder lies outside the source folder (the one holding this
# script's folder) and outside BUILD: their clean-up (`git clean -xdf`, `rm -rf
# build`) would delete the workshop's archives. Both are compared by their real
# paths, the links of the part of DST that exists resolved, so that a link
# reaching either is refused before the folder is made, not only once it exists.
#
# Earlier versions kept the archives in the build folder itself. When DST is
# new, the archives, settings, password file, logo, attachments and the files the
# program wrote there are copied into it first (copied, not moved: the build
# folder keeps its own). DST is new when it does not exist, and also when it
# exists with no archive and no settings file in it (a folder an administrator
# made for the workshop, or one the program was put into but never used): the
# files of the earlier version then replace those of the same name there (at most
# the shipped password file and logo, which data/ keeps).
#
# That copy is made whole or not at all. A new program folder is filled beside
# its place under a temporary name and renamed into place only once everything
# is in it. An existing one, whose parent may not be writable (/srv), gets the
# copy in a hidden folder of its own (.archivi.copia), renamed .archivi.pronti
# once whole; only then are its files moved in, each by a rename. A copy that
# fails half way (a full disk) is removed and leaves the program folder as it
# was: were part of it left, the next run would take it for the workshop's, add
# the shipped first-access password file and start the program on the few
# archives that got there, and the earlier ones would never be copied again. A
# run cut off while it moved the files in finds .archivi.pronti and ends the move.
#
# Failures are told in Italian, with their cause.
foreach(var BUILD DATA DST)
  if(NOT DEFINED ${var} OR "${${var}}" STREQUAL "")
    message(FATAL_ERROR "install_program.cmake: ${var} non indicato")
  endif()
endforeach()

get_filename_component(DST "${DST}" ABSOLUTE)
string(REGEX REPLACE "(.)/+$" "\\1" DST "${DST}")
get_filename_component(BUILD "${BUILD}" ABSOLUTE)
get_filename_component(sources "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)

# The tools' messages in one language, whose causes are then told in Italian.
set(ENV{LC_ALL} C.UTF-8)

# The real path of `path`, its links resolved as far as it exists: the part not
# made yet is taken as written below the real path of the part that exists.
function(real_path path out)
  execute_process(COMMAND realpath -m -- ${path} RESULT_VARIABLE rc OUTPUT_VARIABLE real ERROR_QUIET
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT rc EQUAL 0 OR real STREQUAL "")
    set(real ${path})  # a loop of links: the folder cannot be made there anyway
  endif()
  set(${out} ${real} PARENT_SCOPE)
endfunction()

# True in `out` when `path` is `folder` or lies inside it.
function(lies_in path folder out)
  string(FIND "${path}/" "${folder}/" at)
  if(at EQUAL 0)
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

# The archives and settings in `dir`, those that say that a workshop used the
# program there: the registries (.pro), the invoices (.sdi), the work cards and
# the schedule of each year (.lav, .sca), their journals (.jrn); settings (.ini).
# The build itself puts the shipped files beside the program, and the run
# command puts them into the program folder: they say nothing of the kind.
function(archives_in dir out)
  set(patterns "")
  foreach(kind *.pro *.sdi *.lav *.sca *.jrn *.ini)
    list(APPEND patterns ${dir}/${kind})
  endforeach()
  file(GLOB found LIST_DIRECTORIES false ${patterns})
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

real_path(${DST} dst_real)
real_path(${BUILD} build_real)
real_path(${sources} sources_real)

# The build folder holds no data: it is deleted and made again at will.
lies_in(${dst_real} ${build_real} inside)
if(inside)
  message(FATAL_ERROR "La cartella del programma ${DST} non può stare nella cartella di compilazione "
                      "${BUILD}: cancellando quella cartella si perderebbero gli archivi dell'officina. "
                      "Indicare un'altra cartella con KAVELTO_HOME.")
endif()

# Nor does the source folder: its clean-up deletes every file git does not know.
lies_in(${dst_real} ${sources_real} inside)
if(inside)
  if(dst_real STREQUAL sources_real)
    set(text "La cartella del programma ${DST} è la cartella dei sorgenti del programma")
  else()
    set(text "La cartella del programma ${DST} sta nella cartella dei sorgenti del programma ${sources}")
  endif()
  string(APPEND text ": la pulizia dei sorgenti (git clean -xdf) cancellerebbe gli archivi dell'officina. "
         "Indicare con KAVELTO_HOME una cartella fuori da ${sources}, per esempio KAVELTO_HOME=/srv/officina")
  if(NOT "$ENV{HOME}" STREQUAL "")
    real_path($ENV{HOME}/Kavelto home_real)
    lies_in(${home_real} ${sources_real} home_inside)
    lies_in(${home_real} ${build_real} home_in_build)
    if(NOT home_inside AND NOT home_in_build)
      string(APPEND text ", oppure non indicarla: la cartella del programma è allora $ENV{HOME}/Kavelto")
    endif()
  endif()
  string(APPEND text ".")
  archives_in(${DST} present)
  if(present)
    string(APPEND text " La cartella ${DST} contiene già archivi dell'officina: spostarla prima fuori da "
           "${sources}, poi indicarla con KAVELTO_HOME.")
  endif()
  message(FATAL_ERROR "${text}")
endif()

# A file standing in the folder's place, or in that of a folder of its path,
# stops its making (root too): it is named.
set(probe ${DST})
while(NOT EXISTS ${probe})
  get_filename_component(up ${probe} DIRECTORY)
  if(up STREQUAL probe)
    break()
  endif()
  set(probe ${up})
endwhile()
if(EXISTS ${probe} AND NOT IS_DIRECTORY ${probe})
  if(probe STREQUAL DST)
    set(place "al suo posto c'è un file")
  else()
    set(place "al posto della cartella ${probe} c'è un file")
  endif()
  message(FATAL_ERROR "Impossibile creare la cartella del programma ${DST}: ${place}. Spostare altrove quel "
                      "file oppure indicare un'altra cartella con KAVELTO_HOME.")
endif()

if(CHECK_ONLY)
  return()
endif()

if(NOT EXISTS ${BUILD}/kavelto)
  message(FATAL_ERROR "Programma non compilato: manca ${BUILD}/kavelto")
endif()

# The folder being filled by a copy; removed on failure.
set(stage "")

# What the tools say of a failure, told in Italian.
set(known_causes
    "No space left on device|il disco è pieno"
    "Disk quota exceeded|è esaurito lo spazio su disco concesso all'utente"
    "File too large|un file supera la dimensione massima consentita dal sistema"
    "SIGXFSZ|un file supera la dimensione massima consentita dal sistema"
    "Permission denied|permesso negato: l'utente non può scrivere o leggere una cartella o un file"
    "Operation not permitted|operazione non permessa dal sistema"
    "Read-only file system|il disco è in sola lettura"
    "Not a directory|al posto di una cartella c'è un file"
    "Is a directory|al posto di un file c'è una cartella"
    "Directory not empty|una cartella da sostituire non è vuota"
    "File exists|esiste già un file con lo stesso nome"
    "No such file or directory|un file o una cartella non esiste (un disco tolto?)"
    "Input/output error|errore di lettura o scrittura del disco"
    "Too many levels of symbolic links|i collegamenti del percorso rimandano l'uno all'altro senza fine"
    "File name too long|un nome di file o di cartella è troppo lungo")

function(fail text detail)
  if(NOT stage STREQUAL "")
    execute_process(COMMAND rm -rf -- ${stage} RESULT_VARIABLE ignored)
  endif()
  string(STRIP "${detail}" detail)
  if(NOT detail STREQUAL "")
    set(said "")
    foreach(pair ${known_causes})
      string(FIND "${pair}" "|" bar)
      string(SUBSTRING "${pair}" 0 ${bar} english)
      math(EXPR bar "${bar} + 1")
      string(SUBSTRING "${pair}" ${bar} -1 italian)
      string(FIND "${detail}" "${english}" at)
      if(at GREATER_EQUAL 0)
        list(APPEND said "${italian}")
      endif()
    endforeach()
    if(said)
      list(REMOVE_DUPLICATES said)
      list(JOIN said "; " said)
      set(text "${text}\nCausa: ${said}.")
    else()
      set(text "${text}\nCausa indicata dal sistema: ${detail}")
    endif()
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

# The earlier version's files in BUILD, into `out`: none without an archive or a
# settings file there.
function(earlier_files out)
  archives_in(${BUILD} earlier)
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
  endif()
  set(${out} "${earlier}" PARENT_SCOPE)
endfunction()

# Copies `files` into the empty folder `into`; on failure says `text` and ends.
# cp -a keeps each file's dates and permissions, and goes on past a file it
# cannot copy, saying which; any failure fails the whole copy.
function(copy_earlier files into text)
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo
                          "Kavelto: copia nella cartella ${DST} degli archivi trovati in ${BUILD}...")
  run("${text}" cp -a -- ${files} ${into}/)
endfunction()

string(CONCAT kept "gli archivi in ${BUILD} restano come sono e il prossimo avvio ripete la copia.")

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

  earlier_files(earlier)
  if(earlier)
    string(CONCAT text "Impossibile copiare nella nuova cartella del programma ${DST} gli archivi della "
           "versione precedente trovati in ${BUILD}. La cartella del programma non è stata creata, perché il "
           "programma non parta con una parte sola degli archivi: ${kept} Controllare che il disco non sia "
           "pieno, poi avviare di nuovo.")
    copy_earlier("${earlier}" ${stage} "${text}")
  endif()
else()
  set(copying ${DST}/.archivi.copia)
  set(ready ${DST}/.archivi.pronti)
  # What a copy cut off while it was being made left: the copy starts again.
  if(EXISTS ${copying} OR IS_SYMLINK ${copying})
    run("Impossibile eliminare la cartella ${copying}, rimasta da un'installazione interrotta."
        rm -rf -- ${copying})
  endif()
  archives_in(${DST} present)
  if(NOT present AND NOT EXISTS ${ready})
    earlier_files(earlier)
  else()
    set(earlier "")
  endif()
  if(earlier)
    string(CONCAT failed "Impossibile copiare nella cartella del programma ${DST} gli archivi della versione "
           "precedente trovati in ${BUILD}.")
    # What stands in the way of a file or folder of the copy stops it before it
    # starts: the folder stays as it is.
    foreach(item ${earlier})
      get_filename_component(name ${item} NAME)
      set(there ${DST}/${name})
      set(place "")
      if(IS_DIRECTORY ${item})
        if(IS_SYMLINK ${there} OR (EXISTS ${there} AND NOT IS_DIRECTORY ${there}))
          set(place "al posto della cartella ${there} c'è un file")
        elseif(IS_DIRECTORY ${there})
          file(GLOB inner LIST_DIRECTORIES true ${there}/*)
          if(inner)
            set(place "la cartella ${there} contiene già dei file")
          endif()
        endif()
      elseif(IS_DIRECTORY ${there} AND NOT IS_SYMLINK ${there})
        set(place "al posto del file ${there} c'è una cartella")
      endif()
      if(NOT place STREQUAL "")
        string(CONCAT text "${failed} La cartella del programma è rimasta come era; ${kept} Spostare altrove "
               "${there}, poi avviare di nuovo.\nCausa: ${place}.")
        fail("${text}" "")
      endif()
    endforeach()

    run("${failed} ${causes}" mkdir -- ${copying})
    set(stage ${copying})
    string(CONCAT text "${failed} La cartella del programma è rimasta come era, perché il programma non parta con "
           "una parte sola degli archivi: ${kept} Controllare che il disco non sia pieno, poi avviare di nuovo.")
    copy_earlier("${earlier}" ${copying} "${text}")
    file(RENAME ${copying} ${ready} RESULT renamed)
    if(NOT renamed EQUAL 0)
      fail("${text}" "${renamed}")
    endif()
    set(stage "")
  endif()
  # The whole copy goes in, each file or folder by a rename of its own.
  if(EXISTS ${ready})
    file(GLOB names LIST_DIRECTORIES true RELATIVE ${ready} ${ready}/*)
    foreach(name ${names})
      file(RENAME ${ready}/${name} ${DST}/${name} RESULT moved)
      if(NOT moved EQUAL 0)
        fail("Impossibile spostare ${name} nella cartella del programma ${DST} dalla copia degli archivi della "
             "versione precedente in ${ready}. Il prossimo avvio completa la copia." "${moved}")
      endif()
    endforeach()
    file(REMOVE_RECURSE ${ready})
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
