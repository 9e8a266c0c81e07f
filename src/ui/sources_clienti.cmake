# Search, list and export machinery shared by every archive, and entry-field rules.
list(APPEND KAVELTO_CORE_SOURCES
  ${KAVELTO_DIR}/list_text.cpp
  ${KAVELTO_DIR}/record_scan.cpp
  ${KAVELTO_DIR}/spreadsheet_document.cpp
)
list(APPEND KAVELTO_UI_SOURCES
  ${KAVELTO_DIR}/text_rules.cpp
  ${KAVELTO_DIR}/status_clear.cpp
  ${KAVELTO_DIR}/find_in_list.cpp
  ${KAVELTO_DIR}/search_dialog.cpp
  ${KAVELTO_DIR}/list_dialog.cpp
  ${KAVELTO_DIR}/spreadsheet_export.cpp
)
