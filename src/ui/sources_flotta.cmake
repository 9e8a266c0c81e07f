list(APPEND KAVELTO_UI_SOURCES
  ${KAVELTO_DIR}/entry_rules.cpp
)
