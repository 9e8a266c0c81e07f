# The customer registry: card form, search and picker, re-contact list, export.
list(APPEND KAVELTO_CORE_SOURCES
  ${KAVELTO_DIR}/clienti_views.cpp
)
list(APPEND KAVELTO_UI_SOURCES
  ${KAVELTO_DIR}/clienti.cpp
  ${KAVELTO_DIR}/trovaclienti.cpp
  ${KAVELTO_DIR}/ricontatta.cpp
  ${KAVELTO_DIR}/expclienti.cpp
)
