list(APPEND KAVELTO_CORE_SOURCES
  ${KAVELTO_DIR}/checks.cpp
  ${KAVELTO_DIR}/settings_files.cpp
  ${KAVELTO_DIR}/attachments.cpp
)
list(APPEND KAVELTO_UI_SOURCES
  ${KAVELTO_DIR}/dialog_support.cpp
  ${KAVELTO_DIR}/check_dialog.cpp
  ${KAVELTO_DIR}/codfisc.cpp
  ${KAVELTO_DIR}/partitaiva.cpp
  ${KAVELTO_DIR}/carta.cpp
  ${KAVELTO_DIR}/iban.cpp
  ${KAVELTO_DIR}/aliquoteiva.cpp
  ${KAVELTO_DIR}/numerazionedoc.cpp
  ${KAVELTO_DIR}/logo_image.cpp
  ${KAVELTO_DIR}/logo.cpp
  ${KAVELTO_DIR}/calendario.cpp
  ${KAVELTO_DIR}/allegacartella.cpp
)
