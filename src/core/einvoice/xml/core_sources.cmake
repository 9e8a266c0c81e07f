list(APPEND KAVELTO_CORE_SOURCES
  ${KAVELTO_DIR}/invoice_data.cpp
  ${KAVELTO_DIR}/xml_values.cpp
  ${KAVELTO_DIR}/vat_summary.cpp
  ${KAVELTO_DIR}/invoice_check.cpp
  ${KAVELTO_DIR}/invoice_xml.cpp
)
