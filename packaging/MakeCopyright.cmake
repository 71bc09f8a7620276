# Writes OUTPUT, the package's machine-readable copyright file, from the licence in LICENSE:
# the copyright line goes to the Copyright field, the rest is the licence text.
cmake_minimum_required(VERSION 3.25)

file(STRINGS "${LICENSE}" lines)
set(copyright "")
set(text "")
foreach(line IN LISTS lines)
    if(line MATCHES "^Copyright \\(c\\) (.*)$")
        set(copyright "${CMAKE_MATCH_1}")
    elseif(line STREQUAL "MIT License")
        # The licence's name is the Licence field's short name.
    elseif(line STREQUAL "")
        string(APPEND text " .\n")
    else()
        string(APPEND text " ${line}\n")
    endif()
endforeach()
if(copyright STREQUAL "")
    message(FATAL_ERROR "${LICENSE} has no copyright line")
endif()
# The licence text is a paragraph of lines that begin with a blank; empty lines are " .".
string(REGEX REPLACE "^( \\.\n)+" "" text "${text}")
string(REGEX REPLACE "( \\.\n)+$" "" text "${text}")
file(WRITE "${OUTPUT}"
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: Foldwright
Upstream-Contact: The Foldwright authors <maintainers@foldwright.invalid>

Files: *
Copyright: ${copyright}
License: Expat

License: Expat
${text}")
