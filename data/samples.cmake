# The sample letters: a letterhead, a serial letter for marked cards, and a serial letter
# with its data file. Copied unchanged (CP437 bytes) into TAVRIN_DATA_DIR.
foreach(sample BRIEFKPF.KPF SERIE.TXT RUNDBRF.TXT ADRESSEN.DAT)
  configure_file(${CMAKE_CURRENT_SOURCE_DIR}/samples/${sample} ${TAVRIN_DATA_DIR}/${sample} COPYONLY)
endforeach()
