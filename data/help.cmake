# TAVRIN.HLP, the help viewer's file, written from the German help texts.
set(TAVRIN_HELP_SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/help/tavrin_help.txt)
add_custom_command(
  OUTPUT ${TAVRIN_DATA_DIR}/TAVRIN.HLP
  COMMAND make_help_file ${TAVRIN_HELP_SOURCE} ${TAVRIN_DATA_DIR}/TAVRIN.HLP
  DEPENDS make_help_file ${TAVRIN_HELP_SOURCE}
  COMMENT "Hilfedatei TAVRIN.HLP"
  VERBATIM)
add_custom_target(help_file ALL DEPENDS ${TAVRIN_DATA_DIR}/TAVRIN.HLP)
