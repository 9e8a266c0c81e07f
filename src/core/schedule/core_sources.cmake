list(APPEND KAVELTO_CORE_SOURCES
  ${KAVELTO_DIR}/scadenza_record.cpp
  ${KAVELTO_DIR}/scadenza_rules.cpp
  ${KAVELTO_DIR}/scadenza_lists.cpp
)
