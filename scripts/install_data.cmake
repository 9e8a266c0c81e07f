# Copies every file of SRC into DST unless DST already has a file of that name.
file(GLOB_RECURSE items RELATIVE ${SRC} ${SRC}/*)
foreach(item ${items})
  if(NOT EXISTS ${DST}/${item})
    get_filename_component(dir ${DST}/${item} DIRECTORY)
    file(MAKE_DIRECTORY ${dir})
    file(COPY ${SRC}/${item} DESTINATION ${dir})
  endif()
endforeach()
