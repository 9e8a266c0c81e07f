list(APPEND KAVELTO_CORE_SOURCES
  ${KAVELTO_DIR}/documento_record.cpp
  ${KAVELTO_DIR}/documento_rules.cpp
  ${KAVELTO_DIR}/documento_lists.cpp
  ${KAVELTO_DIR}/documento_totals.cpp
)
