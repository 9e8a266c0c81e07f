list(APPEND KAVELTO_CORE_SOURCES
  ${KAVELTO_DIR}/clienti_record.cpp
  ${KAVELTO_DIR}/clienti_views.cpp
  ${KAVELTO_DIR}/flotta_record.cpp
  ${KAVELTO_DIR}/magazzino_record.cpp
  ${KAVELTO_DIR}/magazzino_prices.cpp
  ${KAVELTO_DIR}/magazzino_views.cpp
  ${KAVELTO_DIR}/fornitori_record.cpp
  ${KAVELTO_DIR}/attrezzature_record.cpp
)
