# Makes foldwright-cli(1) from its template and from what the built program says, so that the
# page's synopsis, options, exit statuses and copyright are the program's own --help and
# --version and cannot drift from them:
#   cmake -DPROGRAM=... -DTEMPLATE=... -DOUTPUT=... -DFOLDWRIGHT_DISPLAY_VERSION=... -P this
# The template's @SYNOPSIS@, @DESCRIPTION@, @OPTIONS@, @EXIT_STATUS@ and @COPYRIGHT@ become
# roff. A line of --help that this script cannot place fails the build rather than vanish.
cmake_minimum_required(VERSION 3.25)

# The texts travel as CMake lists of lines, in which a semicolon would split a line: it stands
# as this mark until a line becomes roff.
string(ASCII 1 semicolon)

function(run_program option out)
    execute_process(COMMAND "${PROGRAM}" ${option} RESULT_VARIABLE result OUTPUT_VARIABLE text)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${PROGRAM} ${option} failed (${result})")
    endif()
    string(REGEX REPLACE "\n$" "" text "${text}")
    string(REPLACE ";" "${semicolon}" text "${text}")
    string(REPLACE "\n" ";" lines "${text}")
    set(${out} "${lines}" PARENT_SCOPE)
endfunction()

# Plain text as roff: backslashes and dashes escaped, a leading control character defused, and
# the words that stand for arguments in italics.
function(roff text out)
    string(REPLACE "${semicolon}" ";" text "${text}")
    string(REPLACE "\\" "\\e" text "${text}")
    string(REPLACE "-" "\\-" text "${text}")
    string(REGEX REPLACE "^([.'])" "\\\\&\\1" text "${text}")
    foreach(word IN LISTS metavariables)
        string(REGEX REPLACE "(^|[^A-Za-z])${word}([^A-Za-z]|$)" "\\1\\\\fI${word}\\\\fR\\2"
               text "${text}")
        # A second pass for a word right after one that the first pass replaced.
        string(REGEX REPLACE "(^|[^A-Za-z])${word}([^A-Za-z]|$)" "\\1\\\\fI${word}\\\\fR\\2"
               text "${text}")
    endforeach()
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

# "-w, --width=WIDTH" as "\fB\-w\fR, \fB\-\-width\fR=\fIWIDTH\fR".
function(roff_option_names names out)
    string(REPLACE ", " ";" forms "${names}")
    set(shown)
    foreach(form IN LISTS forms)
        string(REGEX MATCH "^([^=]+)(=(.*))?$" _ "${form}")
        string(REPLACE "-" "\\-" name "${CMAKE_MATCH_1}")
        set(argument "${CMAKE_MATCH_3}")
        if(argument STREQUAL "")
            list(APPEND shown "\\fB${name}\\fR")
        else()
            list(APPEND shown "\\fB${name}\\fR=\\fI${argument}\\fR")
        endif()
    endforeach()
    list(JOIN shown ", " joined)
    set(${out} "${joined}" PARENT_SCOPE)
endfunction()

run_program(--help help)
run_program(--version version)

# The usage line gives the program's name and its synopsis; the capitals there and in the
# options' arguments are what the page sets in italics.
list(POP_FRONT help usage)
if(NOT usage MATCHES "^Usage: ([^ ]+) (.+)$")
    message(FATAL_ERROR "--help does not begin with its usage line: ${usage}")
