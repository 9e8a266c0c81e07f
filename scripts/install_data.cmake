# Copies every file of SRC into DST unless DST already has a file of that name.
# With ALSO, a program folder whose new files DST gathers before they are moved
# into it, a file that ALSO has is not copied either.
#
# The folders are taken as they are, whatever their names hold: find lists SRC
# from the folder itself, never read as a file pattern (the brackets, "*" and "?"
# of a folder's name would make file(GLOB) find other folders, or none), and the
# files are given to mkdir and cp each as an argument of its own (CMake's own
# path commands read a backslash as a separator). A path that ends in a blank is
# given between single quotes (-DDST='/srv/officina '), which cmake takes off:
# it drops the blanks that end a -D value otherwise.
foreach(var SRC DST)
  if(NOT DEFINED ${var} OR "${${var}}" STREQUAL "")
    message(FATAL_ERROR "install_data.cmake: ${var} non indicato")
  endif()
endforeach()

# The files below SRC, each followed by "//", which no path below a folder holds.
execute_process(COMMAND find -H "${SRC}" -mindepth 1 ! -type d -printf "%P//"
                RESULT_VARIABLE rc OUTPUT_VARIABLE items ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${err}")
endif()
while(NOT items STREQUAL "")
  string(FIND "${items}" "//" end)
  string(SUBSTRING "${items}" 0 ${end} item)
  math(EXPR end "${end} + 2")
  string(SUBSTRING "${items}" ${end} -1 items)
  if(EXISTS "${DST}/${item}" OR IS_SYMLINK "${DST}/${item}")
    continue()
  endif()
  if(DEFINED ALSO AND NOT ALSO STREQUAL "")
    if(EXISTS "${ALSO}/${item}" OR IS_SYMLINK "${ALSO}/${item}")
      continue()
    endif()
  endif()
  set(dir "${DST}")
  if(item MATCHES "^(.*)/[^/]*$")
    string(APPEND dir "/${CMAKE_MATCH_1}")
  endif()
  execute_process(COMMAND mkdir -p -- "${dir}" RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(rc EQUAL 0)
    # cp keeps the file's permissions and dates, as CMake's own copy does.
    execute_process(COMMAND cp -P --preserve=mode,timestamps -- "${SRC}/${item}" "${dir}/"
                    RESULT_VARIABLE rc ERROR_VARIABLE err)
  endif()
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${err}")
  endif()
endwhile()
