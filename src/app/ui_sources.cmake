list(APPEND KAVELTO_UI_SOURCES
  ${KAVELTO_DIR}/password.cpp
  ${KAVELTO_DIR}/cambiapassword.cpp
  ${KAVELTO_DIR}/avvio.cpp
  ${KAVELTO_DIR}/startup.cpp
  ${KAVELTO_DIR}/display_check.cpp
  ${KAVELTO_DIR}/targets.cpp
  ${KAVELTO_DIR}/help_texts.cpp
  ${KAVELTO_DIR}/manual.cpp
  ${KAVELTO_DIR}/menu_form.cpp
  ${KAVELTO_DIR}/menupreventivi.cpp
  ${KAVELTO_DIR}/menufatturexml.cpp
)

list(APPEND KAVELTO_RESOURCES
  ${KAVELTO_DIR}/app_help.qrc
)
