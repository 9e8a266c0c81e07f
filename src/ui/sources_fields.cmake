# Shared rules of entry fields that hold amounts.
list(APPEND KAVELTO_UI_SOURCES
  ${KAVELTO_DIR}/amount_field.cpp
)
