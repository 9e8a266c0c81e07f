list(APPEND KAVELTO_UI_SOURCES
  ${KAVELTO_DIR}/messages.cpp
  ${KAVELTO_DIR}/modal.cpp
  ${KAVELTO_DIR}/file_dialogs.cpp
  ${KAVELTO_DIR}/shell.cpp
  ${KAVELTO_DIR}/wrapped_line_edit.cpp
  ${KAVELTO_DIR}/field_helpers.cpp
  ${KAVELTO_DIR}/forms.cpp
  ${KAVELTO_DIR}/gradient_widget.cpp
  ${KAVELTO_DIR}/record_binding.cpp
  ${KAVELTO_DIR}/card_navigator.cpp
  ${KAVELTO_DIR}/section_form.cpp
)
