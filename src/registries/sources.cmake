list(APPEND KAVELTO_CORE_SOURCES
  ${KAVELTO_DIR}/clienti_record.cpp
)
list(APPEND KAVELTO_UI_SOURCES
  ${KAVELTO_DIR}/registries_targets.cpp
)
