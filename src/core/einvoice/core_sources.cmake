list(APPEND KAVELTO_CORE_SOURCES
  ${KAVELTO_DIR}/fattura_record.cpp
  ${KAVELTO_DIR}/fattura_settings.cpp
  ${KAVELTO_DIR}/fattura_totals.cpp
  ${KAVELTO_DIR}/fattura_lists.cpp
  ${KAVELTO_DIR}/fattura_imports.cpp
  ${KAVELTO_DIR}/codes/code_tables.cpp
  ${KAVELTO_DIR}/codes/divise.cpp
  ${KAVELTO_DIR}/codes/paesi.cpp
  ${KAVELTO_DIR}/codes/province.cpp
)
