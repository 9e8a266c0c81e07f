# The drop-down whose value comes only from its list (work-card summary dates).
list(APPEND KAVELTO_UI_SOURCES
  ${KAVELTO_DIR}/list_only_combo.cpp
)
