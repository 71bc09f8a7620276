# Starts PROGRAM, the window, in the ways that must end without a window: --help and --version
# print and succeed with no display at all; with no display the program says why and names
# foldwright-cli, status 1, not an abort; an option of its own that it does not know is
# refused, after Qt took its own options (a session manager's -session among them).
cmake_minimum_required(VERSION 3.25)

set(no_display ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY)

# run(NAME STATUS OUT_PATTERN ERR_PATTERN COMMAND...): the command must end with STATUS and its
# standard output and error match the patterns ("" matches only nothing).
function(run name status out_pattern err_pattern)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE out
                    ERROR_VARIABLE err TIMEOUT 60)
    if(NOT result STREQUAL "${status}")
        message(FATAL_ERROR "${name}: ended with \"${result}\", not ${status}\n${out}${err}")
    endif()
    foreach(stream out err)
        set(pattern "${${stream}_pattern}")
        if(pattern STREQUAL "" AND NOT "${${stream}}" STREQUAL "")
            message(FATAL_ERROR "${name}: wrote to standard ${stream}:\n${${stream}}")
        elseif(NOT pattern STREQUAL "" AND NOT "${${stream}}" MATCHES "${pattern}")
            message(FATAL_ERROR "${name}: standard ${stream} does not match ${pattern}:\n${${stream}}")
        endif()
    endforeach()
    message(STATUS "${name}: ${result}")
endfunction()

run("--help without a display" 0 "^Usage: foldwright \\[FILE\\]\n.*--version.*foldwright-cli" ""
    ${no_display} "${PROGRAM}" --help)
run("--help after a file and Qt's options" 0 "^Usage: foldwright" ""
    ${no_display} "${PROGRAM}" notes.txt -platform offscreen --help)
run("--version without a display" 0 "^Foldwright 1\\.00\n$" ""
    ${no_display} "${PROGRAM}" --version)
foreach(platform "" xcb wayland)
    run("no display, QT_QPA_PLATFORM=${platform}" 1 ""
        "foldwright: the window needs a display .*\nfoldwright-cli converts files without one\\.\n$"
        ${no_display} --unset=QT_QPA_PLATFORM QT_QPA_PLATFORM=${platform} "${PROGRAM}" notes.txt)
endforeach()
run("an unknown option" 2 ""
    "foldwright: unknown option \"--bogus\"\nTry 'foldwright --help' for more information\\.\n$"
    ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=${WORK_DIR}
    "${PROGRAM}" -platform offscreen -session 1a2b3c -style Fusion notes.txt --bogus)
