list(APPEND KAVELTO_CORE_SOURCES
  ${KAVELTO_DIR}/lavoro_record.cpp
  ${KAVELTO_DIR}/lavoro_rules.cpp
  ${KAVELTO_DIR}/importa_articolo.cpp
)
list(APPEND KAVELTO_UI_SOURCES
  ${KAVELTO_DIR}/lavoro.cpp
  ${KAVELTO_DIR}/menulavoro.cpp
  ${KAVELTO_DIR}/importamagazzinodoc.cpp
  ${KAVELTO_DIR}/workcards_targets.cpp
)
