# Checks a built Windows program file from outside, with the cross toolchain's objdump:
#   cmake -DOBJDUMP=... -DPROGRAM=Foldwright.exe -DSUBSYSTEM=2 [-DCORE=libfoldwright_conversion.a]
#         -P CheckWindowsProgram.cmake
# A PE32 program for the Intel 80386 of the given subsystem (2 GUI, 3 console), statically
# linked: it imports only DLLs of the system, no runtime of the compiler beside it. And, when
# CORE names the core's library, the core has no AVX2 classifier and no clones: those are for
# x86-64.
cmake_minimum_required(VERSION 3.25)

set(system_dlls ADVAPI32.DLL COMCTL32.DLL COMDLG32.DLL GDI32.DLL KERNEL32.DLL MSVCRT.DLL
                OLE32.DLL SHELL32.DLL USER32.DLL)

execute_process(COMMAND ${OBJDUMP} -p ${PROGRAM} OUTPUT_VARIABLE headers RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "cannot read ${PROGRAM}")
endif()
if(NOT headers MATCHES "file format pei-i386")
    message(FATAL_ERROR "${PROGRAM} is not a PE32 program for the 80386")
endif()
if(NOT headers MATCHES "Subsystem[ \t]+0000000${SUBSYSTEM}")
    message(FATAL_ERROR "${PROGRAM} is not of subsystem ${SUBSYSTEM}")
endif()
string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${headers}")
if(NOT imports)
    message(FATAL_ERROR "${PROGRAM} imports nothing, which no Windows program does")
endif()
foreach(import IN LISTS imports)
    string(REGEX REPLACE "DLL Name: " "" dll "${import}")
    string(STRIP "${dll}" dll)
    string(TOUPPER "${dll}" dll)
    if(NOT dll IN_LIST system_dlls)
        message(FATAL_ERROR "${PROGRAM} imports ${dll}, which is not a DLL of the system")
    endif()
    message(STATUS "imports ${dll}")
endforeach()

if(NOT CORE)
    return()
endif()
execute_process(COMMAND ${OBJDUMP} -t ${CORE} OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "cannot read ${CORE}")
endif()
if(symbols MATCHES "avx2|resolver")
    message(FATAL_ERROR "${CORE} holds vector clones, which the 80386 build must not have")
endif()
