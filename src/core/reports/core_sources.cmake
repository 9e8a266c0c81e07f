list(APPEND KAVELTO_CORE_SOURCES
  ${KAVELTO_DIR}/pdf_info.cpp
  ${KAVELTO_DIR}/print_file_name.cpp
  ${KAVELTO_DIR}/print_footer.cpp
  ${KAVELTO_DIR}/printed_text.cpp
)
