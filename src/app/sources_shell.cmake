list(APPEND KAVELTO_UI_SOURCES
  ${KAVELTO_DIR}/help_texts.cpp
  ${KAVELTO_DIR}/menupreventivi.cpp
)
list(APPEND KAVELTO_RESOURCES
  ${KAVELTO_DIR}/kavelto_help.qrc
)
