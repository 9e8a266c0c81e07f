list(APPEND KAVELTO_CORE_SOURCES
  ${KAVELTO_DIR}/flotta_record.cpp
)
list(APPEND KAVELTO_UI_SOURCES
  ${KAVELTO_DIR}/registry_card_form.cpp
  ${KAVELTO_DIR}/flotta.cpp
  ${KAVELTO_DIR}/trovaflotta.cpp
  ${KAVELTO_DIR}/disponibili.cpp
  ${KAVELTO_DIR}/expflotta.cpp
)
