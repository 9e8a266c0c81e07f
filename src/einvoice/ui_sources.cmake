list(APPEND KAVELTO_UI_SOURCES
  ${KAVELTO_DIR}/fatturexml.cpp
  ${KAVELTO_DIR}/invoice_keys.cpp
  ${KAVELTO_DIR}/istruzioni.cpp
  ${KAVELTO_DIR}/einvoice_targets.cpp
  ${KAVELTO_DIR}/fatturexml_imports.cpp
  ${KAVELTO_DIR}/importalav.cpp
  ${KAVELTO_DIR}/importadocumento.cpp
  ${KAVELTO_DIR}/importamagazzino.cpp
)