endif()
set(name "${CMAKE_MATCH_1}")
set(arguments "${CMAKE_MATCH_2}")
string(REGEX MATCHALL "=[A-Z]+" option_arguments "${help}")
string(REPLACE "=" "" option_arguments "${option_arguments}")
string(REGEX MATCHALL "[A-Z][A-Z]+" usage_arguments "${arguments}")
set(metavariables ${usage_arguments} ${option_arguments})
list(REMOVE_DUPLICATES metavariables)
string(REPLACE "-" "\\-" roff_name "${name}")
roff("${arguments}" roff_arguments)
set(SYNOPSIS ".B ${roff_name}\n${roff_arguments}")
# Further forms of the command, each on a line "  or:  NAME ARGUMENTS" of its own.
list(GET help 0 next)
while(next MATCHES "^  or:  ${name} (.+)$")
    set(more "${CMAKE_MATCH_1}")
    string(REGEX MATCHALL "[A-Z][A-Z]+" more_arguments "${more}")
    list(APPEND metavariables ${more_arguments})
    list(REMOVE_DUPLICATES metavariables)
    roff("${more}" roff_more)
    string(APPEND SYNOPSIS "\n.br\n.B ${roff_name}\n${roff_more}")
    list(POP_FRONT help)
    list(GET help 0 next)
endwhile()

# Then paragraphs of prose, the options, and the exit statuses, in that order.
set(part description)
set(DESCRIPTION "")
set(OPTIONS "")
set(EXIT_STATUS "")
foreach(line IN LISTS help)
    if(line STREQUAL "")
        if(part STREQUAL "description" AND NOT DESCRIPTION STREQUAL "")
            string(APPEND DESCRIPTION "\n.PP")
        endif()
    elseif(part MATCHES "^(description|options)$" AND line MATCHES "^ +(-[^ ]*(, -[^ ]*)*)  +(.+)$")
        set(part options)
        roff_option_names("${CMAKE_MATCH_1}" names)
        roff("${CMAKE_MATCH_3}" text)
        string(APPEND OPTIONS ".TP\n${names}\n${text}\n")
    elseif(part STREQUAL "options" AND line MATCHES "^                    +([^ ].*)$")
        roff("${CMAKE_MATCH_1}" text)
        string(APPEND OPTIONS "${text}\n")
    elseif(part STREQUAL "options" AND line STREQUAL "Exit status:")
        set(part exit)
    elseif(part STREQUAL "exit" AND line MATCHES "^ ([0-9]+)  +(.+)$")
        roff("${CMAKE_MATCH_2}" text)
        string(APPEND EXIT_STATUS ".TP\n.B ${CMAKE_MATCH_1}\n${text}\n")
    elseif(part STREQUAL "description")
        roff("${line}" text)
        string(APPEND DESCRIPTION "\n${text}")
    else()
        message(FATAL_ERROR "The manual page has no place for this line of --help: ${line}")
    endif()
endforeach()
if(OPTIONS STREQUAL "" OR EXIT_STATUS STREQUAL "")
    message(FATAL_ERROR "--help gives no options or no exit statuses")
endif()
string(REGEX REPLACE "^\n" "" DESCRIPTION "${DESCRIPTION}")
string(REGEX REPLACE "\n\\.PP$" "" DESCRIPTION "${DESCRIPTION}")
string(REGEX REPLACE "\n$" "" OPTIONS "${OPTIONS}")
string(REGEX REPLACE "\n$" "" EXIT_STATUS "${EXIT_STATUS}")

# --version: the name and version, then the copyright and licence lines.
list(POP_FRONT version first)
if(NOT first STREQUAL "${name} (Foldwright) ${FOLDWRIGHT_DISPLAY_VERSION}")
    message(FATAL_ERROR "--version says \"${first}\", not version ${FOLDWRIGHT_DISPLAY_VERSION}")
endif()
# Then the Unicode version that text is measured by, which the page names where it says how.
list(POP_FRONT version unicode)
if(NOT unicode MATCHES "^Text measured by Unicode ([0-9.]+)\\.$")
    message(FATAL_ERROR "--version names no Unicode version: \"${unicode}\"")
endif()
set(UNICODE_VERSION "${CMAKE_MATCH_1}")
set(copyright)
foreach(line IN LISTS version)
    roff("${line}" text)
    list(APPEND copyright "${text}")
endforeach()
list(JOIN copyright "\n.br\n" COPYRIGHT)

file(READ "${TEMPLATE}" page)
string(CONFIGURE "${page}" page @ONLY)
file(WRITE "${OUTPUT}" "${page}")
