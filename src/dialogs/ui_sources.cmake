list(APPEND KAVELTO_UI_SOURCES
  ${KAVELTO_DIR}/dialog_support.cpp
  ${KAVELTO_DIR}/check_dialog.cpp
  ${KAVELTO_DIR}/codfisc.cpp
  ${KAVELTO_DIR}/partitaiva.cpp
  ${KAVELTO_DIR}/carta.cpp
  ${KAVELTO_DIR}/iban.cpp
  ${KAVELTO_DIR}/aliquoteiva.cpp
  ${KAVELTO_DIR}/start_number_dialog.cpp
  ${KAVELTO_DIR}/numerazionedoc.cpp
  ${KAVELTO_DIR}/numerazionexml.cpp
  ${KAVELTO_DIR}/logo_image.cpp
  ${KAVELTO_DIR}/logo.cpp
  ${KAVELTO_DIR}/print_dialog.cpp
  ${KAVELTO_DIR}/print_command_dialog.cpp
  ${KAVELTO_DIR}/calendario.cpp
  ${KAVELTO_DIR}/codici.cpp
  ${KAVELTO_DIR}/esenzioni.cpp
  ${KAVELTO_DIR}/allegacartella.cpp
  ${KAVELTO_DIR}/misc.cpp
  ${KAVELTO_DIR}/link_dialog.cpp
  ${KAVELTO_DIR}/guida.cpp
  ${KAVELTO_DIR}/fatture_help.cpp
  ${KAVELTO_DIR}/info.cpp
  ${KAVELTO_DIR}/splash.cpp
)

list(APPEND KAVELTO_RESOURCES
  ${KAVELTO_DIR}/kavelto_fatture_help.qrc
)
