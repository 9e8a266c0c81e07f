list(APPEND KAVELTO_UI_SOURCES
  ${KAVELTO_DIR}/registries_targets.cpp
  ${KAVELTO_DIR}/clienti.cpp
  ${KAVELTO_DIR}/trovaclienti.cpp
  ${KAVELTO_DIR}/ricontatta.cpp
  ${KAVELTO_DIR}/expclienti.cpp
  ${KAVELTO_DIR}/registry_card_form.cpp
  ${KAVELTO_DIR}/registry_dialogs.cpp
  ${KAVELTO_DIR}/flotta.cpp
  ${KAVELTO_DIR}/trovaflotta.cpp
  ${KAVELTO_DIR}/disponibili.cpp
  ${KAVELTO_DIR}/expflotta.cpp
  ${KAVELTO_DIR}/fornitori.cpp
  ${KAVELTO_DIR}/trovafornitori.cpp
  ${KAVELTO_DIR}/ricontattafor.cpp
  ${KAVELTO_DIR}/expfornitori.cpp
  ${KAVELTO_DIR}/magazzino.cpp
  ${KAVELTO_DIR}/giacenza.cpp
  ${KAVELTO_DIR}/datipneumatici.cpp
  ${KAVELTO_DIR}/trovamagazzino.cpp
  ${KAVELTO_DIR}/expmagazzino.cpp
  ${KAVELTO_DIR}/sottoscorta.cpp
  ${KAVELTO_DIR}/attrezzature.cpp
  ${KAVELTO_DIR}/trovaattrezzature.cpp
  ${KAVELTO_DIR}/expattrezzature.cpp
  ${KAVELTO_DIR}/scadenze.cpp
  ${KAVELTO_DIR}/valoretotale.cpp
  ${KAVELTO_DIR}/menuriepilogo.cpp
  ${KAVELTO_DIR}/riepilogo.cpp
)

list(APPEND KAVELTO_RESOURCES
  ${KAVELTO_DIR}/registries_help.qrc
)
