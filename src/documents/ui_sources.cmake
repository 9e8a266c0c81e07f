list(APPEND KAVELTO_UI_SOURCES
  ${KAVELTO_DIR}/documento_form.cpp
  ${KAVELTO_DIR}/ddt.cpp
  ${KAVELTO_DIR}/preventivi.cpp
  ${KAVELTO_DIR}/documents_targets.cpp
  ${KAVELTO_DIR}/trovadocumento.cpp
  ${KAVELTO_DIR}/expdocumento.cpp
  ${KAVELTO_DIR}/importamagazzinodocumento.cpp
  ${KAVELTO_DIR}/stampadocumento.cpp
)

list(APPEND KAVELTO_RESOURCES
  ${KAVELTO_DIR}/documents_help.qrc
  ${KAVELTO_DIR}/documents_reports.qrc
)
