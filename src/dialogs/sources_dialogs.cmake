list(APPEND KAVELTO_CORE_SOURCES
  ${KAVELTO_DIR}/checks.cpp
)
list(APPEND KAVELTO_UI_SOURCES
  ${KAVELTO_DIR}/dialog_support.cpp
  ${KAVELTO_DIR}/check_dialog.cpp
  ${KAVELTO_DIR}/codfisc.cpp
  ${KAVELTO_DIR}/partitaiva.cpp
  ${KAVELTO_DIR}/carta.cpp
  ${KAVELTO_DIR}/iban.cpp
)
