# Renders the compressed manual page PAGE as man -l does, with every groff warning on, and fails
# on any warning or error, or when the page lacks one of its sections.
cmake_minimum_required(VERSION 3.25)

find_program(MAN man)
find_program(GROFF groff)
if(NOT MAN OR NOT GROFF)
    message(FATAL_ERROR "man or groff is missing: run scripts/install-deps test")
endif()

set(ENV{LC_ALL} C.UTF-8)
set(ENV{MANWIDTH} 80)
set(ENV{MAN_KEEP_STDERR} 1)
execute_process(COMMAND "${MAN}" --warnings=w -E UTF-8 -l -Tutf8 "${PAGE}"
                RESULT_VARIABLE result OUTPUT_VARIABLE rendered ERROR_VARIABLE warnings)
if(NOT result EQUAL 0 OR NOT warnings STREQUAL "")
    message(FATAL_ERROR "man -l ${PAGE} (${result}):\n${warnings}")
endif()
execute_process(COMMAND gzip -dc "${PAGE}" COMMAND "${GROFF}" -ww -man -Tutf8 -z
                RESULT_VARIABLE result ERROR_VARIABLE warnings)
if(NOT result EQUAL 0 OR NOT warnings STREQUAL "")
    message(FATAL_ERROR "groff -ww ${PAGE} (${result}):\n${warnings}")
endif()
# man -Tutf8 marks bold by overstriking; what is left after taking that out is the text.
string(ASCII 8 backspace)
string(REGEX REPLACE ".${backspace}" "" text "${rendered}")
foreach(section IN LISTS SECTIONS)
    string(FIND "${text}" "\n${section}\n" found)
    if(found EQUAL -1)
        message(FATAL_ERROR "${PAGE} has no section ${section}")
    endif()
endforeach()
