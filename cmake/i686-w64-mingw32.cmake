# Cross build for 32-bit Windows with mingw-w64 on Debian, tested under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(mingw_prefix i686-w64-mingw32)
# The posix thread model: GoogleTest needs std::mutex, which the win32 model of GCC 12 lacks.
set(CMAKE_C_COMPILER ${mingw_prefix}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_prefix}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_prefix}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${mingw_prefix})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The oldest Windows the programs run on: Windows 7 (6.1). The headers declare it, so that an
# older system refuses the program at once instead of failing later on a missing function;
# tests/support/WindowsImports.cmake holds every imported function against it.
set(FOLDWRIGHT_WINDOWS_FLOOR 6.1 CACHE INTERNAL "The oldest Windows version the programs support")
string(REPLACE "." ";" floor ${FOLDWRIGHT_WINDOWS_FLOOR})
list(GET floor 0 floor_major)
list(GET floor 1 floor_minor)
# Every program stands alone: no mingw runtime DLL beside it, only the system's DLLs. No link
# time in the header, so that one commit always links to the same bytes.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++ -Wl,--no-insert-timestamp")
foreach(part os subsystem)
    string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT
        " -Wl,--major-${part}-version,${floor_major} -Wl,--minor-${part}-version,${floor_minor}")
endforeach()
# A Release program carries no debugging sections: those of the static runtime libraries alone
# are a quarter of the program.
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT "-s")

# Test programs, and GoogleTest's discovery of their cases, run under Wine in a prefix of the
# build folder's own, which the wrapper prepares once before the first program; a second build
# folder may share the first one's (FOLDWRIGHT_WINE_PREFIX) instead of making its own.
if(NOT FOLDWRIGHT_WINE_PREFIX)
    set(FOLDWRIGHT_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine)
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run
    ${FOLDWRIGHT_WINE_PREFIX})
