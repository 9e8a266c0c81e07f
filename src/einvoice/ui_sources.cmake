list(APPEND KAVELTO_UI_SOURCES
  ${KAVELTO_DIR}/fatturexml.cpp
  ${KAVELTO_DIR}/invoice_keys.cpp
  ${KAVELTO_DIR}/istruzioni.cpp
  ${KAVELTO_DIR}/einvoice_targets.cpp
  ${KAVELTO_DIR}/fatturexml_imports.cpp
  ${KAVELTO_DIR}/importalav.cpp
  ${KAVELTO_DIR}/importadocumento.cpp
  ${KAVELTO_DIR}/importamagazzino.cpp
  ${KAVELTO_DIR}/stampafat.cpp
  ${KAVELTO_DIR}/trovafatturexml.cpp
  ${KAVELTO_DIR}/sospese.cpp
  ${KAVELTO_DIR}/expfatturexml.cpp
  ${KAVELTO_DIR}/menuriepcosti.cpp
  ${KAVELTO_DIR}/riepcosti.cpp
  ${KAVELTO_DIR}/statistiche.cpp
)

list(APPEND KAVELTO_RESOURCES
  ${KAVELTO_DIR}/einvoice_reports.qrc
  ${KAVELTO_DIR}/einvoice_help.qrc
  ${KAVELTO_DIR}/einvoice_summary_help.qrc
)
