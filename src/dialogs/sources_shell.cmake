list(APPEND KAVELTO_UI_SOURCES
  ${KAVELTO_DIR}/misc.cpp
  ${KAVELTO_DIR}/link_dialog.cpp
  ${KAVELTO_DIR}/guida.cpp
  ${KAVELTO_DIR}/info.cpp
  ${KAVELTO_DIR}/splash.cpp
)
