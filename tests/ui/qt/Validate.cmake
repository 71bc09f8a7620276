# Runs a desktop tool's validator on FILE; fails on anything it finds wrong.
cmake_minimum_required(VERSION 3.25)

if(NOT TOOL)
    message(FATAL_ERROR "${TOOL_NAME} is missing: run scripts/install-deps test")
endif()
execute_process(COMMAND "${TOOL}" ${ARGUMENTS} "${FILE}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${TOOL_NAME} found faults in ${FILE}")
endif()
