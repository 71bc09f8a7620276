# foldwright_version_resource(INTERNAL_NAME OUTPUT): writes the version resource of the program
# INTERNAL_NAME.exe to OUTPUT, for its resource script to include.
function(foldwright_version_resource internal_name output)
    configure_file(${PROJECT_SOURCE_DIR}/cmake/VersionInfo.rc.in ${output} @ONLY)
endfunction()
