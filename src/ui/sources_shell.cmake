list(APPEND KAVELTO_UI_SOURCES
  ${KAVELTO_DIR}/artwork.cpp
  ${KAVELTO_DIR}/picture_button.cpp
  ${KAVELTO_DIR}/link_label.cpp
  ${KAVELTO_DIR}/gradient_dialog.cpp
)
