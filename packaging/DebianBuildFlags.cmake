# Debian's build flags, as dpkg-buildflags gives them, with every hardening feature on:
# fortified functions, the strong stack protector, format checks, read-only relocations and
# immediate binding. They come after the project's own flags, so the project's warnings stay.
find_program(DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)

function(foldwright_debian_build_flag variable flags)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                            ${DPKG_BUILDFLAGS} --get ${variable}
                    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                    OUTPUT_VARIABLE value OUTPUT_STRIP_TRAILING_WHITESPACE
                    COMMAND_ERROR_IS_FATAL ANY)
    set(${flags} "${value}" PARENT_SCOPE)
endfunction()

foldwright_debian_build_flag(CPPFLAGS debian_cppflags)
foldwright_debian_build_flag(CXXFLAGS debian_cxxflags)
foldwright_debian_build_flag(LDFLAGS debian_ldflags)
string(APPEND CMAKE_CXX_FLAGS " ${debian_cppflags} ${debian_cxxflags}")
string(APPEND CMAKE_EXE_LINKER_FLAGS " ${debian_ldflags}")
