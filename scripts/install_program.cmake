# Puts a built program into the workshop's program folder DST: the program files
# of BUILD (the program, its sound player, its manual) replace the older ones,
# and what a new installation ships (DATA) is copied only where DST lacks it.
# The archives and settings already in DST are never written, moved or removed.
#
#   cmake -DBUILD=build -DDATA=data -DDST=~/Kavelto -P install_program.cmake
#
# Earlier versions kept the archives in the build folder itself. When DST is made
# now, the archives, settings, password file, logo, attachments and the files the
# program wrote there are copied into it first (copied, not moved: the build
# folder keeps its own).
foreach(var BUILD DATA DST)
  if(NOT DEFINED ${var} OR "${${var}}" STREQUAL "")
    message(FATAL_ERROR "install_program.cmake: ${var} non indicato")
  endif()
endforeach()
if(NOT EXISTS ${BUILD}/kavelto)
  message(FATAL_ERROR "Programma non compilato: manca ${BUILD}/kavelto")
endif()

if(NOT EXISTS ${DST})
  file(MAKE_DIRECTORY ${DST})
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
    file(COPY ${earlier} DESTINATION ${DST})
  endif()
endif()

# Each program file goes in under a temporary name and is then renamed over the
# old one: a program still running keeps its old file, and a copy cut off half
# way leaves the old program in place.
foreach(name kavelto kavelto_sound.so Guida.pdf)
  if(NOT EXISTS ${BUILD}/${name})
    continue()
  endif()
  set(part ${DST}/.${name}.nuovo)
  file(REMOVE ${part})
  file(COPY_FILE ${BUILD}/${name} ${part} RESULT copied)
  if(NOT copied EQUAL 0)
    file(REMOVE ${part})
    message(FATAL_ERROR "Impossibile copiare ${name} nella cartella ${DST}: ${copied}")
  endif()
  if(name STREQUAL "kavelto")
    file(CHMOD ${part} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
         WORLD_READ WORLD_EXECUTE)
  endif()
  file(RENAME ${part} ${DST}/${name} RESULT renamed)
  if(NOT renamed EQUAL 0)
    file(REMOVE ${part})
    message(FATAL_ERROR "Impossibile sostituire ${name} nella cartella ${DST}: ${renamed}")
  endif()
endforeach()

execute_process(COMMAND ${CMAKE_COMMAND} -DSRC=${DATA} -DDST=${DST}
                        -P ${CMAKE_CURRENT_LIST_DIR}/install_data.cmake RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "Impossibile copiare i file iniziali nella cartella ${DST}")
endif()
