# Copies the manual made by the build into the program folder, unless that
# folder is the build folder itself. Unlike the shipped data files, the manual is
# the program's own: a newer one always replaces the old.
get_filename_component(src "${SRC}" REALPATH)
get_filename_component(dst "${DST}" REALPATH)
if(NOT src STREQUAL dst)
  file(COPY_FILE "${SRC}" "${DST}" ONLY_IF_DIFFERENT)
endif()
