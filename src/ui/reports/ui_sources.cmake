list(APPEND KAVELTO_UI_SOURCES
  ${KAVELTO_DIR}/page_model.cpp
  ${KAVELTO_DIR}/report_fonts.cpp
  ${KAVELTO_DIR}/report.cpp
  ${KAVELTO_DIR}/template_reading.cpp
  ${KAVELTO_DIR}/text_fitting.cpp
  ${KAVELTO_DIR}/page_composing.cpp
  ${KAVELTO_DIR}/report_output.cpp
  ${KAVELTO_DIR}/list_print.cpp
  ${KAVELTO_DIR}/card_print.cpp
  ${KAVELTO_DIR}/lines_page.cpp
  ${KAVELTO_DIR}/chart_print.cpp
)

list(APPEND KAVELTO_RESOURCES
  ${KAVELTO_DIR}/reports.qrc
)
