list(APPEND KAVELTO_INSTALL_SOURCES
  ${KAVELTO_DIR}/sys.cpp
  ${KAVELTO_DIR}/words.cpp
  ${KAVELTO_DIR}/folder_entries.cpp
  ${KAVELTO_DIR}/folder_check.cpp
  ${KAVELTO_DIR}/folder_lock.cpp
  ${KAVELTO_DIR}/installer.cpp
)
