list(APPEND KAVELTO_UI_SOURCES
  ${KAVELTO_DIR}/breve_form.cpp
  ${KAVELTO_DIR}/breve_dialogs.cpp
  ${KAVELTO_DIR}/shortdocs_targets.cpp
)
