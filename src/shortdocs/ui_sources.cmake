list(APPEND KAVELTO_UI_SOURCES
  ${KAVELTO_DIR}/breve_form.cpp
  ${KAVELTO_DIR}/breve_dialogs.cpp
  ${KAVELTO_DIR}/stampa_pb.cpp
  ${KAVELTO_DIR}/importamagazzino_pb.cpp
  ${KAVELTO_DIR}/shortdocs_targets.cpp
  ${KAVELTO_DIR}/trovabreve.cpp
  ${KAVELTO_DIR}/sospesibreve.cpp
  ${KAVELTO_DIR}/expbreve.cpp
)

list(APPEND KAVELTO_RESOURCES
  ${KAVELTO_DIR}/shortdocs_help.qrc
)

list(APPEND KAVELTO_RESOURCES
  ${KAVELTO_DIR}/shortdocs_reports.qrc
)
