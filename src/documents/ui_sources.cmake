list(APPEND KAVELTO_UI_SOURCES
  ${KAVELTO_DIR}/documento_form.cpp
  ${KAVELTO_DIR}/ddt.cpp
  ${KAVELTO_DIR}/preventivi.cpp
  ${KAVELTO_DIR}/documents_targets.cpp
  ${KAVELTO_DIR}/trovadocumento.cpp
)
