# Installs the build into PREFIX and checks that every file of the window stands where the
# desktop looks for it.
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

set(expected
    bin/foldwright
    bin/foldwright-cli
    share/applications/${APPLICATION_ID}.desktop
    share/metainfo/${APPLICATION_ID}.metainfo.xml
    share/icons/hicolor/scalable/apps/${APPLICATION_ID}.svg
    share/man/man1/foldwright.1.gz
    share/man/man1/foldwright-cli.1.gz)
foreach(size 16 32 48 64 128)
    list(APPEND expected share/icons/hicolor/${size}x${size}/apps/${APPLICATION_ID}.png)
endforeach()
foreach(file IN LISTS expected)
    if(NOT EXISTS "${PREFIX}/${file}")
        message(FATAL_ERROR "not installed: ${file}")
    endif()
endforeach()
execute_process(COMMAND test -x "${PREFIX}/bin/foldwright" RESULT_VARIABLE executable)
if(NOT executable EQUAL 0)
    message(FATAL_ERROR "bin/foldwright is not executable")
endif()

file(STRINGS "${PREFIX}/share/applications/${APPLICATION_ID}.desktop" entry)
foreach(line "Exec=foldwright %f" "Icon=${APPLICATION_ID}" "StartupWMClass=Foldwright")
    if(NOT line IN_LIST entry)
        message(FATAL_ERROR "the desktop entry lacks ${line}")
    endif()
endforeach()
# A file handed over by "Open with" becomes the source; no MimeType key, so that no desktop
# makes the converter the default program for text files.
foreach(line IN LISTS entry)
    if(line MATCHES "^MimeType=")
        message(FATAL_ERROR "the desktop entry names file types: ${line}")
    endif()
endforeach()
file(READ "${PREFIX}/share/metainfo/${APPLICATION_ID}.metainfo.xml" metainfo)
foreach(part "<id>${APPLICATION_ID}</id>" "${APPLICATION_ID}.desktop</launchable>"
             "<release version=\"1.00\"" "<project_license>MIT</project_license>"
             "<developer_name>The Foldwright authors</developer_name>"
             "<binary>foldwright</binary>" "<binary>foldwright-cli</binary>")
    string(FIND "${metainfo}" "${part}" found)
    if(found EQUAL -1)
        message(FATAL_ERROR "the metainfo lacks ${part}")
    endif()
endforeach()
