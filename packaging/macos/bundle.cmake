# The macOS app bundle (TAGSMITH_MACOS_BUNDLE=ON, which scripts/package sets on macOS):
# Tagsmith.app with its Info.plist (identifier, version, the .tagsmith document type,
# high-resolution capable), the icon drawn from the same SVG as every other, Qt's frameworks
# and plugins copied in by macdeployqt, and a disk image (.dmg) to drag it from. Plain builds
# (scripts/build, the tests, the benchmarks) keep a bare executable, which the scripts run.

# The bundle is Tagsmith.app; the executable inside it takes the same name.
set(TAGSMITH_BUNDLE_EXECUTABLE Tagsmith)
string(TIMESTAMP TAGSMITH_COPYRIGHT_YEAR "%Y" UTC)
# The oldest macOS it runs on: the deployment target where one is set, else the building
# Mac's own version, which Homebrew builds its Qt for.
set(TAGSMITH_MACOS_MINIMUM ${CMAKE_OSX_DEPLOYMENT_TARGET})
if(NOT TAGSMITH_MACOS_MINIMUM)
  execute_process(COMMAND sw_vers -productVersion OUTPUT_VARIABLE TAGSMITH_MACOS_MINIMUM
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
endif()
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/macos/Info.plist.in ${CMAKE_CURRENT_BINARY_DIR}/Info.plist @ONLY)

# The icon goes into Contents/Resources. The program's target lives in the top folder, where
# its sources' properties are read; the icon is drawn here, before the program is linked.
target_sources(tagsmith PRIVATE ${TAGSMITH_ICNS})
set_source_files_properties(${TAGSMITH_ICNS} TARGET_DIRECTORY tagsmith PROPERTIES
                            MACOSX_PACKAGE_LOCATION Resources GENERATED ON)
add_dependencies(tagsmith tagsmith_desktop_files)
set_target_properties(tagsmith PROPERTIES
  MACOSX_BUNDLE ON
  OUTPUT_NAME Tagsmith
  MACOSX_BUNDLE_INFO_PLIST ${CMAKE_CURRENT_BINARY_DIR}/Info.plist)
install(TARGETS tagsmith BUNDLE DESTINATION .)
# The disk image shows the bundle beside a link to /Applications to drag it onto; only the
# disk image: CPack installs into its own staging folder.
install(CODE "
  if(CMAKE_INSTALL_PREFIX MATCHES \"/_CPack_Packages/\")
    execute_process(COMMAND \"${CMAKE_COMMAND}\" -E create_symlink /Applications
                    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/Applications\")
  endif()")

# macdeployqt copies the Qt frameworks and plugins the program uses into the bundle and points
# the program at them, so the .dmg runs on a Mac without Homebrew's Qt.
get_target_property(qmake_location Qt6::qmake IMPORTED_LOCATION)
get_filename_component(qt_bin_dir "${qmake_location}" DIRECTORY)
find_program(MACDEPLOYQT_PROGRAM macdeployqt HINTS "${qt_bin_dir}")
if(MACDEPLOYQT_PROGRAM)
  install(CODE "
    set(bundle \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/Tagsmith.app\")
    message(STATUS \"macdeployqt \${bundle}\")
    execute_process(COMMAND \"${MACDEPLOYQT_PROGRAM}\" \"\${bundle}\" -always-overwrite RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR \"macdeployqt failed on \${bundle}\")
    endif()")
else()
  message(WARNING "macdeployqt was not found: the bundle will need Qt installed where it was built")
endif()

set(CPACK_GENERATOR DragNDrop)
set(CPACK_PACKAGE_NAME Tagsmith)
set(CPACK_PACKAGE_VENDOR ${TAGSMITH_MAKER})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME "Tagsmith-${PROJECT_VERSION}")
set(CPACK_DMG_VOLUME_NAME "Tagsmith ${PROJECT_VERSION}")
set(CPACK_DMG_FORMAT UDZO)
