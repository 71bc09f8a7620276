# The Windows packages, from the Release programs: `cmake --build --preset windows --target
# package` writes Foldwright-<version>-win32.msi and .zip into the build folder.
find_package(Python3 3.9 REQUIRED COMPONENTS Interpreter)
find_program(WIXL wixl REQUIRED)
find_program(MSIBUILD msibuild REQUIRED)
find_program(FAKETIME faketime REQUIRED)

set(package_name Foldwright-${FOLDWRIGHT_DISPLAY_VERSION}-win32)
set(package_folder ${CMAKE_BINARY_DIR}/packages)
set(cli_help ${package_folder}/foldwright-cli-help.txt)
# README.txt quotes the converter's own --help, so that the two never disagree.
add_custom_command(OUTPUT ${cli_help}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${package_folder}
    COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:foldwright-cli> --help > ${cli_help}
    DEPENDS foldwright-cli
    COMMENT "The converter's help, for README.txt")
# Made afresh at every build of the target: their times come from the commit, which the build
# does not track.
add_custom_target(package
    COMMAND Python3::Interpreter ${CMAKE_CURRENT_LIST_DIR}/windows-package
            --source-dir ${PROJECT_SOURCE_DIR} --version ${FOLDWRIGHT_DISPLAY_VERSION}
            --staging ${package_folder}/${package_name} --icon ${FOLDWRIGHT_ICON_FILE}
            --help-text ${cli_help} --zip ${CMAKE_BINARY_DIR}/${package_name}.zip
            --msi ${CMAKE_BINARY_DIR}/${package_name}.msi
            $<TARGET_FILE:Foldwright> $<TARGET_FILE:foldwright-cli>
    DEPENDS Foldwright foldwright-cli ${cli_help} ${FOLDWRIGHT_ICON_FILE}
    BYPRODUCTS ${CMAKE_BINARY_DIR}/${package_name}.msi ${CMAKE_BINARY_DIR}/${package_name}.zip
    COMMENT "The Windows installer and portable zip")
