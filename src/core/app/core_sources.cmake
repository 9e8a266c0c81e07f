list(APPEND KAVELTO_CORE_SOURCES
  ${KAVELTO_DIR}/crypt.cpp
  ${KAVELTO_DIR}/password_store.cpp
)
