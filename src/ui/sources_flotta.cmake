list(APPEND KAVELTO_UI_SOURCES
  ${KAVELTO_DIR}/text_rules.cpp
)
