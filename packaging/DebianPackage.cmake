# The Debian package: cmake --build --preset package --target package writes
# foldwright_VERSION_ARCH.deb. Its documentation folder holds the copyright file made from
# LICENSE and the changelog, compressed as Debian wants it.
set(package_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/foldwright)
set(package_build_dir ${PROJECT_BINARY_DIR}/packaging)
find_program(GZIP gzip REQUIRED)

add_custom_command(OUTPUT ${package_build_dir}/copyright
    COMMAND ${CMAKE_COMMAND} -DLICENSE=${PROJECT_SOURCE_DIR}/LICENSE
            -DOUTPUT=${package_build_dir}/copyright
            -P ${CMAKE_CURRENT_LIST_DIR}/MakeCopyright.cmake
    DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE ${CMAKE_CURRENT_LIST_DIR}/MakeCopyright.cmake
    COMMENT "Package copyright file from LICENSE"
    VERBATIM)
add_custom_command(OUTPUT ${package_build_dir}/changelog.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${package_build_dir}
    COMMAND ${GZIP} -9n -c ${CMAKE_CURRENT_LIST_DIR}/changelog > ${package_build_dir}/changelog.gz
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/changelog
    COMMENT "Compressing the package changelog")
add_custom_target(foldwright_package_documents ALL
    DEPENDS ${package_build_dir}/copyright ${package_build_dir}/changelog.gz)
install(FILES ${package_build_dir}/copyright ${package_build_dir}/changelog.gz
        DESTINATION ${package_doc_dir})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME foldwright)
set(CPACK_PACKAGE_VENDOR "The Foldwright authors")
set(CPACK_PACKAGE_CONTACT "The Foldwright authors <maintainers@foldwright.invalid>")
set(CPACK_PACKAGE_VERSION ${FOLDWRIGHT_DISPLAY_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation, qt6-gtk-platformtheme, qt6-wayland")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "wrap the long lines of text files at blanks")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Foldwright copies a text file to another and breaks every line that is longer
than a maximum width, 70 characters unless changed, at blanks into shorter
lines. Lines that fit are copied unchanged; nothing else in the text is
trimmed or changed, and every line written ends with CR LF.
.
The package holds two programs: foldwright, a small window in which the
source file, the destination file and the width are chosen, and
foldwright-cli, the same conversion on the command line and in pipelines.
Widths below 20 characters ask for confirmation first.")

include(CPack)
