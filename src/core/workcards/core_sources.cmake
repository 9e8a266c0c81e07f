list(APPEND KAVELTO_CORE_SOURCES
  ${KAVELTO_DIR}/lavoro_record.cpp
  ${KAVELTO_DIR}/lavoro_rules.cpp
  ${KAVELTO_DIR}/importa_articolo.cpp
  ${KAVELTO_DIR}/lavoro_lists.cpp
  ${KAVELTO_DIR}/lavoro_stampa.cpp
)

list(APPEND KAVELTO_CORE_RESOURCES
  ${KAVELTO_DIR}/core_workcards_help.qrc
)
