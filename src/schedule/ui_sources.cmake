list(APPEND KAVELTO_UI_SOURCES
  ${KAVELTO_DIR}/schedule_targets.cpp
  ${KAVELTO_DIR}/scadenzario.cpp
  ${KAVELTO_DIR}/trovascadenzario.cpp
  ${KAVELTO_DIR}/grigliascadenze.cpp
  ${KAVELTO_DIR}/confermati.cpp
)
