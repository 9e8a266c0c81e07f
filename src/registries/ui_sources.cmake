list(APPEND KAVELTO_UI_SOURCES
  ${KAVELTO_DIR}/registries_targets.cpp
  ${KAVELTO_DIR}/clienti.cpp
  ${KAVELTO_DIR}/trovaclienti.cpp
  ${KAVELTO_DIR}/ricontatta.cpp
  ${KAVELTO_DIR}/expclienti.cpp
  ${KAVELTO_DIR}/registry_card_form.cpp
  ${KAVELTO_DIR}/flotta.cpp
  ${KAVELTO_DIR}/trovaflotta.cpp
  ${KAVELTO_DIR}/disponibili.cpp
  ${KAVELTO_DIR}/expflotta.cpp
)

list(APPEND KAVELTO_RESOURCES
  ${KAVELTO_DIR}/registries_help.qrc
)
