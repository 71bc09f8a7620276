# foldwright_version_resource(INTERNAL_NAME DESCRIPTION OUTPUT): writes the version resource of
# the program INTERNAL_NAME.exe, which Windows shows as DESCRIPTION, to OUTPUT, for its resource
# script to include. The company and the copyright are LICENSE's, so that the two never disagree.
function(foldwright_version_resource internal_name file_description output)
    file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE FOLDWRIGHT_COPYRIGHT REGEX "^Copyright " LIMIT_COUNT 1)
    string(REGEX REPLACE "^Copyright \\(c\\) [0-9, -]+ " "" FOLDWRIGHT_AUTHORS "${FOLDWRIGHT_COPYRIGHT}")
    if(FOLDWRIGHT_AUTHORS STREQUAL FOLDWRIGHT_COPYRIGHT OR FOLDWRIGHT_AUTHORS STREQUAL "")
        message(FATAL_ERROR "LICENSE names no authors in \"Copyright (c) YEAR AUTHORS\"")
    endif()
    configure_file(${PROJECT_SOURCE_DIR}/cmake/VersionInfo.rc.in ${output} @ONLY)
endfunction()

# foldwright_program_icon(RC [ICO]): writes the program icon's resources, icon group 1, to the
# resource script RC, and the same images to the icon file ICO, from the drawn images and the
# scalable drawing in ui/icons. Each program's folder makes its own, from the same inputs.
function(foldwright_program_icon rc)
    find_package(Python3 3.9 REQUIRED COMPONENTS Interpreter)
    find_program(RSVG_CONVERT rsvg-convert REQUIRED)
    set(icons ${PROJECT_SOURCE_DIR}/ui/icons)
    set(script ${PROJECT_SOURCE_DIR}/ui/win32/IconResource.py)
    set(ico_option)
    if(ARGC GREATER 1)
        set(ico_option --ico ${ARGV1})
    endif()
    add_custom_command(OUTPUT ${rc} ${ARGV1}
        COMMAND Python3::Interpreter ${script} --xpm32 ${icons}/foldwright-32.xpm
                --xpm16 ${icons}/foldwright-16.xpm --drawing ${icons}/foldwright.svg
                --rsvg-convert ${RSVG_CONVERT} --rc ${rc} ${ico_option}
        DEPENDS ${script} ${icons}/foldwright-32.xpm ${icons}/foldwright-16.xpm
                ${icons}/foldwright.svg
        COMMENT "Program icon resources from the drawn images and the drawing"
        VERBATIM)
endfunction()
