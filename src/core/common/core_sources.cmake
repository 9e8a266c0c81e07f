list(APPEND KAVELTO_CORE_SOURCES
  ${KAVELTO_DIR}/cp1252.cpp
  ${KAVELTO_DIR}/fixed_field.cpp
  ${KAVELTO_DIR}/record_layout.cpp
  ${KAVELTO_DIR}/record_file.cpp
  ${KAVELTO_DIR}/archive.cpp
  ${KAVELTO_DIR}/ini_file.cpp
  ${KAVELTO_DIR}/save_file.cpp
  ${KAVELTO_DIR}/numbers.cpp
  ${KAVELTO_DIR}/text.cpp
  ${KAVELTO_DIR}/clock.cpp
  ${KAVELTO_DIR}/program_folder.cpp
  ${KAVELTO_DIR}/list_text.cpp
  ${KAVELTO_DIR}/record_scan.cpp
  ${KAVELTO_DIR}/record_list.cpp
  ${KAVELTO_DIR}/spreadsheet_document.cpp
  ${KAVELTO_DIR}/help_page.cpp
)
