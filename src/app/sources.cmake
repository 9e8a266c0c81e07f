list(APPEND KAVELTO_CORE_SOURCES
  ${KAVELTO_DIR}/crypt.cpp
  ${KAVELTO_DIR}/password_store.cpp
)
list(APPEND KAVELTO_UI_SOURCES
  ${KAVELTO_DIR}/password.cpp
  ${KAVELTO_DIR}/cambiapassword.cpp
  ${KAVELTO_DIR}/avvio.cpp
  ${KAVELTO_DIR}/startup.cpp
  ${KAVELTO_DIR}/targets.cpp
)
