# Generates a small synthetic file and validates it against the AUTOSAR schema.
execute_process(COMMAND ${GEN} synthetic ${OUT} 0.1 RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "gen_arxml failed: ${rc}")
endif()
execute_process(COMMAND ${XMLLINT} --noout --schema ${XSD} ${OUT} RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "generated file does not validate:\n${err}")
endif()
