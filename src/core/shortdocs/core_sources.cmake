list(APPEND KAVELTO_CORE_SOURCES
  ${KAVELTO_DIR}/breve_record.cpp
  ${KAVELTO_DIR}/breve_rules.cpp
  ${KAVELTO_DIR}/breve_totals.cpp
  ${KAVELTO_DIR}/breve_lists.cpp
  ${KAVELTO_DIR}/breve_report_texts.cpp
)
