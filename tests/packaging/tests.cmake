# The installed desktop files, checked with the desktop's own tools where they are installed
# (desktop-file-validate, appstreamcli, update-mime-database, groff); a missing tool skips.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(check ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/packaging/check_packaging.py)
set(made ${CMAKE_BINARY_DIR}/packaging)
set(sources ${CMAKE_SOURCE_DIR}/packaging)
add_test(NAME Packaging.DesktopEntryValidates COMMAND ${check} desktop-entry ${made}/${TAGSMITH_APP_ID}.desktop)
add_test(NAME Packaging.MetainfoValidates
         COMMAND ${check} metainfo ${made}/${TAGSMITH_APP_ID}.metainfo.xml ${PROJECT_VERSION})
add_test(NAME Packaging.DesignFileTypeRegisters COMMAND ${check} mime ${made}/${TAGSMITH_APP_ID}.xml)
add_test(NAME Packaging.IconsHaveEverySize COMMAND ${check} icons ${made}/icons/hicolor ${made}/tagsmith.icns)
add_test(NAME Packaging.InfoPlistDeclaresTheBundle
         COMMAND ${check} info-plist ${sources}/macos/Info.plist.in ${TAGSMITH_APP_ID} ${PROJECT_VERSION})
add_test(NAME Packaging.ChangelogHasThisVersion COMMAND ${check} changelog ${sources}/linux/changelog ${PROJECT_VERSION})
set(packaging_tests Packaging.DesktopEntryValidates Packaging.MetainfoValidates Packaging.DesignFileTypeRegisters
    Packaging.IconsHaveEverySize Packaging.InfoPlistDeclaresTheBundle Packaging.ChangelogHasThisVersion)
if(NOT APPLE)
  add_test(NAME Packaging.ManualPageCoversEveryCommandAndOption
           COMMAND ${check} manpage $<TARGET_FILE:tagsmith> ${made}/tagsmith.1)
  list(APPEND packaging_tests Packaging.ManualPageCoversEveryCommandAndOption)
endif()
set_tests_properties(${packaging_tests} PROPERTIES SKIP_RETURN_CODE 77)
