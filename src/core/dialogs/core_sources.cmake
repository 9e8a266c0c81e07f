list(APPEND KAVELTO_CORE_SOURCES
  ${KAVELTO_DIR}/checks.cpp
  ${KAVELTO_DIR}/settings_files.cpp
  ${KAVELTO_DIR}/document_number.cpp
  ${KAVELTO_DIR}/attachments.cpp
)
