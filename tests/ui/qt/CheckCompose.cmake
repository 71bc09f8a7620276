# Runs appstreamcli compose, as software centres' catalogues are built, on the installed tree
# under ROOT (with PREFIX below it) and fails unless it takes the program in with an icon of
# 64 x 64 pixels or more.
cmake_minimum_required(VERSION 3.25)

find_program(APPSTREAMCLI appstreamcli)
if(NOT APPSTREAMCLI)
    message(FATAL_ERROR "appstreamcli is missing: run scripts/install-deps test")
endif()
set(output "${WORK_DIR}/compose")
file(REMOVE_RECURSE "${output}")
execute_process(COMMAND "${APPSTREAMCLI}" compose --no-net --no-color --print-report=full
                        --prefix=${PREFIX} --origin=foldwright --result-root=${output} ${ROOT}
                RESULT_VARIABLE result OUTPUT_VARIABLE report ERROR_VARIABLE report)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "appstreamcli compose refused the install:\n${report}")
endif()
file(GLOB_RECURSE catalogue "${output}/foldwright.xml.gz")
if(NOT catalogue)
    message(FATAL_ERROR "appstreamcli compose wrote no catalogue:\n${report}")
endif()
execute_process(COMMAND gzip -dc ${catalogue} OUTPUT_VARIABLE components)
foreach(part "<id>${APPLICATION_ID}</id>" "<icon type=\"cached\" width=\"64\" height=\"64\">"
             "<icon type=\"cached\" width=\"128\" height=\"128\">")
    string(FIND "${components}" "${part}" found)
    if(found EQUAL -1)
        message(FATAL_ERROR "the catalogue lacks ${part}:\n${components}")
    endif()
endforeach()
