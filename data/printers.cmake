# The delivered printer drivers: one NAME.PRN in TAVRIN_DATA_DIR per data/printers/NAME.txt.
file(GLOB printer_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/printers/*.txt)
set(printer_drivers)
foreach(source ${printer_sources})
  get_filename_component(model ${source} NAME_WE)
  list(APPEND printer_drivers ${TAVRIN_DATA_DIR}/${model}.PRN)
endforeach()
add_custom_command(
  OUTPUT ${printer_drivers}
  COMMAND make_printer_drivers ${TAVRIN_DATA_DIR} ${printer_sources}
  DEPENDS make_printer_drivers ${printer_sources}
  COMMENT "Writing the delivered printer drivers"
  VERBATIM)
add_custom_target(printer_drivers ALL DEPENDS ${printer_drivers})
