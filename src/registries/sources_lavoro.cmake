list(APPEND KAVELTO_CORE_SOURCES
  ${KAVELTO_DIR}/magazzino_record.cpp
)
