list(APPEND KAVELTO_UI_SOURCES
  ${KAVELTO_DIR}/lavoro.cpp
  ${KAVELTO_DIR}/menulavoro.cpp
  ${KAVELTO_DIR}/importamagazzinodoc.cpp
  ${KAVELTO_DIR}/workcards_targets.cpp
  ${KAVELTO_DIR}/trovalavoro.cpp
  ${KAVELTO_DIR}/dariconsegnare.cpp
  ${KAVELTO_DIR}/explavoro.cpp
  ${KAVELTO_DIR}/lavoro_print.cpp
  ${KAVELTO_DIR}/stampalav.cpp
  ${KAVELTO_DIR}/anteprimalav.cpp
  ${KAVELTO_DIR}/crea_pdf_lav.cpp
  ${KAVELTO_DIR}/stampadet.cpp
  ${KAVELTO_DIR}/menurieplavoro.cpp
  ${KAVELTO_DIR}/rieplavoro.cpp
)

list(APPEND KAVELTO_RESOURCES
  ${KAVELTO_DIR}/lavoro_reports.qrc
  ${KAVELTO_DIR}/workcards_help.qrc
)
